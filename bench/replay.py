#!/usr/bin/env python3
"""Replay scripts of real play for the frame-time and memory benchmarks:
replay.py LEVEL_FILE WxH OUT_DIR

Writes OUT_DIR/play.script (a fresh installation: splash, home and its panels,
the first puzzle with its help pages, tracing, the completion, the words list,
the shop, the lists, the package panel and settings) and OUT_DIR/puzzles.script
(the first sub-package's 20 puzzles solved one after the other, with their
completions). They are the screen tour's walks, without the screenshots: a
screenshot draws an extra frame that a player never sees."""

import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "assets"))

import screen_tour  # noqa: E402


def write_scripts(level_file, size, out_dir):
    """Writes both scripts for the device size "WxH"; returns (play, puzzles)."""
    with open(level_file, "rb") as f:
        levels = plistlib.load(f)
    w, h = (int(v) for v in size.split("x"))
    m = screen_tour.Metrics(w, h)
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for name, make in (("play", screen_tour.first_run), ("puzzles", screen_tour.progress)):
        tour = make(m, out_dir, levels)
        lines = [ln for ln in tour.lines if not ln.startswith("screenshot ")]
        path = os.path.join(out_dir, name + ".script")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        paths.append(path)
    return tuple(paths)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: replay.py LEVEL_FILE WxH OUT_DIR")
    print("\n".join(write_scripts(sys.argv[1], sys.argv[2], sys.argv[3])))

#!/usr/bin/env python3
"""Every benchmark of the project in one table:
bench_table.py BUILD_DIR [--quick] [--game-only] [--exe QUILLIMAR]

Runs the benchmark programs under BUILD_DIR/bench/ (Google Benchmark, JSON
output) and the real program under BUILD_DIR/program/quillimar for the
figures a player feels:

- frame times: a replay of real play (tracing, a completion, the words list,
  the shop, the lists, the package panel; bench/replay.py) drawn every frame
  by the software renderer, headless, at 640x1136 and 1080x2340, from
  --frame-log (update + draw of each frame). The slowest frame is that of the
  frames after the first: the first frame is start-up (it decodes and scales
  the first screen with nothing shown before it), reported in its own row and
  part of the start-up figure;
- memory: peak RSS of that replay in a window with the renderer the window
  picks by itself (--renderer auto), with OpenGL and with the software
  renderer, each against an empty window of the same size and renderer run
  alongside (bench/window_reference: what the window and its driver take
  without the game), and of the first sub-package's 20 puzzles headless with
  every frame drawn, at both sizes;
- start-up: spawn to the first frame in a window, median of 15 runs, against
  headless in the same run, with the renderer picked by itself and with
  OpenGL.
The window rows name the renderer they measured, as the window logged it
(e.g. "opengl on llvmpipe", where OpenGL rasterises on the CPU).

Prints one table: figure, target, measured, the reference measured in the
same run where one exists and the ratio to it, pass or fail. Without a
display it starts itself again under xvfb-run. Exits 0 whatever the figures
(a benchmark reports, it does not gate); 1 when a run could not be made.
--quick: fewer start-up runs and no window memory runs (for trying it out).
--game-only: only the figures of the real program; --exe: another build of it
(for a before/after comparison in the same conditions)."""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import replay  # noqa: E402

NOW = "2026-01-14T10:00:00"
SEED = "7"
SIZES = ("640x1136", "1080x2340")


class Table:
    def __init__(self):
        self.rows = []
        self.broken = False

    def add(self, figure, target, measured, unit, reference=None, limit=None, lower_is_better=True):
        """measured/reference in `unit`; limit: the target as a number (None: report only)."""
        if measured is None:
            self.rows.append((figure, target, "no result", "", "", "FAIL"))
            self.broken = True
            return
        ref = ""
        ratio = ""
        if reference is not None:
            ref = fmt(reference, unit)
            if measured > 0:
                ratio = "%.1fx" % (reference / measured if lower_is_better else measured / reference)
        if limit is None:
            result = "report"
        else:
            ok = measured < limit if lower_is_better else measured > limit
            result = "pass" if ok else "FAIL"
        self.rows.append((figure, target, fmt(measured, unit), ref, ratio, result))

    def add_ratio(self, figure, target, ratio, limit):
        if ratio is None:
            self.rows.append((figure, target, "no result", "", "", "FAIL"))
            self.broken = True
            return
        self.rows.append((figure, target, "%.1fx" % ratio, "", "", "pass" if ratio > limit else "FAIL"))

    def show(self):
        head = ("figure", "target", "measured", "reference", "ref/measured", "result")
        widths = [max(len(str(r[i])) for r in self.rows + [head]) for i in range(len(head))]
        line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
        print(line(head))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in self.rows:
            print(line(r))


def fmt(v, unit):
    if unit == "MiB":
        return "%.0f MiB" % v
    if unit == "ms":
        return "%.2f ms" % v if v < 10 else "%.1f ms" % v
    if unit == "us":
        return "%.1f us" % v
    if unit == "s":
        return "%.2f s" % v
    if unit == "load":
        return "%.1f" % v
    return "%g %s" % (v, unit)


def google_benchmark(path, extra=()):
    """Runs one benchmark program; returns {name: entry} (times in the entry's unit)."""
    r = subprocess.run([path, "--benchmark_format=json"] + list(extra), stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, text=True)
    try:
        data = json.loads(r.stdout[r.stdout.index("{"):])
    except ValueError:
        print("bench_table: no results from %s" % path, file=sys.stderr)
        return {}
    return {b["name"]: b for b in data.get("benchmarks", []) if not b.get("error_occurred")}


def in_unit(entry, unit, key="real_time"):
    if entry is None:
        return None
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return entry[key] * scale[entry.get("time_unit", "ns")] / scale[unit]


def run_game(exe, args, env=None):
    """Runs the program to its end; returns (exit status, peak RSS in MiB)."""
    p = subprocess.Popen([exe] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=env)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, usage.ru_maxrss / 1024.0


def percentile(values, q):
    s = sorted(values)
    return s[min(len(s) - 1, int(q * len(s)))] if s else None


def frame_times(path):
    """update + draw of every frame of a frame log, in ms."""
    out = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            _, _, update, draw, _ = line.split()
            out.append((int(update) + int(draw)) / 1000.0)
    return out


def window_renderer(exe, data, extra=()):
    """The renderer a window draws with, as the window logs it ("software", "opengl on llvmpipe ...")."""
    return window_facts(exe, data, extra)[0]


def window_facts(exe, data, extra=()):
    """(renderer, [width, height] of the window's pixels) as the window logs them."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    r = subprocess.run([exe, "--first-frame-exit", "--data-dir", data] + list(extra), stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True, env=env)
    for line in r.stderr.splitlines():
        # "window: 531x942 pixels, frame 640x1136 drawn at 531x942, opengl renderer on llvmpipe (LLVM 15.0.6, ...)"
        m = re.search(r"window: (\d+)x(\d+) pixels, .* drawn at \d+x\d+, (\S+) renderer(?: on ([^(]*))?", line)
        if m:
            name = m.group(3) + (" on " + m.group(4).strip() if m.group(4) else "")  # without the driver's version
            return name, [m.group(1), m.group(2)]
    return "?", None


def first_frame(exe, data, window, extra=()):
    """Seconds from spawning the program to the first frame it reports."""
    args = [exe, "--first-frame-exit", "--data-dir", data] + ([] if window else ["--headless"]) + list(extra)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    start = time.monotonic_ns()
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    for line in r.stdout.splitlines():
        if line.startswith("first frame at "):
            return (int(line.split()[3]) - start) * 1e-9
    return None


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: bench_table.py BUILD_DIR [--quick]")
    build = os.path.abspath(argv[1])
    quick = "--quick" in argv
    if not os.environ.get("DISPLAY") and not os.environ.get("QUILLIMAR_BENCH_NO_XVFB") \
            and shutil.which("xvfb-run"):
        os.environ["QUILLIMAR_BENCH_NO_XVFB"] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable]
                  + [os.path.abspath(argv[0])] + argv[1:])
    window = bool(os.environ.get("DISPLAY"))
    exe = os.path.join(build, "program", "quillimar")
    if "--exe" in argv:
        exe = os.path.abspath(argv[argv.index("--exe") + 1])
    game_only = "--game-only" in argv
    bench = os.path.join(build, "bench")
    work = tempfile.mkdtemp(prefix="quillimar-bench-")
    level_file = os.path.join(HERE, "..", "assets", "LevelInfo.plist")
    t = Table()

    # --- The benchmark programs ---
    if not game_only:
        benchmark_programs(t, bench)
    game_figures(t, exe, work, level_file, quick, window)
    shutil.rmtree(work, ignore_errors=True)
    t.show()
    return 1 if t.broken else 0


def benchmark_programs(t, bench):
    print("bench: engine, level data, play, rendering, pictures, store ...", file=sys.stderr)
    eng = google_benchmark(os.path.join(bench, "bench_engine"))
    t.add("engine: step of 500 nodes running sequences", "< 100 us",
          in_unit(eng.get("BM_FrameUpdate500Sequences"), "us"), "us", limit=100)
    t.add("engine: step and draw traversal of 500 sprites", "", in_unit(eng.get("BM_FrameDraw500Sprites"), "us"),
          "us")
    lev = google_benchmark(os.path.join(bench, "bench_levels"))
    t.add("levels: cold parse of LevelInfo.plist (ref: libplist)", "< 3 ms",
          in_unit(lev.get("BM_ColdParse_Ours"), "ms"), "ms",
          reference=in_unit(lev.get("BM_ColdParse_Libplist"), "ms"), limit=3)
    t.add("levels: level data of a puzzle screen build", "< 0.5 ms",
          in_unit(lev.get("BM_ScreenBuildLevelData"), "ms"), "ms", limit=0.5)
    t.add("levels: every word traceable on a 5x5 grid", "", in_unit(lev.get("BM_TraceAllWords5x5"), "us"), "us")
    gen = lev.get("BM_GenerateWholeFile/iterations:1/manual_time")
    t.add("levels: generating the whole level file", "", in_unit(gen, "s"), "s")
    play = google_benchmark(os.path.join(bench, "bench_play"))
    busiest = next((v for k, v in play.items() if k.startswith("BM_BusiestPlayFrame")), None)
    t.add("play: busiest frame after a find (update + headless draw)", "< 1 ms", in_unit(busiest, "ms"), "ms",
          limit=1)
    ren = google_benchmark(os.path.join(bench, "bench_render"))
    t.add("render: busy frame, update + issue (window renderer)", "< 1 ms",
          in_unit(ren.get("BM_BusyFrameUpdateAndIssue/0/manual_time"), "ms"), "ms", limit=1,
          reference=in_unit(ren.get("BM_BusyFrameUpdateAndIssue/1/manual_time"), "ms"))
    t.add("render: 640x1136 software frame, 300 sprites + 50 labels (ref: uncached scaling)", "< 8 ms",
          in_unit(ren.get("BM_SoftwareFrame/1"), "ms"), "ms", limit=8,
          reference=in_unit(ren.get("BM_SoftwareFrame/0"), "ms"))
    png = google_benchmark(os.path.join(bench, "bench_png"))
    # Judged against SDL_image in the same run (a ratio holds on a busy or a
    # slow machine where a time in ms would not).
    for i, picture in enumerate(("main_screen_bg.png", "blank_bg.png")):
        ours = in_unit(png.get("BM_PngDecode_Ours/%d" % i), "ms")
        theirs = in_unit(png.get("BM_PngDecode_SdlImage/%d" % i), "ms")
        t.add("pictures: decode of the 864x1520 %s (ref: IMG_Load)" % picture, "", ours, "ms",
              reference=theirs)
        t.add_ratio("pictures: %s decoded faster than by IMG_Load" % picture, "> 2x",
                    theirs / ours if ours and theirs else None, 2)
    sto = google_benchmark(os.path.join(bench, "bench_store"))
    completion = next((v for k, v in sto.items() if k.startswith("BM_SqliteStore_Completion/")), None)
    t.add("store: a completion, 60 set+flush", "< 3 ms", in_unit(completion, "ms"), "ms", limit=3)
    t.add("store: p99 of a single flush", "< 2 ms",
          completion["p99_flush_us"] / 1000 if completion else None, "ms", limit=2)
    side = sto.get("BM_SideBySide_Completion")
    t.add("store: a completion side by side (ref: whole-file settings rewrite)", "",
          side["sqlite_us_per_completion"] / 1000 if side else None, "ms",
          reference=side["xml_us_per_completion"] / 1000 if side else None)



def game_figures(t, exe, work, level_file, quick, window):
    # --- Frame times of real play, software renderer ---
    scripts = {s: replay.write_scripts(level_file, s, os.path.join(work, s)) for s in SIZES}
    targets = {"640x1136": {0.99: 8.0}, "1080x2340": {0.99: 16.7, 1.0: 33.0}}
    # Frame times move with what else runs on the machine (other cores share
    # its memory bandwidth), so the table says how busy it was.
    t.add("machine: load average of the last minute, before the frame runs (%d of %d cores usable)"
          % (len(os.sched_getaffinity(0)), os.cpu_count()), "", os.getloadavg()[0], "load")
    for size in SIZES:
        print("bench: frame times of play at %s ..." % size, file=sys.stderr)
        log = os.path.join(work, "frames_%s.log" % size)
        data = os.path.join(work, "data_frames_" + size)
        status, rss = run_game(exe, ["--headless", "--draw-every-frame", "--script", scripts[size][0],
                                     "--screen", size, "--data-dir", data, "--now", NOW, "--seed", SEED,
                                     "--frame-log", log])
        times = frame_times(log) if status == 0 and os.path.exists(log) else []
        for q, name in ((0.5, "p50"), (0.99, "p99")):
            limit = targets[size].get(q)
            t.add("frames: software, %s, %s of %d frames" % (size, name, len(times)),
                  "< %g ms" % limit if limit else "", percentile(times, q) if times else None, "ms",
                  limit=limit)
        limit = targets[size].get(1.0)
        t.add("frames: software, %s, max of the %d frames after the first" % (size, max(0, len(times) - 1)),
              "< %g ms" % limit if limit else "", max(times[1:]) if len(times) > 1 else None, "ms", limit=limit)
        t.add("frames: software, %s, the first frame (start-up)" % size, "", times[0] if times else None, "ms")
        t.add("memory: peak RSS, play headless in software, %s" % size, "", rss if status == 0 else None,
              "MiB")

    # --- Start-up ---
    runs = 5 if quick else 15
    print("bench: start-up, %d runs each ..." % runs, file=sys.stderr)
    data = os.path.join(work, "data_start")
    first_frame(exe, data, False)  # the first run writes the first-run defaults
    gl = ["--renderer", "gl"]
    heads, wins, gls = [], [], []
    for _ in range(runs):
        heads.append(first_frame(exe, data, False))
        if window:
            wins.append(first_frame(exe, data, True))
            gls.append(first_frame(exe, data, True, gl))
    median_ms = lambda v: statistics.median(v) * 1000 if v else None
    head_ms = median_ms([h for h in heads if h is not None])
    auto_name = window_renderer(exe, data) if window else "?"
    gl_name = window_renderer(exe, data, gl) if window else "?"
    t.add("start: spawn to first frame, window under Xvfb (auto: %s), median of %d (ref: headless)"
          % (auto_name, runs), "< 150 ms", median_ms([w for w in wins if w is not None]), "ms", limit=150,
          reference=head_ms)
    t.add("start: the same, --renderer gl (%s)" % gl_name, "", median_ms([g for g in gls if g is not None]),
          "ms", reference=head_ms)

    # --- Memory (runs in parallel: memory does not mind a busy machine) ---
    print("bench: memory of play in windows and of 20 puzzles headless ...", file=sys.stderr)
    jobs = []
    for size in SIZES:
        jobs.append(("memory: peak RSS, 20 puzzles headless, every frame drawn, %s" % size, "< 150 MiB", 150,
                     ["--headless", "--draw-every-frame", "--script", scripts[size][1], "--screen", size],
                     None))
    if window and not quick:
        play = scripts["640x1136"][0]
        names = os.path.join(work, "data_names")
        # Each against the least a window of that size and renderer costs
        # (bench/window_reference), run alongside.
        reference = os.path.join(os.path.dirname(exe), "..", "bench", "window_reference")
        for renderer, target, limit in (("auto", "< 120 MiB", 120), ("gl", "< 120 MiB", 120),
                                        ("software", "< 150 MiB", 150)):
            name, size = window_facts(exe, names, ["--renderer", renderer])
            kind = "gl" if name.startswith("opengl") else "software"
            ref = [reference] + size + [kind] if size and os.path.exists(reference) else None
            jobs.append(("memory: peak RSS, play in a window, --renderer %s (%s; ref: an empty window)"
                         % (renderer, name), target, limit,
                         ["--script", play, "--screen", "640x1136", "--renderer", renderer],
                         {"SDL_AUDIODRIVER": "dummy"}, ref))
    procs = []
    env_of = lambda env: dict(os.environ, **env) if env else None
    for i, (name, target, limit, args, env, *ref) in enumerate(jobs):
        data = os.path.join(work, "data_mem_%d" % i)
        p = subprocess.Popen([exe] + args + ["--data-dir", data, "--now", NOW, "--seed", SEED],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env_of(env))
        r = subprocess.Popen(ref[0], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=env_of(env)) if ref and ref[0] else None
        procs.append((p, r, name, target, limit))
    for p, r, name, target, limit in procs:
        _, status, usage = os.wait4(p.pid, 0)
        ok = os.waitstatus_to_exitcode(status) == 0
        reference_mib = None
        if r:
            _, rstatus, rusage = os.wait4(r.pid, 0)
            reference_mib = rusage.ru_maxrss / 1024.0 if os.waitstatus_to_exitcode(rstatus) == 0 else None
        t.add(name, target, usage.ru_maxrss / 1024.0 if ok else None, "MiB", limit=limit,
              reference=reference_mib)
    if not window:
        print("bench_table: no display: the window figures are missing", file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Checks the direction of the includes between the source folders.

Rules:
  1. engine/ and platform/ include nothing from the game's folders (nor program/).
  2. No screen includes another screen's header, and puzzle/, app/ and quests/
     include nothing from screens/. A screen is a class whose header declares
     `static engine::ScenePtr createScene()`; its files are the header, the
     source of the same name and the sources named after it with a suffix
     (play_area_board.cpp belongs to play_area).
  3. game/ (the shared state) and ui/ (the screen kit) include only the engine,
     so that every subsystem can build on them.
  4. No two folders include each other, directly or through others, except
     host/ and timers/ (the stop-timer operations live on CommanBridge, the
     timers' state in timers/).

Only quoted includes of the project's own files count; tests/, bench/ and
tools/ may include anything. Prints one line per broken rule and exits 1 when
there is any; run from anywhere inside the checkout.
"""

import os
import re
import subprocess
import sys

# Folders that are not the game: the layers below it and the programs above it.
ENGINE_SIDE = {"engine", "platform"}
NOT_CHECKED = {"tests", "bench", "tools"}
TOP = {"program"}
NO_SCREENS_FROM = {"puzzle", "app", "quests"}
ON_ENGINE_ONLY = {"game", "ui"}
ALLOWED_CYCLES = [{"host", "timers"}]

# Known violations, each an exact (including file, included file) pair. None
# is left since the screens move through the navigator; a pair added here
# must name an include that exists (a stale one fails the check).
ALLOWED = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SCREEN_DECL = re.compile(r"static\s+engine::ScenePtr\s+createScene\s*\(")


def repo_root():
    out = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True, check=True)
    return out.stdout.strip()


def source_files(root):
    out = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, capture_output=True, text=True, check=True)
    files = [f for f in out.stdout.split() if os.path.exists(os.path.join(root, f))]
    # Files not added yet count too, so the check sees the change being made.
    extra = subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "*.cpp", "*.h"], cwd=root,
                           capture_output=True, text=True, check=True)
    return sorted(set(files) | set(extra.stdout.split()))


def folder(path):
    return path.split("/", 1)[0] if "/" in path else ""


def resolve(root, including, name):
    """The repository path an include names, or None for a file outside the project."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    if os.path.exists(os.path.join(root, name)):
        return os.path.normpath(name)
    return None


def screen_of(path, screens):
    """The screen (header path without .h) that a file belongs to, or None."""
    stem = os.path.splitext(path)[0]
    for screen in screens:
        if stem == screen or stem.startswith(screen + "_"):
            return screen
    return None


def cycles(edges, nodes):
    """The strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.add(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(component)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def main():
    root = repo_root()
    files = [f for f in source_files(root) if folder(f) and folder(f) not in NOT_CHECKED]
    game_folders = {folder(f) for f in files} - ENGINE_SIDE - TOP

    includes = []  # (including file, included file)
    screens = set()
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        if path.endswith(".h") and SCREEN_DECL.search(text):
            screens.add(os.path.splitext(path)[0])
        for name in INCLUDE.findall(text):
            target = resolve(root, path, name)
            if target and folder(target) not in NOT_CHECKED:
                includes.append((path, target))

    problems = []
    used_allowances = set()

    def broken(edge, why):
        if edge in ALLOWED:
            used_allowances.add(edge)
        else:
            problems.append(f"{edge[0]}: includes {edge[1]}: {why}")

    for edge in includes:
        src, dst = edge
        src_folder, dst_folder = folder(src), folder(dst)
        if src_folder in ENGINE_SIDE and (dst_folder in game_folders or dst_folder in TOP):
            broken(edge, f"{src_folder}/ includes nothing from the game")
        if src_folder in ON_ENGINE_ONLY and dst_folder not in {src_folder, "engine"}:
            broken(edge, f"{src_folder}/ builds on the engine only")
        if src_folder in NO_SCREENS_FROM and dst_folder == "screens":
            broken(edge, f"{src_folder}/ includes nothing from screens/")
        src_screen, dst_screen = screen_of(src, screens), screen_of(dst, screens)
        if src_screen and dst_screen and src_screen != dst_screen:
            broken(edge, f"a screen includes another screen ({dst_screen})")

    # Folder cycles, leaving out the allowed includes (their own rules above
    # already hold them to account).
    edges = {}
    for src, dst in includes:
        if (src, dst) in ALLOWED:
            used_allowances.add((src, dst))
            continue
        a, b = folder(src), folder(dst)
        if a != b:
            edges.setdefault(a, set()).add(b)
    for component in cycles(edges, set(edges) | {b for bs in edges.values() for b in bs}):
        if component in ALLOWED_CYCLES:
            continue
        ties = sorted(
            f"{src} -> {dst}"
            for src, dst in includes
            if (src, dst) not in ALLOWED and folder(src) in component and folder(dst) in component
            and folder(src) != folder(dst))
        problems.append("folders include each other: " + ", ".join(sorted(component)) + " (" + "; ".join(ties) +
                        ")")

    for edge in sorted(ALLOWED - used_allowances):
        problems.append(f"tools/check_includes.py: the allowed include {edge[0]} -> {edge[1]} is gone; "
                        "remove it from ALLOWED")

    for line in problems:
        print("include graph: " + line)
    if problems:
        return 1
    print(f"lint: include graph ok ({len(ALLOWED)} known exceptions left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

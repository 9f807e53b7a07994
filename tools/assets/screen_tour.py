#!/usr/bin/env python3
"""Walks the game through every screen and popup headless and saves a picture
of each: screen_tour.py QUILLIMAR LEVEL_FILE OUT_DIR [WxH ...]

For each device size it writes replay scripts (the program's --script format),
runs them with fresh saved state, and lays the pictures out on one contact
sheet per size (OUT_DIR/contact_WxH.png). The puzzles are solved by tracing
their words on the grid as it stands, letters falling as in the game."""

import os
import plistlib
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NOW = "2026-01-14T10:00:00"
SEED = "7"


class Metrics:
    """The screen metrics the game computes at launch, for a device size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        if 640 / 1136 >= w / h:  # tall
            self.vw, self.vh = 640.0, h * 640.0 / w
            self.glx, self.gly = 0.0, (self.vh - 1136) / 2
            self.ld = 45.0 if self.vh > 1181 else 0.0
            self.pad = False
        else:
            self.vw, self.vh = w * 1136.0 / h, 1136.0
            self.glx, self.gly = (self.vw - 640) / 2, 0.0
            self.ld = 0.0
            self.pad = True

    def vs(self, x, y, ld=0.0):
        """A view-scaled screen element; `ld` times LongdeviceScaleYDiff is subtracted."""
        return x * self.vw / 640, y * self.vh / 1136 - ld * self.ld

    def pp(self, x, y):
        """A point of a popup (or board) layer standing at the game layer position."""
        return self.glx + x, self.gly + y


class Board:
    """The letters of a puzzle as they stand: grid[row][col], row 0 at the top."""

    def __init__(self, name):
        self.n = int(round(len(name) ** 0.5))
        self.grid = [[name[r * self.n + c].upper() for c in range(self.n)] for r in range(self.n)]

    def paths(self, word):
        """Every way to trace `word` on the grid as it stands."""
        word = word.upper()
        n = self.n

        def dfs(path):
            if len(path) == len(word):
                yield path
                return
            r, c = path[-1]
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    rr, cc = r + dr, c + dc
                    if (dr or dc) and 0 <= rr < n and 0 <= cc < n and (rr, cc) not in path \
                            and self.grid[rr][cc] == word[len(path)]:
                        yield from dfs(path + [(rr, cc)])

        for r in range(n):
            for c in range(n):
                if self.grid[r][c] == word[0]:
                    yield from dfs([(r, c)])

    def find(self, word):
        return next(self.paths(word), None)

    def remove(self, cells):
        for r, c in cells:
            self.grid[r][c] = None
        for c in range(self.n):
            col = [self.grid[r][c] for r in range(self.n) if self.grid[r][c] is not None]
            col = [None] * (self.n - len(col)) + col
            for r in range(self.n):
                self.grid[r][c] = col[r]

    def plan(self, words):
        """An order in which all words can be traced, with their paths."""
        if not words:
            return []
        for i, w in enumerate(words):
            for p in self.paths(w):
                saved = [row[:] for row in self.grid]
                self.remove(p)
                rest = self.plan(words[:i] + words[i + 1:])
                self.grid = saved
                if rest is not None:
                    return [(w, p)] + rest
        return None


class Tour:
    def __init__(self, m, out_dir, tag):
        self.m, self.out, self.tag = m, out_dir, tag
        self.lines = []
        self.shots = []

    def wait(self, s):
        self.lines.append("wait %g" % s)

    def tap(self, pt, hold=0.05):
        self.lines.append("down %.1f %.1f" % pt)
        self.wait(hold)
        self.lines.append("up %.1f %.1f" % pt)

    def step(self, pt, seconds, shot=None):
        """Taps `pt`, waits `seconds` and, given a name, takes the picture `shot`."""
        self.tap(pt)
        self.wait(seconds)
        if shot:
            self.shot(shot)

    def drag_by(self, pt, dy, steps=40):
        """A finger down at `pt` that moves `dy` (in 8-unit steps, one every
        0.02 s) and lifts where it ends."""
        self.lines.append("down %.1f %.1f" % pt)
        for k in range(1, steps + 1):
            self.lines.append("move %.1f %.1f" % (pt[0], pt[1] + dy * k / steps))
            self.wait(0.02)
        self.lines.append("up %.1f %.1f" % (pt[0], pt[1] + dy))

    def shot(self, name):
        path = os.path.join(self.out, "%s_%02d_%s.png" % (self.tag, len(self.shots) + 1, name))
        self.shots.append(path)
        self.lines.append("screenshot " + path)

    def key_back(self):
        self.lines.append("key back")

    # puzzle boards
    def cell(self, n, r, c):
        x = (c + 0.5) * 524 / n + 58
        y = 520 - (r + 0.5) * 520 / n + 340
        return self.m.pp(x, y)

    def trace(self, n, path, release=True):
        pts = [self.cell(n, r, c) for r, c in path]
        self.lines.append("down %.1f %.1f" % pts[0])
        for a, b in zip(pts, pts[1:]):
            steps = max(1, int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) / 4) + 1)
            for k in range(1, steps + 1):
                t = k / steps
                self.lines.append("move %.1f %.1f" % (a[0] + (b[0] - a[0]) * t,
                                                      a[1] + (b[1] - a[1]) * t))
        if release:
            self.lines.append("up %.1f %.1f" % pts[-1])

    def release(self, n, cell):
        self.lines.append("up %.1f %.1f" % self.cell(n, *cell))

    def solve(self, puzzle, misses=0, shot_mid=None, hidden=()):
        """Traces the puzzle's words (and first `hidden` words) on the current grid."""
        b = Board(puzzle["Name"])
        words = [w for w in puzzle["Main_name"].split("*") if w]
        for w in hidden:
            p = b.find(w)
            if p:
                self.trace(b.n, p)
                self.wait(0.8 * len(p) + 0.3)
        for k in range(misses):
            self.tap(self.cell(b.n, b.n - 1, k % b.n))
            self.wait(0.7)
        plan = b.plan(words)
        if plan is None:
            raise SystemExit("no order traces all words of %s" % puzzle["Name"])
        for i, (w, p) in enumerate(plan):
            if shot_mid and i == 0 and len(p) > 1:
                self.trace(b.n, p, release=False)
                self.wait(0.1)
                self.shot(shot_mid)
                self.release(b.n, p[-1])
            else:
                self.trace(b.n, p)
            b.remove(p)
            self.wait(1.3 + 0.1 * len(p))

    def run(self, exe, level_file, data_dir):
        script = os.path.join(self.out, "%s.script" % self.tag)
        with open(script, "w") as f:
            f.write("\n".join(self.lines) + "\n")
        os.makedirs(data_dir, exist_ok=True)
        cmd = [exe, "--headless", "--script", script, "--screen", "%dx%d" % (self.m.w, self.m.h),
               "--data-dir", data_dir, "--now", NOW, "--seed", SEED]
        if level_file:
            cmd += ["--level-file", level_file]
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        with open(os.path.join(self.out, "%s.log" % self.tag), "w") as f:
            f.write(r.stdout)
        if r.returncode != 0:
            print("%s: the game stopped (%d); see %s.log" % (self.tag, r.returncode, self.tag))
        return [s for s in self.shots if os.path.exists(s)]


def puzzle(levels, L, S, P):
    return levels["Levels"]["Level_%d" % L]["Sub_level_%d" % S]["sub_level_Sub_%d" % P]


def first_run(m, out, levels):
    """A fresh installation: splash, home and its panels, the first puzzle with its
    help pages, completion, words list, help topics, shop, lists, settings, locks."""
    t = Tour(m, out, "a")
    t.wait(1.5)
    t.shot("splash")
    t.wait(4.6)
    t.shot("home")
    t.step(m.vs(580, 1070, 1), 1.0, "daily_panel")
    t.step(m.pp(320, 450), 1.0, "daily_lock")
    t.step(m.pp(315, 443), 1.0)
    t.step(m.pp(555, 860), 1.0)
    t.step(m.vs(475, 105), 1.0, "services")
    t.step(m.pp(555, 865), 1.0)
    t.step(m.vs(320, 525), 2.2, "help_page_1")
    for i in range(2, 9):
        t.step(m.pp(415, 235), 0.9, "help_page_%d" % i)
    t.step(m.pp(557, 924), 2.0, "puzzle_first")
    t.solve(puzzle(levels, 1, 1, 1), shot_mid="tracing")
    t.wait(3.0)
    t.shot("completion")
    t.step(m.pp(160, 375), 1.2, "words_list_after")
    t.step(m.pp(546, 981), 1.2)
    t.step(m.pp(460, 375), 3.0, "puzzle_2")
    t.step(m.vs(75, 50), 1.2, "help_chooser")
    t.step(m.pp(320, 410), 1.2, "help_bonus")
    t.step(m.pp(557, 924), 1.2)
    t.step(m.pp(553, 804), 1.2)
    t.step(m.vs(575, 1075, 1), 1.2, "words_list")
    t.step(m.pp(546, 981), 1.2)
    for _ in range(3):
        t.step(m.vs(555, 50), 1.0)
    t.shot("hints_used")
    t.step(m.vs(435, 50), 1.0, "shop")
    t.step(m.pp(320, 810), 1.6, "shop_video")
    t.step(m.pp(215, 425), 1.2, "shop_demo_video")  # Watch: the demo video, then the reward
    t.wait(5.5)
    t.shot("shop_rewarded")
    t.tap(m.vs(63, 1076, 1))
    # The puzzle screen's own button lock, taken when its Shop button was
    # pressed, runs out only after the shop has gone.
    t.wait(1.4)
    t.step(m.vs(56, 1075, 1), 1.6, "puzzle_list")
    t.step(m.vs(574, 1075, 1), 1.6, "quests")
    t.step(m.vs(574, 1075, 1), 1.6, "quest_help")
    t.step(m.pp(308, 250), 2.6)
    row = m.vs(320, 507)
    # The second row: the first quest (a medal in Easy) is claimable by now
    # and stands at the top, where a tap would claim it.
    t.step((row[0], row[1] + 370 - 175 - 160), 1.6, "quest_detail")
    t.step(m.pp(550, 805), 2.6)
    t.step(m.vs(57, 1075, 1), 1.6)
    t.step(m.vs(55, 1075, 1), 1.2, "loading")
    t.wait(3.4)
    t.shot("package_easy")
    t.step(m.vs(55, 1075, 1), 2.6)  # home: the fade, then the bar rises into place
    t.step(m.vs(55, 105), 1.6, "settings")
    t.lines.append("down %.1f %.1f" % m.pp(320, 510))
    t.lines.append("up %.1f %.1f" % m.pp(320, 510))
    t.wait(1.0)
    t.shot("settings_help")
    t.step(m.pp(557, 924), 1.0)
    t.step(m.vs(57, 1083, 1), 3.2)  # home: the fade, then the package buttons swing in
    t.step(m.vs(490, 365), 4.6, "package_locked")
    t.step(m.pp(523, 775), 1.4, "package_lock_view")
    return t


def progress(m, out, levels):
    """Plays the first sub-package through: ratings, hidden words, the loading
    interlude, the video offer at a zero balance, the package panel, then the
    daily puzzle with its gift."""
    t = Tour(m, out, "b")
    t.wait(6.2)
    t.step(m.vs(320, 525), 2.2)
    t.step(m.pp(557, 924), 2.0)
    for p in range(1, 21):
        pz = puzzle(levels, 1, 1, p)
        hidden = [h for h in pz.get("Hide_String", "").split(",") if h][:1] if p == 1 else []
        if p == 1 and hidden:
            # the same bonus word twice: the second time shows the already-found banner
            b = Board(pz["Name"])
            path = b.find(hidden[0])
            if path:
                t.trace(b.n, path)
                t.wait(0.8 * len(path) + 0.3)
                t.trace(b.n, path)
                t.wait(0.6)
                t.shot("already_found")
                t.wait(1.6)
        if 2 <= p <= 12:
            t.wait(1.2)  # the bottom bar has slid in
        if 2 <= p <= 11:
            t.step(m.vs(555, 50), 1.0)
        if p == 12:
            # No hints left: the video offer, the demo video, the reward.
            t.step(m.vs(555, 50), 1.6, "video_offer")
            t.step(m.pp(215, 425), 1.2, "demo_video")
            t.wait(5.5)
            t.shot("video_rewarded")
        t.solve(pz, misses=[0, 1, 3, 16][p % 4])
        if p in (5, 20):
            # The loading screen is pushed as the completion starts and covers
            # the puzzle for 3 s.
            t.wait(1.5)
            t.shot("loading_after_%d" % p)
            t.wait(1.5)
        else:
            t.wait(3.0)
        if p in (3, 4):
            t.shot("completion_%d" % p)
        t.wait(3.2)
        t.step(m.pp(460, 375), 2.6 if p < 20 else 1.4)
    t.shot("package_complete")
    t.step(m.pp(320, 485), 3.0, "next_sub_package")
    t.step(m.vs(56, 1075, 1), 1.6, "puzzle_list_moderator")
    t.step(m.vs(55, 1075, 1), 4.6, "package_easy_progress")
    frame = m.vs(320, 507)
    t.step((frame[0], frame[1] + 370 - 75), 1.6, "puzzle_list_learner_played")  # Learner, played
    t.key_back()
    t.wait(4.2)
    t.step(m.vs(55, 1075, 1), 2.0, "home_progress")
    t.step(m.vs(580, 1070, 1), 1.0)
    t.step(m.pp(320, 580), 3.5, "daily_puzzle")
    daily = levels.get("Daily", {}).get("118114", {}).get("1")  # 14 January folds to 118114
    if daily:
        t.solve(daily)
    t.wait(2.0)
    t.shot("daily_gift")
    t.step(m.pp(320, 390), 2.6, "daily_gift_open")
    # The gift slides out, the panel scales in, its stars follow.
    t.step(m.pp(315, 260), 4.0, "daily_completion")
    return t


def lists(m, out, levels):
    """The package and puzzle lists from a fresh installation: Easy with its
    first sub-package open, the list dragged, the puzzle list of Learner, the
    way back through the loading screen, a locked package with its
    information panel and lock view, and the jump to the package before it."""
    t = Tour(m, out, "c")
    frame = m.vs(320, 507)
    top_row = (frame[0], frame[1] + 370 - 75)
    t.wait(6.2)
    t.step(m.vs(155, 365), 4.2, "package_easy_fresh")  # Easy
    t.drag_by(top_row, 320)
    t.wait(0.8)
    t.shot("package_easy_dragged")
    t.drag_by(top_row, -320)
    t.wait(0.8)
    t.step(top_row, 1.6, "puzzle_list_learner_fresh")
    t.key_back()
    t.wait(4.2)
    t.step(m.vs(55, 1075, 1), 2.6)
    t.step(m.vs(490, 365), 3.3, "package_normal_opening")  # Normal, still locked
    t.wait(1.2)
    t.shot("package_normal_info")
    t.step(m.pp(523, 775), 1.4, "package_normal_lock_view")
    t.step(m.pp(320, 568), 1.4)
    t.step(m.pp(320, 396), 1.4, "package_jump_to_easy")  # the jump to Easy
    return t


def settings_tour(m, out, levels):
    """A fresh installation's settings (the audio switch both ways, the help's five
    pages), then the quests screen: a reward claimed, the help, a locked and an open
    destination."""
    t = Tour(m, out, "d")
    t.wait(6.1)
    t.step(m.vs(55, 105), 1.2, "settings")
    t.step(m.pp(320, 650), 0.3, "settings_audio_off")
    t.step(m.pp(320, 650), 0.3)
    t.step(m.pp(320, 510), 0.7, "settings_help_1")
    for page in range(2, 6):
        t.step(m.pp(415, 235), 0.9, "settings_help_%d" % page)
    t.step(m.pp(557, 924), 1.0)
    t.step(m.vs(57, 1083, 1), 1.6, "home_after_settings")
    # The first puzzle without a miss wins quest 1's medal; the quests screen
    # through the puzzle list's award button.
    frame = m.vs(320, 507)
    top_row = (frame[0], frame[1] + 370 - 175)
    second_row = (top_row[0], top_row[1] - 160)
    t.wait(2.5)  # Play in place
    t.step(m.vs(320, 525), 2.2)
    t.step(m.pp(557, 924), 2.0)
    t.solve(puzzle(levels, 1, 1, 1))
    t.wait(3.0)
    t.step(m.pp(260, 375), 1.6)
    t.step(m.vs(574, 1075, 1), 1.6, "quests_claimable")
    t.step(top_row, 1.6, "quest_reward")
    t.step(m.pp(320, 365), 1.6)
    t.step(m.vs(574, 1075, 1), 1.6, "quests_after_claim")
    t.step(m.vs(574, 1075, 1), 1.6, "quest_help")
    t.step(m.pp(308, 250), 2.6)
    t.step(top_row, 1.6, "quest_detail_locked")
    t.step(m.pp(550, 805), 2.6)
    t.lines.append("drag %.1f %.1f %.1f %.1f" % (frame[0], frame[1] - 300, frame[0], frame[1] + 300))
    t.wait(0.8)
    t.shot("quests_scrolled")
    t.lines.append("drag %.1f %.1f %.1f %.1f" % (frame[0], frame[1] + 300, frame[0], frame[1] - 300))
    t.wait(0.8)
    t.step(second_row, 1.6, "quest_detail_open")
    t.step(m.pp(311, 355), 4.6, "package_from_quest")
    return t


def main(argv):
    exe, level_file, out = argv[1], argv[2], argv[3]
    sizes = argv[4:] or ["640x1136", "1080x2340", "1536x2048"]
    with open(level_file, "rb") as f:
        levels = plistlib.load(f)
    for size in sizes:
        w, h = (int(v) for v in size.split("x"))
        m = Metrics(w, h)
        d = os.path.join(out, size)
        os.makedirs(d, exist_ok=True)
        shots = []
        for make in (first_run, progress, lists, settings_tour):
            tour = make(m, d, levels)
            data = os.path.join(d, "data_" + tour.tag)
            subprocess.run(["rm", "-rf", data])
            shots += tour.run(exe, level_file, data)
        if shots:
            sheet = os.path.join(out, "contact_%s.png" % size)
            subprocess.run([sys.executable, os.path.join(HERE, "contact_sheet.py"), sheet, "6x400"]
                           + shots, check=True)
            print("%s: %d screens, %s" % (size, len(shots), sheet))


if __name__ == "__main__":
    main(sys.argv)

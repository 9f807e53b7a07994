#!/usr/bin/python3
"""The browser game in Debian's headless Chromium, played with touches.

usage: web_test.py SITE OUT

Serves SITE (a test build of the browser game: tools/web/build.sh with
--test-hooks) on loopback, and for each viewport (a phone, 390 x 844 CSS
pixels at device scale 3, and a tablet, 768 x 1024 at 2) starts Chromium with
a fresh profile and touch emulation, drives it through the DevTools protocol
and checks that:
  - the home screen shows, and one tap on Play gives exactly one touch;
  - the first puzzle's words (read from the level data), traced with touch
    moves, complete the puzzle and show the completion panel;
  - the save is written to IndexedDB, and after a reload the progress keys
    are still there (read through the test build's Module.dumpStore());
  - the first tap lets the page's audio run, and the browser's back reaches
    the game as the back key.
Screenshots go to OUT/<viewport>/. Every wait polls for its condition with a
generous time-out; nothing waits a fixed time.
"""

import base64
import json
import math
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

POLL = 0.05  # seconds between two looks at a condition
TIMEOUT = 60.0  # seconds for any one condition; a slow machine is still far inside it

# Each run also points the game's ad-configuration request (the page's
# fetch()) at the test's server: a usable answer on the phone, one over the
# client's 1 MiB cap on the tablet.
VIEWPORTS = [
    {"name": "phone-390x844", "width": 390, "height": 844, "scale": 3, "ads": "good"},
    {"name": "tablet-768x1024", "width": 768, "height": 1024, "scale": 2, "ads": "too-big"},
]
AD_TIMER = 37
AD_ANSWERS = {
    "/good/advertisement/ads/list":
        json.dumps({"ads": {"adTimer": str(AD_TIMER), "rewardedAdSequence": [{"ad_name": "UNITY"}]}}).encode(),
    "/too-big/advertisement/ads/list": b'{"ads":{"adTimer":"' + b"9" * (2 * 1024 * 1024) + b'"}}',
}
ad_requests = []  # (path, body) of each request the game sent


class SiteHandler(serve.Handler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        ad_requests.append((self.path, body))
        answer = AD_ANSWERS.get(self.path)
        self.send_response(200 if answer else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer or b"")))
        self.end_headers()
        self.wfile.write(answer or b"")


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL)


# --- Chromium and the DevTools protocol ---------------------------------------------------


class Browser:
    def __init__(self, profile):
        exe = shutil.which("chromium")
        if not exe:
            raise Failure("Debian's chromium is not installed (tools/setup.sh tools/web/packages.txt)")
        args = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-default-browser-check", "--mute-audio", "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(profile, "chromium.log"), "w")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(profile, "DevToolsActivePort")
        wait_for("Chromium's DevTools port", lambda: os.path.exists(port_file) and open(port_file).read().count("\n") >= 1)
        self.port = int(open(port_file).read().split()[0])

    def page_socket(self):
        def page():
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as r:
                pages = [t for t in json.load(r) if t["type"] == "page"]
            return pages[0]["webSocketDebuggerUrl"] if pages else None
        return wait_for("a page target", page)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


class Page:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=TIMEOUT, suppress_origin=True)
        self.next_id = 0
        self.console = []  # texts of the page's console messages, in order
        self.dialogs = []  # messages of the browser's own dialogs, each answered Cancel

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Page.javascriptDialogOpening":
                # The page waits for the answer: Cancel ("Play on" for the quit question).
                self.dialogs.append(msg["params"]["message"])
                self.next_id += 1
                self.ws.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                         "params": {"accept": False}}))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
            if msg.get("id") == mine:
                if "error" in msg:
                    raise Failure(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def js(self, expression):
        """The expression's value in the page; None while the page is being replaced."""
        try:
            r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        except Failure as e:
            if "navigated or closed" in str(e) or "context" in str(e):
                return None
            raise
        if "exceptionDetails" in r:
            raise Failure(f"page script failed: {expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


# --- The game's scene, as the test build reports it --------------------------------------


class Scene:
    """The running scene's shown nodes, with the canvas's letterbox to reach them."""

    def __init__(self, page):
        s = page.js("JSON.stringify({scene: Module.sceneNodes(), canvas: (function () {"
                    "var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height]; })()})")
        s = json.loads(s)
        self.nodes = s["scene"]["nodes"]
        self.visible = s["scene"]["visible"]
        self.in_transition = s["scene"]["inTransition"]
        self.time = s["scene"]["time"]
        left, top, width, height = s["canvas"]
        vw, vh = self.visible
        self.scale = min(width / vw, height / vh)
        self.origin = (left + (width - vw * self.scale) / 2, top + (height - vh * self.scale) / 2)

    def find(self, picture):
        return [n for n in self.nodes if f"picture={picture}" in n["d"]]

    def on_screen(self, node):
        """Inside the visible area, and not scaled away to nothing."""
        return (0 <= node["x"] <= self.visible[0] and 0 <= node["y"] <= self.visible[1]
                and node["w"] >= 1 and node["h"] >= 1)

    def css(self, node_or_point):
        """World point (design units, y up) -> CSS pixel of the page."""
        x, y = (node_or_point["x"], node_or_point["y"]) if isinstance(node_or_point, dict) else node_or_point
        return (self.origin[0] + x * self.scale, self.origin[1] + (self.visible[1] - y) * self.scale)


def settled(page, describe, hold=1.0):
    """The scene once `describe(scene)` has given the same value for `hold`
    seconds of game time (the game's clock, not the machine's) outside a
    transition: what it describes has come to rest."""
    state = {"value": None, "since": 0.0}

    def look():
        s = Scene(page)
        d = describe(s)
        if d is None or s.in_transition or d != state["value"]:
            state["value"], state["since"] = d, s.time
            return None
        return s if s.time - state["since"] >= hold else None
    return look


def first_puzzle_words(assets):
    with open(os.path.join(assets, "LevelInfo.plist"), "rb") as f:
        levels = plistlib.load(f)
    puzzle = levels["Levels"]["Level_1"]["Sub_level_1"]["sub_level_Sub_1"]
    # The listed words, '*' between them.
    return [w.strip().upper() for w in puzzle["Main_name"].split("*") if w.strip()]


def tiles(scene):
    """The board's letter tiles: (letter, node) for each alfabate_main_N
    picture of a tile inside the board's panel (found words' tiles end up in
    the boxes below it)."""
    panels = scene.find("penal_area_box.png")
    if not panels:
        return []
    p = panels[0]

    def inside(n):
        return abs(n["x"] - p["x"]) < p["w"] / 2 and abs(n["y"] - p["y"]) < p["h"] / 2
    out = []
    for n in scene.nodes:
        d = n["d"]
        i = d.find("picture=alfabate_main_")
        if i < 0 or "picture=main_box_paly.png" not in n["parent"] or not scene.on_screen(n) or not inside(n):
            continue
        number = int(d[i + len("picture=alfabate_main_"):].split(".")[0])
        if 1 <= number <= 26:
            out.append((chr(ord("A") + number - 1), n))
    return out


def board_at_rest(scene):
    """The tiles' letters and places, once none of them moves; else None."""
    board = tiles(scene)
    if not board or any(n["busy"] for _, n in board):
        return None
    return tuple(sorted((letter, round(n["x"]), round(n["y"])) for letter, n in board))


def path_for(word, board):
    """Tiles spelling `word`, each a neighbour (diagonals too) of the one before."""
    if not board:
        return None
    xs = sorted({round(n["x"]) for _, n in board})
    ys = sorted({round(n["y"]) for _, n in board})
    steps = [b - a for a, b in zip(xs, xs[1:])] + [b - a for a, b in zip(ys, ys[1:])]
    pitch = min(steps) if steps else 1

    def near(a, b):
        return a is not b and abs(a["x"] - b["x"]) < 1.5 * pitch and abs(a["y"] - b["y"]) < 1.5 * pitch

    def search(i, path):
        if i == len(word):
            return path
        for letter, n in board:
            if letter == word[i] and n not in path and (not path or near(path[-1], n)):
                found = search(i + 1, path + [n])
                if found:
                    return found
        return None
    return search(0, [])


# --- One viewport --------------------------------------------------------------------------


def run_viewport(vp, base_url, assets, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    profile = tempfile.mkdtemp(prefix="quillimar-chromium-")
    browser = Browser(profile)
    figures = {}
    page = None
    try:
        page = Page(browser.page_socket())
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=vp["width"], height=vp["height"],
                  deviceScaleFactor=vp["scale"], mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        server = base_url.rsplit("/", 1)[0]
        page.call("Page.navigate", url=f"{base_url}?log-input&ad-server={server}/{vp['ads']}")

        # The first frame, and the home screen with Play grown into place.
        wait_for("the first frame", lambda: page.js("typeof Module !== 'undefined' && Module.quillimar && Module.quillimar.firstFrameMs"))
        figures["first_frame_ms"] = round(page.js("Module.quillimar.firstFrameMs"))

        def play_button(s):
            # Where it is, not its size: it keeps pulsing.
            b = [n for n in s.find("mainscreen_play.png") if s.on_screen(n)]
            return (round(b[0]["x"]), round(b[0]["y"])) if b else None
        home = wait_for("the home screen", settled(page, play_button))
        page.screenshot(os.path.join(out, "1-home.png"))
        check_ad_configuration(page, vp["ads"])

        # One tap on Play: exactly one touch reaches the game.
        play = [n for n in home.find("mainscreen_play.png") if home.on_screen(n)][0]
        before = len(page.console)
        x, y = home.css(play)
        page.touch("touchStart", x, y)
        page.touch("touchEnd")
        board = wait_for("the puzzle's tiles", settled(
            page, board_at_rest))
        taps = [line for line in page.console[before:] if "input: touch" in line]
        began = sum("touch began" in line for line in taps)
        ended = sum("touch ended" in line for line in taps)
        if (began, ended) != (1, 1):
            raise Failure(f"one tap gave {began} touch starts and {ended} ends: {taps}")
        wait_for("the audio to start after the tap",
                 lambda: page.js("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state") == "running",
                 timeout=10)
        # The very first puzzle opens the help pages by itself: their close button.
        def help_close(s):
            if not [n for n in s.find("help_second_Bord.png") if s.on_screen(n)]:
                return None
            c = [n for n in s.find("hidden_word_close_btn.png") if s.on_screen(n)]
            return (round(c[0]["x"]), round(c[0]["y"])) if c else None
        rest = wait_for("the puzzle screen at rest", settled(page, lambda s: help_close(s) or "no help"))
        if help_close(rest):
            page.screenshot(os.path.join(out, "2-help.png"))
            close = [n for n in rest.find("hidden_word_close_btn.png") if rest.on_screen(n)][0]
            helped = rest
            page.touch("touchStart", *helped.css(close))
            page.touch("touchEnd")
            wait_for("the help pages to close", lambda: help_close(Scene(page)) is None)
            board = wait_for("the board after the help", settled(page, board_at_rest))
        page.screenshot(os.path.join(out, "2-puzzle.png"))

        # The words, traced with touch moves in small steps from tile to tile.
        words = first_puzzle_words(assets)
        for word in words:
            path = path_for(word, tiles(board))
            if not path:
                raise Failure(f"no path for {word} on the board {[l for l, _ in tiles(board)]}")
            points = [board.css(n) for n in path]
            page.touch("touchStart", *points[0])
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                n = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / 6))
                for i in range(1, n + 1):
                    page.touch("touchMove", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n)
            page.touch("touchEnd")
            if word != words[-1]:
                board = wait_for(f"the board after {word}", settled(
                    page, board_at_rest))

        def completion(s):
            p = [n for n in s.find("level completed_penal.png") if s.on_screen(n)]
            return (round(p[0]["x"]), round(p[0]["y"])) if p else None
        wait_for("the completion panel", settled(page, completion))
        page.screenshot(os.path.join(out, "3-completed.png"))

        # The completion's flushes are written to IndexedDB without the page
        # going away; then a reload finds them.
        wait_for("the save written to IndexedDB", lambda: page.js(
            "Module.quillimar.saveWrites > 0 && Module.quillimar.saveState === 'idle' && !Module.quillimar.saveAgain"))
        if page.js("Module.quillimar.saveError"):
            raise Failure("writing the save failed: " + page.js("Module.quillimar.saveError"))
        saved = progress_keys(page.js("Module.dumpStore()"))
        if not any(k.startswith("Save_Format_Int_1_1_1_") for k in saved):
            raise Failure(f"the completion saved no puzzle record: {sorted(saved)}")

        old_page = page.js("performance.timeOrigin")
        page.call("Page.reload", ignoreCache=True)
        wait_for("the first frame after the reload", lambda: page.js(
            f"performance.timeOrigin !== {old_page} && typeof Module !== 'undefined' && Module.quillimar "
            "&& Module.quillimar.firstFrameMs"))
        after = progress_keys(page.js("Module.dumpStore()"))
        lost = {k: v for k, v in saved.items() if after.get(k) != v}
        if lost:
            raise Failure(f"progress keys lost in the reload: {lost} (after: {after})")
        figures["progress_keys"] = len(saved)
        wait_for("the home screen after the reload", settled(page, play_button))
        page.screenshot(os.path.join(out, "4-after-reload.png"))

        # The browser's back is the game's back key (the history entry is
        # armed by the player's first tap); on the home screen it opens the
        # game's own quit panel.
        page.touch("touchStart", 5, 5)
        page.touch("touchEnd")
        before = len(page.console)
        page.js("history.back()")
        wait_for("the back key from the browser's back",
                 lambda: page.js("1") and any("input: key back pressed" in line for line in page.console[before:]))
        wait_for("the quit panel", settled(
            page, lambda s: [(round(n["x"]), round(n["y"])) for n in s.find("blank_POPUP.png") if s.on_screen(n)] or None))
        if page.dialogs:
            raise Failure(f"the page opened the browser's own dialogs: {page.dialogs}")
        page.screenshot(os.path.join(out, "5-back.png"))

        # Turned on its side: the canvas follows, the game letterboxes into
        # it, and a tap still lands where it is aimed ("Play on" closes the panel).
        page.call("Emulation.setDeviceMetricsOverride", width=vp["height"], height=vp["width"],
                  deviceScaleFactor=vp["scale"], mobile=True)
        wait_for("the canvas to follow the rotation", lambda: page.js(
            "document.getElementById('canvas').width") == vp["height"] * vp["scale"])
        turned = wait_for("the quit panel after the rotation", settled(
            page, lambda s: [(round(n["x"]), round(n["y"])) for n in s.find("blank_POPUP.png") if s.on_screen(n)] or None))
        page.screenshot(os.path.join(out, "6-turned.png"))
        play_on = max((n for n in turned.find("yellow_box.png") if turned.on_screen(n)), key=lambda n: n["x"])
        page.touch("touchStart", *turned.css(play_on))
        page.touch("touchEnd")
        wait_for("the quit panel to close after Play on", lambda: not [
            n for n in Scene(page).find("blank_POPUP.png") if Scene(page).on_screen(n)])
        return figures
    except Exception as e:
        if not isinstance(e, Failure):
            e = Failure(f"{type(e).__name__}: {e}")
        if page:
            try:
                page.screenshot(os.path.join(out, "failure.png"))
            except Exception:
                pass
            with open(os.path.join(out, "console.txt"), "w") as f:
                f.write("\n".join(page.console))
        raise e
    finally:
        if page:
            with open(os.path.join(out, "console.txt"), "w") as f:
                f.write("\n".join(page.console))
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def check_ad_configuration(page, kind):
    """The game's ad-configuration request went through the page's fetch()
    and its answer (or its failure) reached the game."""
    def outcome():
        page.js("1")
        lines = [line.strip() for line in page.console]
        return "Succeeded" if "Succeeded" in lines else ("Failed" if "Failed" in lines else None)
    got = wait_for("the ad configuration's outcome", outcome)
    if not any(path == f"/{kind}/advertisement/ads/list" and "platform=" in body for path, body in ad_requests):
        raise Failure(f"the game sent no ad-configuration request to /{kind}: {ad_requests}")
    if kind == "good":
        stored = dict(line.split("\t", 2)[::2] for line in page.js("Module.dumpStore()").splitlines()
                      if line.count("\t") == 2)
        if got != "Succeeded" or stored.get("AD_SHOW_COUNTER") != str(AD_TIMER):
            raise Failure(f"the usable answer was not taken: {got}, AD_SHOW_COUNTER={stored.get('AD_SHOW_COUNTER')}")
    elif got != "Failed" or not any("larger than" in line for line in page.console):
        raise Failure(f"an answer over the size cap was not refused: {got}")


def progress_keys(dump):
    keys = {}
    for line in dump.splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and parts[0].startswith(("level_info_", "Save_Format_Int_", "hint_unit")):
            keys[parts[0]] = parts[2]
    return keys


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    if not os.path.exists(os.path.join(site, "index.html")):
        print(f"web-test: no index.html in {site}", file=sys.stderr)
        return 2
    server = serve.start(site, handler=SiteHandler)
    base_url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    passed = failed = 0
    for vp in VIEWPORTS:
        try:
            figures = run_viewport(vp, base_url, assets, os.path.join(out, vp["name"]))
            passed += 1
            print(f"web-test: {vp['name']}: ok (first frame {figures['first_frame_ms']} ms, "
                  f"{figures['progress_keys']} progress keys kept)")
        except Failure as e:
            failed += 1
            print(f"web-test: {vp['name']}: FAILED: {e} (see {os.path.join(out, vp['name'])})")
    server.shutdown()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

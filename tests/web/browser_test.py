#!/usr/bin/env python3
"""Plays the browser build (build-web/) in headless Chromium, as a phone would: served on 127.0.0.1,
loaded in a touch-screen page at twice the CSS pixel density, then

  - the menu is drawn (its PLAY button's colour where the menu puts it, a canvas that fills the
    page at the device's pixel ratio) and the loading bar is gone;
  - a tap on the track starts a run (the menu's colours leave, the picture moves);
  - a swipe is taken while running, and the page keeps drawing;
  - the game's save reaches the browser's storage, and a second load of the page finds it;
  - a second tab of the game waits with a message instead of saving over the first;
  - a lost WebGL context comes back and the game draws again;
  - a browser without storage still plays and says once that it will not save;

and first plays the bot headless under node from the same build, twice, for the same run lines
(and reports whether the desktop build's lines are the same).

Prints what it measured (sizes, time to the first frame, frame times) and one closing line
"web: N passed, N failed". Exits non-zero on any failure.

    tests/web/browser_test.py [--build build-web] [--keep DIR]   (DIR keeps the screenshots)
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import BrowserError, Chromium, Image  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# A phone held sideways, at twice the CSS pixel density.
VIEW = {"width": 640, "height": 360, "deviceScaleFactor": 2, "mobile": True}
PLAY_YELLOW = (0xFF, 0xB3, 0x00)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"  ok    {what}")
        else:
            self.failed.append(what)
            print(f"  FAIL  {what} {detail}")
        return ok


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def share_of(image, target, box=None, step=3):
    """Fraction of sampled pixels near `target` inside box (x0, y0, x1, y1 as fractions)."""
    x0, y0, x1, y1 = box or (0, 0, 1, 1)
    hits = total = 0
    for y in range(int(y0 * image.height), int(y1 * image.height), step):
        for x in range(int(x0 * image.width), int(x1 * image.width), step):
            total += 1
            hits += near(image.pixel(x, y), target)
    return hits / max(1, total)


def start_server(build):
    env = dict(os.environ, LANEWAY_SERVE_QUIET="1")
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve-web.py"), "--port", "0",
                               "--dir", build], stdout=subprocess.PIPE, text=True, env=env)
    line = server.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:\d+/", line)
    if not match:
        server.kill()
        raise SystemExit(f"web test: the server did not start: {line!r}")
    return server, match.group(0)


def open_page(url, block_storage=False):
    browser = Chromium(width=VIEW["width"], height=VIEW["height"])
    browser.call("Emulation.setDeviceMetricsOverride", VIEW)
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    if block_storage:
        # Some private windows have no IndexedDB at all.
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"})
    browser.navigate(url)
    return browser


def wait_first_frame(browser, timeout=60):
    return browser.wait_for("window.Module && Module.firstFrameMs", timeout, "the first frame")


def stats(browser):
    return json.loads(browser.evaluate("Module.ccall('laneway_frame_stats', 'string', [], [])"))


def saved_files(browser):
    """The data folder as the page sees it: {name: sha1 of the bytes}."""
    listing = browser.evaluate("""(() => {
        const dir = Module.lanewayStorage.dataDir, out = {};
        let names = [];
        try { names = Module.FS.readdir(dir); } catch (e) { return out; }
        for (const n of names) {
            if (n === '.' || n === '..') continue;
            const st = Module.FS.stat(dir + '/' + n);
            if (Module.FS.isFile(st.mode)) out[n] = Array.from(Module.FS.readFile(dir + '/' + n));
        }
        return out;
    })()""")
    return {name: hashlib.sha1(bytes(data)).hexdigest() for name, data in listing.items()}


def wait_storage_idle(browser, timeout=20):
    return browser.evaluate(f"""new Promise((done) => {{
        const t = setTimeout(() => done(false), {timeout * 1000});
        Module.lanewayStorage.whenIdle(() => {{ clearTimeout(t); done(true); }});
    }})""", await_promise=True)


def save(browser, keep, name, png):
    if keep:
        with open(os.path.join(keep, name), "wb") as f:
            f.write(png)


def test_menu_run_and_reload(url, checks, keep, report, fresh):
    browser = open_page(url)
    try:
        first = wait_first_frame(browser)
        report["first_frame_ms"] = round(first)
        browser.pump(1.5)  # the menu's entrance settles
        checks.check(browser.evaluate("getComputedStyle(document.getElementById('loading')).display") == "none",
                     "the loading screen is gone after the first frame")
        s = stats(browser)
        report["audio_before_touch"] = s["audio"]
        checks.check((s["width"], s["height"]) == (VIEW["width"] * 2, VIEW["height"] * 2),
                     "the canvas draws at the device's pixel ratio", f"({s['width']}x{s['height']})")
        png = browser.screenshot()
        save(browser, keep, "menu.png", png)
        menu = Image(png)
        # The PLAY button sits low in the middle of the menu.
        checks.check(share_of(menu, PLAY_YELLOW, (0.3, 0.6, 0.7, 1.0)) > 0.15, "the menu shows its PLAY button",
                     f"({share_of(menu, PLAY_YELLOW, (0.3, 0.6, 0.7, 1.0)):.2f})")
        checks.check(len(menu.region_colours(0, 0, menu.width, menu.height, 8)) > 12,
                     "the menu is a picture, not a blank page")
        checks.check(not browser.exceptions, "the page threw nothing", str(browser.exceptions[:3]))

        # "or tap the track": a tap above the button starts the run.
        browser.tap(VIEW["width"] * 0.5, VIEW["height"] * 0.45)
        browser.pump(3.0)
        checks.check(stats(browser)["audio"] == "running", "the sound starts with the first touch",
                     f"({stats(browser)['audio']})")
        png = browser.screenshot()
        save(browser, keep, "run.png", png)
        run = Image(png)
        checks.check(share_of(run, PLAY_YELLOW, (0.3, 0.6, 0.7, 1.0)) < 0.05, "a tap starts a run (the menu is gone)")
        checks.check(run.difference(menu) > 12, "the run's picture differs from the menu's",
                     f"({run.difference(menu):.1f})")
        browser.swipe(VIEW["width"] * 0.5, VIEW["height"] * 0.6, -VIEW["width"] * 0.25, 0)
        browser.pump(1.0)
        later = Image(browser.screenshot())
        checks.check(later.difference(run) > 3, "the run goes on moving after a swipe",
                     f"({later.difference(run):.1f})")
        # Frame times over a few seconds of running.
        before = stats(browser)
        browser.pump(3.0)
        after = stats(browser)
        report["run_frames_per_second"] = round((after["frames"] - before["frames"]) / 3.0, 1)
        report["frame_stats"] = after

        # A scripted save: the page is hidden (its pagehide path), the game pauses and saves, and
        # the page writes the data folder to the browser's storage.
        browser.evaluate("Module._laneway_page_hidden(1)")
        checks.check(wait_storage_idle(browser), "the save reaches the browser's storage")
        files = saved_files(browser)
        syncs = browser.evaluate("Module.lanewayStorage.syncs")
        checks.check(bool(files) and syncs > 0, "the data folder holds the saved files",
                     f"({sorted(files)}, {syncs} writes)")
        # The run left its mark: the saved profile is not the one a first start writes.
        changed = [n for n in files if n.startswith("playerdata") and fresh.get(n) not in (None, files[n])]
        checks.check(bool(changed), "the run changed the saved profile", f"({files} vs {fresh})")

        # A second load of the page finds the same progress.
        browser.call("Page.reload", {"ignoreCache": False})
        browser.pump(0.5)
        wait_first_frame(browser)
        again = saved_files(browser)
        # The packed assets come from the browser's cache the second time (only a revalidation).
        transfer = browser.evaluate("""(performance.getEntriesByType('resource')
            .find((e) => e.name.endsWith('laneway.data')) || {transferSize: -1}).transferSize""")
        report["data_bytes_on_reload"] = transfer
        checks.check(0 <= transfer < 10000, "the second load takes the assets from the cache", f"({transfer} bytes)")
        checks.check(files and all(again.get(n) == h for n, h in files.items()),
                     "a second load finds the saved progress", f"({sorted(again)})")
        report["console_tail"] = browser.console[-3:]
    finally:
        browser.close()


def test_lost_context(url, checks, keep):
    browser = open_page(url)
    try:
        wait_first_frame(browser)
        # A second tab of the game waits with a message: two copies would save over each other.
        first = browser.session
        second, target = browser.open_page(url)
        browser.use(second)
        browser.wait_for("document.getElementById('message').style.display === 'flex'", 30, "the second tab's message")
        text = browser.evaluate("document.getElementById('message-text').textContent")
        checks.check("another tab" in text and not browser.evaluate("!!Module.firstFrameMs"),
                     "a second tab does not start the game and says why", repr(text))
        browser.close_page(target)
        browser.session = first
        browser.pump(1.0)
        browser.evaluate("window.lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                         "lose.loseContext(); true")
        browser.pump(1.0)
        checks.check(browser.evaluate("Module.canvas.getContext('webgl2').isContextLost()"),
                     "the browser took the WebGL context away")
        frames = stats(browser)["frames"]
        browser.pump(1.0)
        checks.check(stats(browser)["frames"] > frames, "the game keeps running while the context is lost")
        browser.evaluate("lose.restoreContext(); true")
        browser.pump(1.5)
        png = browser.screenshot()
        save(browser, keep, "restored.png", png)
        restored = Image(png)
        checks.check(share_of(restored, PLAY_YELLOW, (0.3, 0.6, 0.7, 1.0)) > 0.15,
                     "the menu is drawn again once the context is back")
        checks.check(browser.evaluate("getComputedStyle(document.getElementById('message')).display") == "none",
                     "no message is left over the game")
    finally:
        browser.close()


def test_no_storage(url, checks):
    browser = open_page(url, block_storage=True)
    try:
        wait_first_frame(browser)
        browser.pump(0.5)
        notice = browser.evaluate("document.getElementById('notice').textContent")
        checks.check("without saving" in notice, "a browser without storage is told the game will not save",
                     repr(notice))
        checks.check(not browser.evaluate("Module.lanewayStorage.ok"), "the page knows it has no storage")
        # The profile of a first start, to tell a saved run from it.
        browser.evaluate("Module._laneway_page_hidden(1)")
        browser.pump(0.5)
        return saved_files(browser)
    finally:
        browser.close()


def test_render_scale(url, checks, keep):
    """?render-scale=0.5 draws the menu's 3D stage at half resolution under its full-resolution
    widgets; a scale out of range is refused on the page before the game starts."""
    browser = open_page(url + "?render-scale=0.5")
    try:
        wait_first_frame(browser)
        browser.pump(1.5)
        png = browser.screenshot()
        save(browser, keep, "menu-half-scale.png", png)
        menu = Image(png)
        checks.check(share_of(menu, PLAY_YELLOW, (0.3, 0.6, 0.7, 1.0)) > 0.15 and
                     len(menu.region_colours(0, 0, menu.width, menu.height, 8)) > 12,
                     "at half render scale the menu shows its stage and PLAY button")
        checks.check(not browser.exceptions, "the page threw nothing at half render scale", str(browser.exceptions[:3]))
    finally:
        browser.close()
    browser = open_page(url + "?render-scale=2")
    try:
        browser.wait_for("document.getElementById('message').style.display === 'flex'", 30, "the refusal")
        text = browser.evaluate("document.getElementById('message-text').textContent")
        checks.check("render-scale" in text and not browser.evaluate("!!(window.Module && Module.firstFrameMs)"),
                     "a render scale out of range is refused with a message", repr(text))
    finally:
        browser.close()


AUTOPLAY = ["--headless", "--autoplay", "3", "--seed", "1", "--clock", "2026-12-23T10:00:00Z"]


def run_lines(command, cwd):
    out = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
    return out.returncode, [line for line in out.stdout.splitlines() if line.startswith('{"run":')]


def test_node_autoplay(build, native, checks, report):
    """The same build plays the bot headless under node, and repeats itself exactly."""
    with tempfile.TemporaryDirectory() as data:
        first = run_lines(["node", "laneway.js", *AUTOPLAY, "--data-dir", data + "/a"], build)
        second = run_lines(["node", "laneway.js", *AUTOPLAY, "--data-dir", data + "/b"], build)
    checks.check(first[0] == 0 and len(first[1]) == 3, "node plays three runs headless", f"(exit {first[0]})")
    checks.check(first[1] == second[1], "node repeats its run lines for the same seed and clock")
    if native and os.path.exists(native):
        with tempfile.TemporaryDirectory() as data:
            mine = run_lines([native, *AUTOPLAY, "--data-dir", data], ROOT)[1]
        # Not asserted: the two maths libraries round differently, and a run parts where one
        # rounding tips a pickup or a dodge.
        report["native_matches_node"] = mine == first[1]
        if mine != first[1]:
            report["node_runs"] = first[1]
            report["native_runs"] = mine


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--keep", help="keep the screenshots in this folder")
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "laneway"),
                        help="the desktop build, to report how far its runs are from the browser build's")
    args = parser.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    report = {f: os.path.getsize(os.path.join(args.build, f)) for f in ("laneway.wasm", "laneway.js", "laneway.data")}
    checks = Checks()
    print("web: headless under node")
    test_node_autoplay(args.build, args.native, checks, report)
    server, url = start_server(args.build)
    fresh = {}
    try:
        for name, test in (("no storage", lambda: fresh.update(test_no_storage(url, checks))),
                           ("menu, run and reload",
                            lambda: test_menu_run_and_reload(url, checks, args.keep, report, fresh)),
                           ("second tab, lost WebGL context", lambda: test_lost_context(url, checks, args.keep)),
                           ("render scale", lambda: test_render_scale(url, checks, args.keep))):
            print(f"web: {name}")
            try:
                test()
            except BrowserError as e:
                checks.check(False, name, f"({e})")
    finally:
        server.terminate()
        server.wait()
    print("web: measured " + json.dumps(report))
    print(f"web: {checks.passed} passed, {len(checks.failed)} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The browser build played in headless Chromium, as a phone would play it.

1. From a fresh profile, at a phone's shape (390x844 CSS pixels at 3x, touch):
   logo, warning, intro (skipped), tutorial, countdown and a ride by
   synthetic touches to a cleared stage 1, read from the game's trace
   (?trace); a screenshot at each panel.
2. Saves: the page reloaded keeps the cleared stage; the browser killed
   while a write goes to storage leaves saves that read back whole.
3. Offline: with the server gone, the page starts from its service worker.
4. The golden recordings replayed in the page give the native traces, line
   by line.
5. Figures: download size, time to the first frame, a frame's cost at
   540x960 and 1080x1920.

Usage: browser_test.py --web build/web --golden tests/golden --out DIR
Exit 0 passed, 1 failed, 77 skipped (no Chromium to run).
"""
import argparse
import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import cdp  # noqa: E402

SKIP = 77


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    def __init__(self, root):
        self.dir = tempfile.mkdtemp(prefix="frostline-serve-")
        port_file = os.path.join(self.dir, "port")
        serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")
        self.process = subprocess.Popen(
            [sys.executable, serve, "--root", root, "--port", "0", "--port-file", port_file])
        deadline = time.monotonic() + 20
        while not (os.path.exists(port_file) and open(port_file).read()):
            check(time.monotonic() < deadline and self.process.poll() is None, "the server didn't start")
            time.sleep(0.05)
        self.url = f"http://127.0.0.1:{open(port_file).read()}/"

    def stop(self):
        if self.process.poll() is not None:
            return
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class Game:
    """The page and what its trace says."""

    def __init__(self, page):
        self.page = page
        self.lines = []

    def open(self, url, phone=True):
        if phone:
            self.page.phone()
        self.page.navigate(url)
        state = self.page.wait_for(
            "typeof Module !== 'undefined' && (Module.failed || (Module.started && Module.firstFrameAt))"
            " ? String(Module.failed || 'ok') : ''", 60)
        check(state == "ok", f"the game didn't start: {state}")
        self.lines = []

    def trace(self):
        text = self.page.evaluate("Module.readTrace()")
        self.lines = [json.loads(line) for line in text.splitlines() if line.strip()]
        return self.lines

    def events(self, event, **fields):
        return [e for e in self.lines if e.get("event") == event
                and all(e.get(k) == v for k, v in fields.items())]

    def time(self):
        return self.page.evaluate("Module.frameStats ? Module.frameStats.time : 0")

    def wait_event(self, event, timeout=30, **fields):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.trace()
            found = self.events(event, **fields)
            if found:
                return found[-1]
            time.sleep(0.1)
        raise Failure(f"no {event} {fields} in the trace after {timeout} s")

    def wait_game_time(self, seconds, timeout=60):
        self.page.wait_for(f"Module.frameStats && Module.frameStats.time >= {seconds}", timeout)

    def tap_until(self, x, y, event, timeout=15, **fields):
        """Taps at CSS pixels until the trace shows the event."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.page.touch(x, y)
            time.sleep(0.4)
            self.trace()
            if self.events(event, **fields):
                return
        raise Failure(f"tapping at ({x}, {y}) gave no {event} {fields}; last input: "
                      f"{self.events('input')[-3:]}")

    def settings(self):
        return self.page.evaluate(
            "(() => { try { return Module.FS.readFile('/data/settings.txt', {encoding: 'utf8'}); }"
            " catch (e) { return null; } })()")


# Where the panels' buttons are at the phone's shape (CSS pixels of a 390x844
# viewport): the trace says what each tap pressed, so a moved button fails
# with the name of what was hit instead.
WARNING_TAP = (195, 420)
SKIP_BUTTON = (320, 41)
TUTORIAL_OK = (195, 565)
SHARE_BUTTON = (281, 623)


def stage_gifts(root, stage=1):
    """The gift boxes of a stage's layout, (x, y) in the world's units, as
    the course file places them."""
    path = os.path.join(root, "content", "courses", "st01", f"stage{stage:03d}.txt")
    gifts = []
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) >= 3 and words[0] == "gift":
                gifts.append((float(words[1]), float(words[2])))
    return gifts


def heading_wrong(dx, monvec):
    # monvec 1 heads towards -x, 0 towards +x.
    return (dx > 0.6 and monvec == 1) or (dx < -0.6 and monvec == 0)


def ride(game, shots, timeout=120):
    """Rides until the clear: turns towards the next gift of stage 1's layout
    ahead of the skier, towards the sleigh once it waits, and quickly to
    shake off a zombie."""
    gifts = stage_gifts(ROOT)
    deadline = time.monotonic() + timeout
    last_tap = 0.0
    shot_sleigh = False
    while time.monotonic() < deadline:
        game.trace()
        if game.events("state", value=9):
            return
        check(not game.events("state", value=12), "the skier ran out of energy on stage 1")
        snaps = game.events("snapshot")
        if not snaps:
            time.sleep(0.05)
            continue
        s = snaps[-1]
        ch, sleigh = s["ch"], s["sleigh"]
        now = time.monotonic()
        tap = False
        if ch.get("eat"):
            tap = now - last_tap > 0.12
        elif sleigh["active"] and s["state"] == 2:
            if not shot_sleigh:
                game.page.screenshot(shots("sleigh"))
                shot_sleigh = True
            wrong_way = heading_wrong(sleigh["x"] - ch["x"], ch["monvec"])
            # Only on a snapshot taken after the last tap landed, or a stale
            # one would turn the skier straight back.
            tap = wrong_way and now - last_tap > 0.15 and s["frame"] > last_tap_frame(game)
        elif s["state"] == 2:
            ahead = [g for g in gifts if ch["y"] - 12 < g[1] < ch["y"] - 1]
            if ahead:
                wrong_way = heading_wrong(ahead[0][0] - ch["x"], ch["monvec"])
                tap = wrong_way and now - last_tap > 0.15 and s["frame"] > last_tap_frame(game)
        if tap:
            game.page.touch(195, 600)
            last_tap = now
        time.sleep(0.03)
    raise Failure("no clear within the time")


def last_tap_frame(game):
    taps = game.events("input", kind="tap")
    return taps[-1]["frame"] if taps else -1


def set_hidden(page, hidden):
    """The page's visibility as the browser reports it when the player
    switches away (another tab or app, the phone locked)."""
    page.evaluate("Object.defineProperty(document, 'hidden', {value: %s, configurable: true}),"
                  " document.dispatchEvent(new Event('visibilitychange')), true"
                  % ("true" if hidden else "false"))


def away_and_back(game, shots):
    """Hidden mid-ride, the ride pauses and its time stands still; back, the
    pause panel's Resume (by its key) counts in and the ride goes on."""
    set_hidden(game.page, True)
    game.wait_event("pause", op="pause", timeout=5)
    check(game.events("input", kind="focus-lost"), "hiding the page wasn't the game's focus loss")
    held = game.time()
    time.sleep(0.5)
    check(game.time() == held, "game time went on while the page was hidden")
    set_hidden(game.page, False)
    game.wait_game_time(held + 0.3)
    game.page.screenshot(shots("paused"))
    game.page.key("Enter", "Enter", 13)
    game.wait_event("pause", op="play", timeout=10)


def play_first_launch(game, url, shots):
    t0 = time.monotonic()
    game.open(url + "?trace&seed=1&snapshot=6")
    first_frame = game.page.evaluate("Module.firstFrameAt")
    game.wait_game_time(1.5)
    game.page.screenshot(shots("logo"))
    # The warning comes up after the logo; it goes on at a tap.
    game.wait_game_time(11)
    game.page.screenshot(shots("warning"))
    game.tap_until(*WARNING_TAP, "scene", name="opening", action="load")
    check(game.events("input", target="Warning"), "the warning's tap hit something else")
    game.wait_game_time(game.time() + 1.5)
    game.page.screenshot(shots("intro"))
    game.tap_until(*SKIP_BUTTON, "scene", name="game", action="load")
    game.wait_game_time(game.time() + 2.5)
    game.page.screenshot(shots("tutorial"))
    game.tap_until(*TUTORIAL_OK, "state", value=13)
    check(game.events("input", target="ButtonGo"), "the tutorial's OK wasn't what the tap pressed")
    game.wait_game_time(game.time() + 1)
    game.page.screenshot(shots("countdown"))
    game.wait_event("state", value=2, timeout=10)
    game.wait_game_time(game.time() + 2)
    game.page.screenshot(shots("ride"))
    away_and_back(game, shots)
    ride(game, shots)
    game.wait_game_time(game.time() + 1.5)
    game.page.screenshot(shots("clear"))
    gifts = game.events("gift")
    check(gifts and gifts[-1]["giftc"] >= 3, f"cleared with too few gifts: {gifts[-1:]}")
    share_from_clear(game)
    return first_frame, time.monotonic() - t0


def share_from_clear(game):
    """The clear panel's share button hands the page a PNG of the screen,
    for the Web Share sheet or, where the browser has none, a download."""
    game.page.evaluate(
        "Module.onShare = (d) => d.files[0].arrayBuffer().then(b => { Module.shared = {"
        " name: d.files[0].name, type: d.files[0].type, title: d.title, text: d.text,"
        " magic: Array.from(new Uint8Array(b, 0, 8)), size: b.byteLength}; }), true")
    deadline = time.monotonic() + 15
    while not game.page.evaluate("!!Module.shared"):
        check(time.monotonic() < deadline, f"the share button gave the page nothing to share; "
                                           f"last input: {game.events('input')[-2:]}")
        game.page.touch(*SHARE_BUTTON)
        time.sleep(0.6)
        game.trace()
    shared = game.page.evaluate("Module.shared")
    check(shared["magic"] == [137, 80, 78, 71, 13, 10, 26, 10], f"the shared file isn't a PNG: {shared}")
    check(shared["name"].endswith(".png") and shared["size"] > 10000, f"a poor picture: {shared}")
    check(shared["title"] == "Frostline", f"the share's subject: {shared}")


def stored(settings_text, key):
    for line in (settings_text or "").splitlines():
        parts = line.replace("=", " ").split()
        if len(parts) >= 2 and parts[0] == key:
            return parts[1]
    return None


def saves_after_reload(game, url):
    game.page.wait_for("Module.savesSettled().then(() => true)")
    before = game.settings()
    check(stored(before, "stageadd") == "2", f"the clear didn't store stage 2:\n{before}")
    game.open(url + "?trace&seed=2")
    after = game.settings()
    check(after == before, f"the reload read other saves:\n{after}\nnot\n{before}")
    # Not the first launch any more: no warning, no intro.
    game.wait_game_time(14)
    game.trace()
    check(not game.events("scene", name="opening"), "the intro came again after a reload")


def saves_after_kill(browser_exe, profile, url, shots):
    """Kills the browser while the game's write goes to storage; the saves
    read back whole (the old ones or the new ones) and the game starts."""
    browser = cdp.Browser(browser_exe, profile=profile)
    page = browser.open_page()
    game = Game(page)
    game.open(url + "?trace&seed=3")
    before = game.settings()
    # Sound off and on again, from the splash's button: each press stores.
    killed_in_flight = False
    for _ in range(40):
        page.touch(115, 787)
        for _ in range(200):
            if page.evaluate("Module.persistRunning()"):
                killed_in_flight = True
                break
        if killed_in_flight:
            break
    browser.kill()
    check(killed_in_flight, "no write to storage was seen in flight to kill")
    browser = cdp.Browser(browser_exe, profile=profile)
    try:
        page = browser.open_page()
        game = Game(page)
        game.open(url + "?trace&seed=4")
        after = game.settings()
        check(after is not None and stored(after, "stageadd") == "2",
              f"after the kill the saves lost the cleared stage:\n{after}")
        files = page.evaluate("Module.FS.readdir('/data')")
        check(not any(f.endswith(".corrupt") or "damaged" in f for f in files),
              f"the saves were set aside as damaged: {files}")
        page.screenshot(shots("after-kill"))
        return before, after
    finally:
        browser.close()


def offline(browser_exe, profile, url, server, shots):
    browser = cdp.Browser(browser_exe, profile=profile)
    try:
        page = browser.open_page()
        game = Game(page)
        game.open(url)
        page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 30)
        # The worker caches while it installs: wait for every file.
        page.wait_for("caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
                      ".then(all => all.some(list => list.length >= 9))", 30)
        server.stop()
        game.open(url + "?trace&seed=5")
        game.wait_game_time(2)
        page.screenshot(shots("offline"))
    finally:
        browser.close()


def replays(page, url, golden):
    page.navigate(url + "?tool")
    page.wait_for("typeof Module !== 'undefined' && Module.calledRun && typeof Module._web_run === 'function'")
    names = [line.split()[0] for line in open(os.path.join(golden, "goldens.txt"))
             if line.strip() and not line.startswith("#")]
    check(names, "no golden recordings listed")
    for name in names:
        rec = base64.b64encode(open(os.path.join(golden, name + ".rec"), "rb").read()).decode()
        page.evaluate(f"Module.FS.writeFile('/tmp/{name}.rec', "
                      f"Uint8Array.from(atob('{rec}'), c => c.charCodeAt(0))), true")
        status = page.evaluate(
            "Module.ccall('web_run', 'number', ['string'], "
            f"['--replay\\n/tmp/{name}.rec\\n--content\\n/content\\n--trace\\n/tmp/{name}.jsonl'])", 300)
        check(status == 0, f"{name}: the replay ended with status {status}")
        got = page.evaluate(f"Module.FS.readFile('/tmp/{name}.jsonl', {{encoding: 'utf8'}})").splitlines()
        want = open(os.path.join(golden, name + ".jsonl")).read().splitlines()
        for i, (g, w) in enumerate(zip(got, want)):
            check(g == w, f"{name}: line {i + 1} differs from the native trace:\n  native  {w}\n  browser {g}")
        check(len(got) == len(want), f"{name}: {len(got)} lines in the browser, {len(want)} native")
        print(f"browser test: {name}: {len(got)} lines, the same as the native trace")


def frame_cost(page, url, width, height, frames=120):
    """The mean cost of a frame on the ride at a canvas of WIDTHxHEIGHT
    device pixels (one thread): step, draw and present."""
    page.desktop(width, height, 1)
    game = Game(page)
    game.open(url + "?trace&seed=1&scene=game", phone=False)
    # The tutorial's OK by its key, then the countdown: on the slope.
    deadline = time.monotonic() + 20
    while not game.events("state", value=13):
        check(time.monotonic() < deadline, "Enter never pressed the tutorial's OK")
        page.key("Enter", "Enter", 13)
        time.sleep(0.5)
        game.trace()
    game.wait_event("state", value=2, timeout=15)
    game.wait_game_time(game.time() + 3)
    page.evaluate(
        "new Promise(resolve => { const all = []; const grab = () => { const s = Module.frameStats;"
        " all.push([s.step, s.draw, s.present]); if (all.length < %d) requestAnimationFrame(grab);"
        " else { Module.costs = all; resolve(true); } }; requestAnimationFrame(grab); })" % frames, 120)
    costs = page.evaluate("Module.costs")
    size = page.evaluate("[Module.frameStats.width, Module.frameStats.height]")
    n = len(costs)
    mean = [sum(c[i] for c in costs) / n for i in range(3)]
    return size, mean, game


def figures(web, first_frame_ms, cost_small, cost_large):
    def gz(name):
        return len(gzip.compress(open(os.path.join(web, name), "rb").read(), 9))
    sizes = {n: gz(n) for n in ("frostline.wasm", "frostline.data", "frostline.js", "index.html", "page.js")}
    total = sum(sizes.values())
    lines = [f"download, gzip -9: {total / 1e6:.2f} MB ("
             + ", ".join(f"{n} {v / 1e3:.0f} kB" for n, v in sizes.items()) + ")",
             f"first frame: {first_frame_ms:.0f} ms after the page began loading (local server)"]
    for (size, mean) in (cost_small, cost_large):
        lines.append(f"frame at {size[0]}x{size[1]} on the ride: step {mean[0]:.2f} ms, "
                     f"draw {mean[1]:.2f} ms, present {mean[2]:.2f} ms")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    exe = cdp.find_chromium()
    if not exe:
        print("browser test SKIPPED: no Chromium (scripts/web.sh --test-tools installs it as root)")
        return SKIP
    check(os.path.exists(os.path.join(args.web, "frostline.wasm")), f"no build in {args.web}")
    os.makedirs(args.out, exist_ok=True)
    shots = lambda name: os.path.join(args.out, f"phone-{name}.png")  # noqa: E731
    profile = tempfile.mkdtemp(prefix="frostline-profile-")
    server = Server(args.web)
    try:
        browser = cdp.Browser(exe, profile=profile)
        try:
            page = browser.open_page()
            game = Game(page)
            first_frame, took = play_first_launch(game, server.url, shots)
            print(f"browser test: first launch to a cleared stage 1 in {took:.0f} s")
            saves_after_reload(game, server.url)
            print("browser test: the saves survived a reload")
        finally:
            browser.close()
        saves_after_kill(exe, profile, server.url, shots)
        print("browser test: the saves survived the browser killed mid-write")
        browser = cdp.Browser(exe)
        try:
            page = browser.open_page()
            replays(page, server.url, args.golden)
            small = frame_cost(page, server.url, 540, 960)[:2]
            large = frame_cost(page, server.url, 1080, 1920)[:2]
            page.screenshot(os.path.join(args.out, "ride-1080x1920.png"))
            page.desktop(1280, 800, 1)
            page.navigate(server.url + "?seed=1")
            page.wait_for("typeof Module !== 'undefined' && Module.started && Module.frameStats")
            time.sleep(1)
            page.screenshot(os.path.join(args.out, "desktop-1280x800.png"))
        finally:
            browser.close()
        for line in figures(args.web, first_frame, small, large):
            print("browser test: figure: " + line)
        offline(exe, profile, server.url, server, shots)
        print("browser test: the page started offline from its service worker")
    except Failure as f:
        print(f"browser test FAILED: {f}")
        return 1
    finally:
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"browser test passed; screenshots in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

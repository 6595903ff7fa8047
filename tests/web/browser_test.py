#!/usr/bin/python3
"""The browser build in headless Chromium, with touch emulation and WebGL 2 on the software
rasteriser: the autopilot drives route 0 from the splash through the garage and the map, the
report line says the route was completed and paid into the wallet, a picture of the route is
not one flat colour, the wallet is still there after a reload, a tap by touch events reaches
the menu's PLAY button, the back gesture is the game's Escape, the remote configuration
comes through the page's fetch, a refused IndexedDB copy shows the save notice, the canvas
follows the page's shape, and after one visit the game starts with its server gone.

    /usr/bin/python3 tests/web/browser_test.py [build/web] [--shots DIR]

Prints one line per check and closes with "N passed, N failed"; exits 1 when any failed.
Uses Debian's chromium and python3-websocket (scripts/web-deps.sh installs both)."""

import argparse
import json
import os
import struct
import sys
import time
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server  # noqa: E402

WIDTH, HEIGHT = 1280, 720
# From the splash: PLAY, the garage's Next, route 0's pin on the map, START; then the autopilot.
ROUTE_SCRIPT = """scene Garage
click PlayBtn
click GaragePanel/Next
click Pin0
click StartBtn
scene GamePlay
"""
# The menu's PLAY button in a 1280x720 page (the menu's layout is anchored to its top left).
PLAY_AT = (226, 202)
# What the service worker keeps (by file name; "" is the page's own address).
OFFLINE_FILES = ["", "index.html", "coachway-page.js", "coachway.js", "coachway.wasm", "coachway.data",
                 "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"]
# Bus 1 bought in the garage; the shot marks the moment after the purchase for the test, and
# the wait keeps the game running until the tab is closed.
PURCHASE_SCRIPT = """scene Garage
click PlayBtn
click NextBus
expect BusName COASTAL LINER
click BuySelect
click PurchaseConfirm
expect CashText 15000
shot /tmp/bought.png
wait 600
"""
ROUTE_TIMEOUT = 900  # wall seconds: the route takes about five minutes in real time


def query(**options):
    """The page's address for these game options (a value of True is a bare switch)."""
    pairs = [("no-sw", "")]  # the offline copy would only slow a test that reloads
    for key, value in options.items():
        pairs.append((key.replace("_", "-"), "" if value is True else str(value)))
    return "?" + urllib.parse.urlencode(pairs)


def png_colours(path, limit=64):
    """How many distinct colours the PNG holds (counting stops at `limit`)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour_type in (2, 6), "unexpected PNG format"
            bpp = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    colours = set()
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                cur[i] = (cur[i] + a) & 255
            elif f == 2:
                cur[i] = (cur[i] + b) & 255
            elif f == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % 8 == 0:
            for x in range(0, width, 8):
                colours.add(bytes(cur[x * bpp:x * bpp + 3]))
                if len(colours) >= limit:
                    return len(colours)
        prev = cur
    return len(colours)


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"ok: {what}")
        else:
            self.failed += 1
            print(f"FAILED: {what}{': ' + detail if detail else ''}")
        sys.stdout.flush()
        return ok


def report_of(line):
    return json.loads(line[len("COACHWAY-REPORT "):]) if line else None


def stored_wallet(page, server):
    """The wallet as the kept data holds it, read by a run of its own (--get)."""
    page.navigate(server.url(query(get="PlayerLocalMoney")))
    line = page.wait_console(lambda t: t.strip().isdigit(), 60)
    return int(line) if line else None


def wait_store_kept(page, timeout=30):
    """Until the page has copied the data folder to IndexedDB after the run's last commit."""
    end = time.time() + timeout
    while time.time() < end:
        state = page.evaluate("[coachway.exitCode, coachway.storeSyncing, coachway.storeSyncs, coachway.storeAgain]")
        if state and state[0] is not None and not state[1] and not state[3] and state[2] > 0:
            return True
        page.pump(0.25)
    return False


def manifest_icons(page):
    """The manifest's PNG icons as the page links them: their declared sizes -> the pixel size
    the file at that address holds (None when it does not load or is not a PNG)."""
    manifest_url = page.evaluate("document.querySelector('link[rel=manifest]').href")
    parsed = page.call("Page.getAppManifest")
    if parsed.get("errors"):
        return {"errors": parsed["errors"]}
    icons = {}
    for icon in json.loads(parsed.get("data") or "{}").get("icons", []):
        if icon.get("type") != "image/png":
            continue
        try:
            with urllib.request.urlopen(urllib.parse.urljoin(manifest_url, icon["src"])) as r:
                data = r.read()
        except OSError:
            data = b""
        ok = data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
        icons[icon.get("sizes")] = struct.unpack(">II", data[16:24]) if ok else None
    return icons


def emulate_phone(page, width=WIDTH, height=HEIGHT, ratio=1):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def tap(page, x, y):
    for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
        page.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        page.pump(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "../../build/web"))
    parser.add_argument("--shots", default=None, help="keep the screenshots in this folder")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if not os.path.exists(os.path.join(build, "coachway.wasm")):
        raise SystemExit(f"no browser build in {build} (cmake --build --preset web)")
    shots = args.shots or os.path.join(build, "test-shots")
    os.makedirs(shots, exist_ok=True)

    checks = Checks()
    started = time.time()
    # The remote configuration as a server publishes it, one version above the game's.
    config = {"AndroidShowAd": False, "AndroidVersion": "99.0.0"}
    server = Server(build, {"/test-config/production.json": json.dumps(config).encode()})
    browser = Browser(WIDTH, HEIGHT)
    page = browser.page()
    port = server.port
    try:
        emulate_phone(page)

        # A fresh profile: the wallet as the game starts it.
        before = stored_wallet(page, server)
        checks.check(before is not None, "a run reads the kept wallet", f"console: {page.console[-5:]}")

        # The route, as a player would reach it, then driven by the autopilot.
        page.navigate(server.url(query(autopilot=True, seed=11, script=ROUTE_SCRIPT)))
        shot = os.path.join(shots, "route.png")
        shot_taken = False
        line = None
        end = time.time() + ROUTE_TIMEOUT
        while time.time() < end and line is None:
            line = page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 2)
            if not shot_taken and line is None:
                state = page.evaluate("[coachway.scene, performance.now() - (coachway.sceneMs || 0)]")
                if state and state[0] == "GamePlay" and state[1] > 20000:
                    page.screenshot(shot)
                    shot_taken = True
        report = report_of(line)
        errors = [t for _, t in page.console if "EXCEPTION" in t or "Aborted" in t]
        if not checks.check(report is not None, "the route's run ends with a report line",
                            f"last console lines: {[t[:200] for _, t in page.console[-8:]]}"):
            return finish(checks, started)
        timing = page.evaluate("[coachway.firstFrameMs, coachway.menuMs]")
        checks.check(not errors, "the page threw nothing", "; ".join(errors[:3]))
        checks.check(report["exitCode"] == 0, "the run exits as a success", f"exit code {report['exitCode']}")
        checks.check(report["routeCompleted"] is True and report["mapId"] == 0, "route 0 is completed",
                     f"routeCompleted {report['routeCompleted']}, mapId {report['mapId']}")
        checks.check(report["routeCash"] > 0 and before is not None and report["wallet"] == before + report["routeCash"],
                     "the wallet grew by the route's pay",
                     f"before {before}, route cash {report['routeCash']}, after {report['wallet']}")
        checks.check(shot_taken and png_colours(shot) >= 16, "a picture of the route is not one flat colour",
                     "no picture taken" if not shot_taken else f"{png_colours(shot)} colours")
        kept = wait_store_kept(page)
        checks.check(kept, "the data folder is copied to IndexedDB after the run")

        # A reload: the wallet is read back from IndexedDB.
        after = stored_wallet(page, server)
        checks.check(after == report["wallet"], "the wallet survives a reload", f"read back {after}, report {report['wallet']}")

        # Touch events reach the widgets: a tap on PLAY opens the garage panel, where the script
        # sees the first bus's name (it gives up, failing the run, after 10 s without it).
        page.navigate(server.url(query(script="scene Garage\nexpect BusName CITY HOPPER\n")))
        menu_end = time.time() + 60
        while time.time() < menu_end and not page.evaluate("coachway.menu || ''"):
            page.pump(0.2)
        page.pump(0.5)
        page.screenshot(os.path.join(shots, "menu.png"))
        tap(page, *PLAY_AT)
        line = page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 30)
        tapped = report_of(line)
        checks.check(tapped is not None and tapped["exitCode"] == 0, "a tap by touch events presses PLAY",
                     f"console: {[t[:200] for _, t in page.console[-5:]]}")

        # The phone's back gesture is the game's Escape: on the menu it asks to leave.
        page.navigate(server.url(query(script="scene Garage\nexpect ExitTitle LEAVE THE GAME?\n")))
        menu_end = time.time() + 60
        while time.time() < menu_end and not page.evaluate("coachway.menu || ''"):
            page.pump(0.2)
        page.pump(0.5)
        page.evaluate("history.back()")
        backed = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 30))
        checks.check(backed is not None and backed["exitCode"] == 0, "the back gesture is the game's Escape",
                     f"console: {[t[:200] for _, t in page.console[-4:]]}")

        # A purchase, then the tab closed a second later (not a reload): a new tab of the same
        # profile finds the bus bought and paid for.
        page.navigate(server.url(query(set="PlayerLocalMoney=20000", script=PURCHASE_SCRIPT)))
        bought_end = time.time() + 90
        bought = False
        while time.time() < bought_end and not bought:
            bought = page.evaluate("typeof FS !== 'undefined' && FS.analyzePath('/tmp/bought.png').exists")
            page.pump(0.05)
        page.pump(1.0)
        page.close_tab()
        page = browser.new_page()
        emulate_phone(page)
        page.navigate(server.url(query(get="PlayerLocalMoney") + "&get=PlayerSelectedCar"))
        page.wait_console(lambda t: t.strip().isdigit(), 60)
        page.pump(0.5)
        values = [t.strip() for _, t in page.console if t.strip().isdigit()]
        checks.check(bought and values == ["15000", "1"],
                     "a purchase is kept when the tab is closed a second later",
                     f"bought {bought}, wallet and bus read back {values}")

        # The remote configuration through the browser's fetch.
        page.navigate(server.url(query(frames=240, remote_config=server.url("test-config"))))
        fetched = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60))
        rc = fetched["remoteConfig"] if fetched else None
        checks.check(rc == {"source": "network", "showAd": False, "version": "99.0.0"},
                     "the remote configuration comes through the browser's fetch", f"report: {rc}")

        # A browser that refuses the lasting copy (full storage, private browsing): the game
        # says "Progress can't be saved" as it does when its file is refused.
        breaker = page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBObjectStore.prototype.put = function () {"
            " throw new DOMException('storage is full', 'QuotaExceededError'); };"))["identifier"]
        page.navigate(server.url(query(set="MapId=2", script=(
            "scene Garage\nexpect SaveNoticeText Progress can't be saved: the browser refused to keep it\n"))))
        refused = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60))
        page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=breaker)
        checks.check(refused is not None and refused["exitCode"] == 0,
                     "a refused copy to IndexedDB shows the save notice",
                     f"console: {[t[:200] for _, t in page.console[-4:]]}")

        # The canvas follows the page at 20:9 and 4:3 (the drawing buffer at the page's size
        # times its pixel ratio), and a phone held upright is asked to turn.
        for w, h, ratio in ((1600, 720, 1), (960, 720, 2)):
            page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=ratio, mobile=True)
            page.navigate(server.url(query(frames=90)))
            shaped = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60))
            size = page.evaluate("[Module.canvas.width, Module.canvas.height]")
            shot = page.screenshot(os.path.join(shots, f"menu-{w}x{h}.png"))
            checks.check(shaped is not None and size == [w * ratio, h * ratio] and png_colours(shot) >= 16,
                         f"the canvas fills a {w}x{h} page at pixel ratio {ratio}", f"canvas {size}")
        page.call("Emulation.setDeviceMetricsOverride", width=720, height=1280, deviceScaleFactor=1, mobile=True)
        page.pump(0.5)
        card = page.evaluate("getComputedStyle(document.getElementById('turn')).display")
        checks.check(card == "flex", "a phone held upright is asked to turn", f"the card's display is {card}")
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=True)

        # Installable: the page's manifest names home-screen icons of 192 and 512 px, as PNGs.
        page.navigate(server.url("?frames=30&no-sw"))
        page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60)
        icons = manifest_icons(page)
        unfit = page.call("Page.getInstallabilityErrors").get("installabilityErrors")
        checks.check(icons.get("192x192") == (192, 192) and icons.get("512x512") == (512, 512) and not unfit,
                     "the page is installable, with PNG icons of 192 and 512 px",
                     f"icons {icons}, installability errors {unfit}")

        # Offline: after a visit with the service worker, the game starts with the server gone.
        page.navigate(server.url("?frames=120"))
        online = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60))
        cached = 0
        cache_end = time.time() + 60
        while time.time() < cache_end and cached < len(OFFLINE_FILES):
            cached = page.evaluate(
                "navigator.serviceWorker.ready.then(() => caches.keys()).then(names => Promise.all("
                "names.map(n => caches.open(n).then(c => c.keys())))).then(lists => new Set(lists.flat()"
                ".map(r => new URL(r.url).pathname.split('/').pop())).size)") or 0
            page.pump(0.5)
        server.close()
        server = None
        page.navigate(f"http://127.0.0.1:{port}/?frames=120")
        offline = report_of(page.wait_console(lambda t: t.startswith("COACHWAY-REPORT"), 60))
        checks.check(online is not None and offline is not None and offline["exitCode"] == 0,
                     "after one visit the game starts without its server",
                     f"{cached} files kept; console: {[t[:160] for _, t in page.console[-4:]]}")

        print("figures: " + json.dumps({
            "pageToFirstFrameMs": round(timing[0]) if timing and timing[0] else None,
            "pageToMenuMs": round(timing[1]) if timing and timing[1] else None,
            # Frames drawn over the wall time, and the rate the frames' own work would allow.
            "routeFramesPerWallSecond": round(report["frames"] / max(report["wallSeconds"], 1e-3), 1),
            "routeFramesPerSecondOfWork": round(report["frameTimes"].get("framesPerSecond", 0), 1),
            "worstFrame": report["worstFrame"],
            # The first frame builds the splash at once; every later one should stay in 50 ms.
            "worstFrameAfterFirst": report["worstLaterFrame"],
            "framesOver50Ms": report["slowFrames"],
            "loadWorstFrameMs": report["launch"]["loadWorstFrameMs"],
            "worstFrameMsAfterFirstSecond": report["worstFrameMs"],
            "routeWallSeconds": round(report["wallSeconds"], 1),
            "testSeconds": round(time.time() - started, 1)}))
    finally:
        page.close()
        browser.close()
        if server:
            server.close()
    return finish(checks, started)


def finish(checks, started):
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())

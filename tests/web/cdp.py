"""A small client of Chromium's DevTools protocol, and the pieces a page test needs around it:
a static server for build/web and a headless Chromium with WebGL on its software rasteriser."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian's python3-websocket


class Server:
    """Serves a folder on 127.0.0.1 on a free port, as a plain static host would."""

    def __init__(self, folder, extra=None):
        """`extra`: address path -> bytes, served beside the folder's files."""
        handler = functools.partial(_QuietHandler, directory=folder, extra=extra or {})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, extra=None, **kwargs):
        self.extra = extra or {}
        super().__init__(*args, **kwargs)

    def do_GET(self):
        body = self.extra.get(self.path.split("?")[0])
        if body is None:
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("no chromium on PATH (set CHROMIUM to its path)")


class Browser:
    """A headless Chromium of its own (a fresh profile, no network but loopback)."""

    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="coachway-chromium-")
        args = [find_chromium(), "--headless=new", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                f"--window-size={width},{height}",
                # WebGL 2 without a GPU: ANGLE over SwiftShader, the software rasteriser.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium will not start as root otherwise
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        self.port = int(open(port_file).read().split()[0])

    def page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as r:
            targets = json.load(r)
        target = next(t for t in targets if t["type"] == "page")
        return Page(target["webSocketDebuggerUrl"])

    def new_page(self):
        """A new tab of the same profile (its storage and service workers shared)."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request) as r:
            target = json.load(r)
        return Page(target["webSocketDebuggerUrl"])

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: commands by name, and the console's lines as they come."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=5, suppress_origin=True)
        self.next_id = 0
        self.console = []   # (seconds since the page was loaded, text)
        self.loaded_at = time.time()
        for domain in ("Runtime", "Page", "Log"):
            self.call(domain + ".enable")

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = self._receive(timeout=60)
            if msg is None:
                raise TimeoutError(method)
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def _receive(self, timeout):
        self.ws.settimeout(timeout)
        try:
            msg = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if msg.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.append((time.time() - self.loaded_at, text))
        elif msg.get("method") == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            text = d.get("exception", {}).get("description") or d.get("text", "")
            self.console.append((time.time() - self.loaded_at, "EXCEPTION " + text))
        return msg

    def navigate(self, url):
        self.console = []
        self.loaded_at = time.time()
        self.call("Page.navigate", url=url)

    def pump(self, seconds):
        """Reads events for up to `seconds`."""
        end = time.time() + seconds
        while time.time() < end:
            self._receive(timeout=max(0.01, end - time.time()))

    def wait_console(self, predicate, timeout):
        """The first console line (since the page loaded) that `predicate` accepts, or None."""
        seen = 0
        end = time.time() + timeout
        while True:
            for _, text in self.console[seen:]:
                if predicate(text):
                    return text
            seen = len(self.console)
            if time.time() >= end:
                return None
            self._receive(timeout=min(1.0, max(0.01, end - time.time())))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close_tab(self):
        """Closes the tab as the player would (Page.close), then the connection to it."""
        try:
            self.call("Page.close")
        except (RuntimeError, TimeoutError, websocket.WebSocketException):
            pass  # the tab may go before it answers
        self.close()

    def close(self):
        self.ws.close()

"""A headless Chromium driven over its DevTools protocol (Debian's chromium and python3-websocket),
emulating a phone: viewport, device pixel ratio and touch. For the browser tests and the page's
measurements; it downloads nothing and starts no browser of its own."""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import websocket


def find_chromium():
    for name in (os.environ.get("LANEFIRE_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (scripts/setup --web installs Debian's)")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One page in one headless Chromium. Console lines and uncaught exceptions are collected."""

    def __init__(self, width=390, height=844, scale=3):
        self.profile = tempfile.mkdtemp(prefix="lanefire-chromium-")
        self.port = free_port()
        args = [find_chromium(), "--headless=new", f"--remote-debugging-port={self.port}",
                f"--user-data-dir={self.profile}", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--mute-audio",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=user-gesture-required", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ws = websocket.create_connection(self._page_socket(), timeout=60)
        self.next_id = 0
        self.console = []      # text of every console call, in order
        self.exceptions = []   # uncaught exceptions
        self.log = []          # the browser's own messages (WebGL warnings, failed loads), as "level: text"
        for method in ("Runtime.enable", "Page.enable", "Log.enable"):
            self.call(method)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        # A headless page never has the focus, and the game pauses when its window loses it.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def _page_socket(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json") as r:
                    for target in json.load(r):
                        if target.get("type") == "page":
                            return target["webSocketDebuggerUrl"]
            except OSError:
                pass
            time.sleep(0.1)
        raise RuntimeError("chromium's DevTools did not answer")

    def _handle(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]))
        elif method == "Log.entryAdded":
            entry = message["params"]["entry"]
            self.log.append(f"{entry.get('level')}: {entry.get('text')}")
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text", "")))

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._handle(message)

    def pump(self, seconds):
        """Hears console lines for `seconds`."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._handle(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def wait_for(self, predicate, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if predicate():
                return
            self.pump(0.1)
        raise AssertionError(f"timed out after {seconds} s waiting for {what}")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=False)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.15)
        self.touch("touchEnd", x, y)

    def drag(self, x0, y, x1, steps=10, seconds=0.6):
        self.touch("touchStart", x0, y)
        for i in range(1, steps + 1):
            self.pump(seconds / steps)
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y)
        self.touch("touchEnd", x1, y)

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.screenshot_png())

    def close(self):
        try:
            self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)

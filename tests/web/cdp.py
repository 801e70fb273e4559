"""A small driver for headless Chromium over the DevTools protocol, on a pipe (no sockets, no
packages beyond the standard library), and a PNG reader for its screenshots."""
import base64
import fcntl
import json
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


class BrowserError(Exception):
    pass


class Chromium:
    """One headless Chromium with one page. Commands are sent to the page's session; console lines
    and uncaught exceptions of the page are kept in `console` and `exceptions`."""

    def __init__(self, width=1280, height=720, binary="chromium"):
        self.profile = tempfile.mkdtemp(prefix="laneway-chromium-")
        # Chromium reads commands on fd 3 and writes answers on fd 4. The pipe ends are first moved
        # above 10 so that placing them at 3 and 4 in the child cannot clobber one another.
        ends = []
        for fd in os.pipe() + os.pipe():
            ends.append(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10))
            os.close(fd)
        cmd_read, self._cmd_write, self._answer_read, answer_write = ends
        args = [binary, "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-pipe", f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions", "about:blank"]
        self.proc = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: (os.dup2(cmd_read, 3), os.dup2(answer_write, 4)))
        os.close(cmd_read)
        os.close(answer_write)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self.console = []
        self.exceptions = []
        self.session = None
        targets = self.call("Target.getTargets", browser=True)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 browser=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")

    def open_page(self, url):
        """Opens another tab on `url` and returns its session; `use(session)` switches to it."""
        target = self.call("Target.createTarget", {"url": url}, browser=True)["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                            browser=True)["sessionId"]
        return session, target

    def use(self, session):
        self.session = session
        self.call("Runtime.enable")

    def close_page(self, target):
        self.call("Target.closeTarget", {"targetId": target}, browser=True)

    def close(self):
        try:
            self.call("Browser.close", browser=True, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._cmd_write)
        os.close(self._answer_read)
        shutil.rmtree(self.profile, ignore_errors=True)

    # --- protocol

    def call(self, method, params=None, browser=False, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if not browser and self.session:
            message["sessionId"] = self.session
        os.write(self._cmd_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline - time.monotonic())
            if reply is None:
                raise BrowserError(f"{method}: no answer in {timeout} s")
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise BrowserError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self._event(reply)

    def _read(self, timeout):
        while b"\0" not in self._buffer:
            if timeout <= 0:
                return None
            ready, _, _ = select.select([self._answer_read], [], [], timeout)
            if not ready:
                return None
            chunk = os.read(self._answer_read, 1 << 20)
            if not chunk:
                raise BrowserError("Chromium closed the pipe (crashed?)")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(line)

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))

    def pump(self, seconds):
        """Lets the page run for a while, collecting its events."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            reply = self._read(left)
            if reply is not None:
                self._event(reply)

    # --- page

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(0.2)
        raise BrowserError(f"timed out after {timeout} s waiting for {what}")

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})

    def tap(self, x, y):
        self.touch("touchStart", [(1, (x, y))])
        self.pump(0.1)
        self.touch("touchEnd", [])

    def swipe(self, x, y, dx, dy, steps=5):
        self.touch("touchStart", [(1, (x, y))])
        for i in range(1, steps + 1):
            self.pump(0.02)
            self.touch("touchMove", [(1, (x + dx * i / steps, y + dy * i / steps))])
        self.pump(0.02)
        self.touch("touchEnd", [])


class Image:
    """An 8-bit RGB or RGBA PNG as rows of pixels (what Chromium's screenshots are)."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        pos, idat = 8, b""
        while pos < len(png):
            length, kind = struct.unpack(">I4s", png[pos:pos + 8])
            body = png[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or color not in (2, 6) or interlace:
                    raise ValueError("only 8-bit RGB/RGBA non-interlaced PNGs are read")
                self.channels = 3 if color == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        raw = zlib.decompress(idat)
        stride = self.width * self.channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
            row = self._unfilter(line[0], bytearray(line[1:]), previous)
            rows.append(row)
            previous = row
        self.rows = rows

    def _unfilter(self, kind, row, prev):
        n = self.channels
        for i in range(len(row)):
            a = row[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        return row

    def pixel(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def region_colours(self, x0, y0, x1, y1, step=4):
        """The distinct colours (quantised to 16 levels) in a box, sampled every `step` pixels."""
        seen = set()
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                r, g, b = self.pixel(x, y)
                seen.add((r >> 4, g >> 4, b >> 4))
        return seen

    def difference(self, other, step=4):
        """Mean absolute difference per channel (0..255) over a grid of samples."""
        total, count = 0, 0
        for y in range(0, min(self.height, other.height), step):
            for x in range(0, min(self.width, other.width), step):
                total += sum(abs(p - q) for p, q in zip(self.pixel(x, y), other.pixel(x, y)))
                count += 3
        return total / max(1, count)

"""The game's page in headless Chromium, with the harness's API: the page is the screen, the
form's window and the error report are the page's own elements, and input comes as Chromium's
real input events (through chromedriver, Debian's chromium-driver and python3-selenium).

    with WebDisplay() as display:
        game = Game.start(display)   # the site, served on 127.0.0.1, opened in a fresh page

The site is the web preset's (build/web/site). A page has no window manager: its windows are
not X windows, no key closes them (close() clicks the close box), and what a desktop reads
from window properties (state, icon, icon name) a page says in its markup and manifest
instead, which web_identity() reads.

    with WebPhoneDisplay() as display:   # the same site on a phone's page, touched

A phone's page (WebPhoneDisplay) is 390 x 844 at 3 screen pixels to each, upright, with touch
input through the DevTools protocol; the window opens filling it, scaled down, so the
display's scale is a fraction. Its screen is the screenshot's, in the phone's own pixels.
"""

from __future__ import annotations

import contextlib
import functools
import json
import socketserver
import struct
import sys
import time
import zlib
from pathlib import Path
from typing import Callable, Iterator, Optional

from harness import DEFAULT_TIMEOUT, App, Display, Frame, Rect, Window, wait_until

# Chromium and the local server, as the web build's other scripts start them.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "backends" / "web"))
from chromium import SiteHandler, serve, start_chromium  # noqa: E402

WEB_BUILD = Path(__file__).resolve().parents[2] / "build" / "web"
SITE = WEB_BUILD / "site"
# The label's reference program (e2e_label_reference) of the same build, served beside the site
# under REFERENCE, on a page like the site's that hands it the caption as its argument.
REFERENCE_BUILD = WEB_BUILD / "tests" / "e2e"
REFERENCE = "/reference/"
REFERENCE_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="application-name" content="aimclick">
<meta name="viewport" content="width=device-width, initial-scale=1">
<base href="../"><link rel="stylesheet" href="aimclick.css"></head>
<body><main id="desktop"></main>
<script>var Module = {arguments: [new URLSearchParams(location.search).get("caption")]};</script>
<script src="reference/e2e_label_reference.js"></script></body></html>
"""


class QuietSite(SiteHandler):
    """The site, and under REFERENCE the label's reference program."""

    def translate_path(self, path: str) -> str:
        if path.startswith(REFERENCE):
            return str(REFERENCE_BUILD / Path(path.split("?")[0]).name)
        return super().translate_path(path)

    def do_GET(self) -> None:
        if self.path.split("?")[0] == REFERENCE + "index.html":
            self.send_page(REFERENCE_PAGE)
            return
        super().do_GET()


# xdotool's key names as the page's keys (selenium's codes).
SPECIAL_KEYS = {
    "Tab": "\ue004", "Return": "\ue007", "space": " ", "Escape": "\ue00c", "End": "\ue010",
    "Home": "\ue011", "Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015",
    "BackSpace": "\ue003", "Delete": "\ue017",
}
MODIFIERS = {"shift": "\ue008", "ctrl": "\ue009", "alt": "\ue00a"}
# The same keys for Chromium's input events, held down: key, code, Windows key code.
HELD_KEYS = {"Left": ("ArrowLeft", "ArrowLeft", 37), "space": (" ", "Space", 32),
             "Return": ("Enter", "Enter", 13)}
# A keyboard's repeat: the first after 500 ms, then 30 a second.
REPEAT_DELAY, REPEAT_EVERY = 0.5, 1 / 30

# Finds the page's windows: the forms' windows and the open report, oldest first, each with a
# number of its own.
WINDOWS_SCRIPT = """
const found = [...document.querySelectorAll('.tk-window:not([hidden]):not([inert]), dialog.tk-report[open]')];
for (const window of found) {
  if (!window.dataset.e2e) window.dataset.e2e = String(document.e2eNumber = (document.e2eNumber || 0) + 1);
}
return found.map((window) => Number(window.dataset.e2e));
"""


def png_frame(data: bytes) -> Frame:
    """The pixels of an 8-bit RGB or RGBA PNG image without interlacing, as Chromium writes."""
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unexpected PNG: depth {depth}, colour type {colour}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = previous[i], previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
        pixels = bytes(rgb)
    return Frame(width, height, bytes(pixels))


class WebDisplay(Display):
    """Headless Chromium showing the site; its viewport is the screen."""

    # Screen pixels per CSS pixel, and whether the page is a phone's, touched.
    device_ratio = 1
    phone = False

    description = "Chromium (headless, the web site)"
    places_windows = True
    x_properties = False
    window_states = False
    direct_input = True
    refocuses_after_dialog = True
    child_windows = True
    close_key = None
    # No debugger counts a page's calls of the tick handler.
    traces_handlers = False
    identity_note = ("a page's window has no window-manager state, icon or icon name; the "
                     "page's application name and its manifest's name and icons say them, "
                     "checked instead")

    def __init__(self, size: tuple[int, int] = (1280, 1024)):
        super().__init__(size, window_manager=False)
        self.name = "the page"
        self.browser = None
        self._server: Optional[socketserver.TCPServer] = None
        self.url = ""

    def start(self) -> None:
        if not (SITE / "index.html").is_file():
            raise RuntimeError(f"{SITE} has no site: build the web preset first")
        self._server = serve(QuietSite, str(SITE))
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self.browser = start_chromium(self.size, "--disable-background-timer-throttling",
                                      f"--force-device-scale-factor={self.device_ratio}",
                                      "--hide-scrollbars")
        self.browser.set_script_timeout(DEFAULT_TIMEOUT)
        self.browser.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": self.size[0], "height": self.size[1],
            "deviceScaleFactor": self.device_ratio, "mobile": self.phone})
        if self.phone:
            self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                         {"enabled": True, "maxTouchPoints": 5})

    def stop(self) -> None:
        self.stop_apps()
        if self.browser is not None:
            self.browser.quit()
            self.browser = None
        if self._server is not None:
            self._server.shutdown()
            self._server.server_close()
            self._server = None

    def script(self, code: str, *arguments):
        return self.browser.execute_script(code, *arguments)

    @property
    def scale(self) -> float:
        """Screen pixels per pixel of the form: the screen's per CSS pixel, times the scale of
        the window on show (1 unless it fills a page too small for it)."""
        if self.browser is None or not self.fits_screen:
            return self.device_ratio
        return self.device_ratio * self.script(
            "const w = document.querySelector('.tk-window:not([hidden])');"
            "return w ? w.getBoundingClientRect().width / w.offsetWidth : 1;")

    def launch(self, argv: list[str], env: Optional[dict[str, str]] = None) -> App:
        """Opens the site in the page, or the label's reference program with its caption."""
        if Path(argv[0]).stem == "e2e_label_reference":
            from urllib.parse import quote
            self.browser.get(f"{self.url.rstrip('/')}{REFERENCE}index.html?caption="
                             f"{quote(argv[1])}")
        else:
            self.browser.get(self.url)
        app = WebApp(self)
        self._apps.append(app)
        return app

    # Input: Chromium's own input events, as a user's.

    def _actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.browser, duration=0)

    def key(self, *keys: str) -> None:
        for combination in keys:
            *held, last = combination.split("+")
            actions = self._actions()
            for modifier in held:
                actions.key_down(MODIFIERS[modifier.lower()])
            name = SPECIAL_KEYS.get(last, last if len(last) == 1 else None)
            if name is None:
                raise ValueError(f"no such key here: {last}")
            actions.send_keys(name)
            for modifier in reversed(held):
                actions.key_up(MODIFIERS[modifier.lower()])
            actions.perform()

    def type(self, text: str) -> None:
        self._actions().send_keys(text).perform()

    def hold(self, key: str, seconds: float) -> None:
        """Holds a key down for `seconds`, repeated as a keyboard repeats it, then lets go."""
        name, code, number = HELD_KEYS[key]
        event = {"key": name, "code": code, "windowsVirtualKeyCode": number,
                 "nativeVirtualKeyCode": number}
        if name == " ":
            event["text"] = " "
        elif name == "Enter":
            event["text"] = "\r"
        send = functools.partial(self.browser.execute_cdp_cmd, "Input.dispatchKeyEvent")
        send({**event, "type": "keyDown"})
        began = time.monotonic()
        due = began + REPEAT_DELAY
        while time.monotonic() < began + seconds:
            if time.monotonic() >= due:
                send({**event, "type": "keyDown", "autoRepeat": True})
                due += REPEAT_EVERY
            time.sleep(0.005)
        send({"key": name, "code": code, "windowsVirtualKeyCode": number,
              "nativeVirtualKeyCode": number, "type": "keyUp"})

    def mouse(self, kind: str, x: float, y: float, click: int = 1) -> None:
        self.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": click,
            "buttons": 1 if kind == "mousePressed" else 0})

    def touch(self, kind: str, *points: tuple[float, float]) -> None:
        """A finger going down (touchStart), moving or lifting (touchEnd, no points) at
        points of the screen."""
        ratio = self.device_ratio
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x / ratio, "y": y / ratio} for x, y in points]})

    def click_at(self, x: float, y: float, count: int = 1) -> None:
        """Clicks `count` times in a row at a point of the screen: a double click for two. On a
        phone, taps."""
        if self.phone:
            for _ in range(count):
                self.touch("touchStart", (x, y))
                self.touch("touchEnd")
            return
        self.mouse("mouseMoved", x, y)
        for click in range(1, count + 1):
            self.mouse("mousePressed", x, y, click)
            self.mouse("mouseReleased", x, y, click)

    def drag(self, start: tuple[int, int], end: tuple[int, int]) -> None:
        if self.phone:
            halfway = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
            self.touch("touchStart", start)
            self.touch("touchMove", halfway)
            self.touch("touchMove", end)
            self.touch("touchEnd")
            return
        self.mouse("mouseMoved", *start)
        self.mouse("mousePressed", *start)
        halfway = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
        self.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseMoved", "x": halfway[0], "y": halfway[1], "button": "left",
            "buttons": 1})
        self.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseMoved", "x": end[0], "y": end[1], "button": "left", "buttons": 1})
        self.mouse("mouseReleased", *end)

    # What the page shows.

    def screenshot(self, rect: Optional[Rect] = None) -> Frame:
        frame = png_frame(self.browser.get_screenshot_as_png())
        return frame.crop(rect) if rect else frame

    def windows(self) -> list[WebWindow]:
        return [WebWindow(self, number) for number in self.script(WINDOWS_SCRIPT)]

    def clients(self) -> list[Window]:
        return list(self.windows())

    def window(self, wid: int) -> Window:
        return WebWindow(self, wid)

    def active_window(self) -> int:
        return self.script("const w = document.activeElement && document.activeElement.closest("
                           "'.tk-window, dialog.tk-report'); return w && w.dataset.e2e ? "
                           "Number(w.dataset.e2e) : 0;") or 0

    def clipboard(self) -> Optional[str]:
        return self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.readText().then(done, () => done(null));")

    @contextlib.contextmanager
    def offer_clipboard(self, text: str, timeout: float = 5.0) -> Iterator[None]:
        """Puts `text` on the browser's clipboard, so that a paste in the block pastes it."""
        self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(done, done);", text)
        wait_until(lambda: self.clipboard() == text, timeout, "the clipboard to hold the text")
        yield

    def clipboard_after(self, action: Callable[[], None], timeout: float = 5.0) -> str:
        marker = f"clipboard marker {time.monotonic_ns()}"
        self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(done, done);", marker)
        action()

        def copied() -> Optional[str]:
            text = self.clipboard()
            return text if text not in (None, marker) else None

        return wait_until(copied, timeout, "the copy to take the clipboard")

    def identity(self) -> dict:
        """What the page says of the program: its application name, its icons, and its
        manifest's name and icons."""
        return self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const meta = document.querySelector('meta[name="application-name"]');
            const icons = [...document.querySelectorAll('link[rel="icon"]')].map((l) => l.href);
            fetch(document.querySelector('link[rel="manifest"]').href).then((r) => r.json())
                .then((manifest) => done({name: meta && meta.content, icons, manifest}),
                      (failure) => done({name: meta && meta.content, icons, failure: String(failure)}));
        """)


class WebApp(App):
    """The program of the page: it runs until the page says that it has ended."""

    def __init__(self, display: WebDisplay):
        self.display, self.process = display, None
        self._stopped = False

    @property
    def pid(self) -> int:
        return 0

    @property
    def running(self) -> bool:
        return not self._stopped and self._ended() is None

    def pids(self) -> set[int]:
        return set()

    def _ended(self) -> Optional[int]:
        """The status the page's notice of the end gives, or None while the game runs."""
        text = self.display.script(
            "const n = document.querySelector('.tk-ended p'); return n && n.textContent;")
        if not text:
            return None
        if text.endswith(" has ended."):
            return 0
        return int(text.rsplit(" ", 1)[1].rstrip("."))

    def windows(self, title: Optional[str] = None) -> list[Window]:
        return [window for window in self.display.windows()
                if title is None or window.title() == title]

    def wait_exit(self, timeout: float = DEFAULT_TIMEOUT) -> int:
        wait_until(lambda: self._ended() is not None, timeout,
                   "the page to say that the game has ended")
        return self._ended()

    def stop(self) -> None:
        if not self._stopped:
            self._stopped = True
            self.display.browser.get("about:blank")


class WebWindow(Window):
    """A window of the page: a form's window, or the open report's dialog."""

    def _element(self, script: str, *arguments):
        return self.display.script(
            f"const w = document.querySelector('[data-e2e=\"{self.wid}\"]'); " + script,
            *arguments)

    def _box(self, selector: str) -> Optional[Rect]:
        found = self._element(
            f"const e = w && (w.matches({json.dumps(selector)}) ? w : w.querySelector("
            f"{json.dumps(selector)})); if (!e) return null; const r = e.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height];")
        ratio = self.display.device_ratio
        return Rect(*(round(value * ratio) for value in found)) if found else None

    def _seen(self, selector: str) -> Rect:
        box = self._box(selector)
        if box is None:
            raise RuntimeError(f"{self!r} is gone")
        return box

    def title(self) -> Optional[str]:
        return self._element("return w && w.querySelector('.tk-caption').textContent;")

    def app_id(self) -> Optional[str]:
        identity = self.display.identity()
        names = {identity["name"], identity.get("manifest", {}).get("name")}
        return names.pop() if len(names) == 1 else f"differing names {names}"

    def viewable(self) -> bool:
        return bool(self._element("return !!w && w.isConnected && (w.tagName !== 'DIALOG' || "
                                  "w.open) && !w.hidden;"))

    def geometry(self) -> Rect:
        """The client area; for the report, all of it."""
        return self._seen(".tk-client, dialog.tk-report")

    def outer(self) -> Rect:
        return self._seen(".tk-window, dialog.tk-report")

    def placed_outer(self) -> Rect:
        return self.outer()

    def frame_extents(self) -> tuple[int, int, int, int]:
        outer, inner = self.outer(), self.geometry()
        return (inner.x - outer.x, outer.right - inner.right, inner.y - outer.y,
                outer.bottom - inner.bottom)

    def children(self) -> list[tuple[Window, Rect]]:
        """The native controls, topmost first: later elements lie above earlier ones."""
        places = self._element(
            "return [...w.querySelectorAll('.tk-native')].map((e) => [e.offsetLeft, e.offsetTop,"
            " e.offsetWidth, e.offsetHeight]);")
        scale = self.display.scale
        found = [(WebControl(self, index), Rect(*(round(value * scale) for value in place)))
                 for index, place in enumerate(places)]
        return list(reversed(found))

    def click(self, x: int, y: int) -> None:
        inner = self.geometry()
        self.display.click_at(inner.x + x + 0.5, inner.y + y + 0.5)

    def activate(self) -> None:
        outer = self.outer()
        self.display.click_at(outer.x + outer.width // 4, outer.y + 10)

    def resize(self, width: int, height: int) -> None:
        """Drags the frame's lower right corner, and waits until the client area has that
        size."""
        inner, outer = self.geometry(), self.outer()
        grab = (outer.right - 2, outer.bottom - 2)
        self.display.drag(grab, (grab[0] + width - inner.width, grab[1] + height - inner.height))
        wait_until(lambda: (self.geometry().width, self.geometry().height) == (width, height),
                   DEFAULT_TIMEOUT, f"{self!r} to become {width} x {height}")

    def toggle_maximized(self) -> None:
        """Double-clicks its title bar, which fills the page with it or restores it."""
        outer = self.outer()
        self.display.click_at(outer.x + outer.width // 4, outer.y + 10, 2)

    def close(self) -> None:
        self.click_close_box()

    def click_close_box(self) -> None:
        close = self._seen(".tk-close")
        self.display.click_at(close.center[0], close.center[1])


class WebControl(Window):
    """A native control of a form's window: its <input> or <button>, by its index."""

    def __init__(self, window: WebWindow, index: int):
        super().__init__(window.display, window.wid * 1000 + index)
        self.window = window
        self.index = index

    def _control(self, script: str, *arguments):
        return self.window._element(
            f"const e = w.querySelectorAll('.tk-native')[{self.index}]; " + script, *arguments)

    @property
    def kind(self) -> str:
        return "edit" if self._control("return e.tagName;") == "INPUT" else "button"

    def place(self) -> Rect:
        scale = self.display.scale
        return Rect(*(round(value * scale) for value in self._control(
            "return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];")))

    def click(self, x: int, y: int) -> None:
        place, inner = self.place(), self.window.geometry()
        self.display.click_at(inner.x + place.x + x + 0.5, inner.y + place.y + y + 0.5)

    def text(self) -> str:
        return self._control("return e.value;")

    def set_text(self, text: str) -> None:
        """Writes into the box as another program could: a script of the page, behind any
        dialog."""
        self._control("e.value = arguments[0]; e.dispatchEvent(new InputEvent('input', "
                      "{bubbles: true}));", text)


class WebPhoneDisplay(WebDisplay):
    """The site on a phone's page: 390 x 844 CSS pixels at 3 screen pixels each, upright, a
    touch screen. The form is larger than the page, so its window opens filling it, scaled
    down."""

    description = "Chromium (headless, the web site) on a phone: 390 x 844 at 3, touch"
    device_ratio = 3
    phone = True
    fits_screen = True

    def __init__(self):
        super().__init__((390, 844))

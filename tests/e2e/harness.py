"""Run real programs in a real X display and drive them as a person at the desktop would.

Standard library only; the X work goes through the usual command-line clients: Xvfb, openbox,
xdotool, xprop, xwininfo, ImageMagick's `import` and xclip. Meant for the end-to-end suite and
for any tool that runs the shipped executable under another program (valgrind, strace): give
`Display.launch` the whole command line and the window is still found, by the process ids of
the launched process and its descendants.

    with Display() as display:                   # Xvfb on a free display, openbox on it
        app = display.launch(["build/release/src/aimclick"])
        window = app.wait_window("Form1")        # managed, mapped and given the focus
        window.resize(700, 580)                  # the client area, through the window manager
        window.click(570, 10)                    # client coordinates
        display.key("ctrl+a")
        text = display.clipboard_after(lambda: display.key("ctrl+c"))
        frame = window.capture()                 # the client area's pixels, a Frame
        frame.pixel(10, 10)                      # -> (r, g, b)
        window.close()                           # Alt+F4: the window manager's WM_DELETE_WINDOW
        status = app.wait_exit(5)                # the exit status
    # leaving the block stops every process the display started, by process id

Every wait is bounded and polls its condition; a wait that runs out raises TimeoutError
naming what did not happen. A runner that may be stopped from outside should turn SIGTERM
into SystemExit (exit_on_terminate), so that the `with` block still stops everything.

    wait_until(condition, timeout, what)    poll until it returns something true
    exit_on_terminate()                     SIGTERM ends the runner as SystemExit(143)
    Display   name, env, screen_env, launch(argv) -> App, tool(argv) -> stdout,
              screen_tool(argv) -> stdout, stop_apps(),
              key(*keys), type(text), click_at(x, y, count), screenshot(rect) -> Frame,
              clients() -> [Window], window(wid), active_window(), clipboard(),
              clipboard_after(action), offer_clipboard(text)
    App       pid, running, pids(), windows(title), wait_window(title), wait_exit(t), stop()
    Window    title(), task_bar_name(), pid(), states(), modal_over(owner), transient_for(),
              icon_sizes(), properties(*names), geometry(), outer(), placed_outer(),
              frame_extents(), viewable(), children(), place(),
              capture(rect), click(x, y), activate(), resize(w, h), toggle_maximized(), close(),
              click_close_box()
    Frame     width, height, rgb, pixel(x, y), crop(rect), covered(rects, colour),
              pixels_in(low, high), bounds_of(low, high), save_png(path)
    Rect      x, y, width, height, right, bottom, center, within(rect), inset(n), moved(dx, dy)

Other displays, with the same API, differ in what they can do; each says so in its flags
(scale, places_windows, x_properties, window_states, direct_input, refocuses_after_dialog,
child_windows, close_key, windows_programs, window_icon_sizes, description):

    ScaledDisplay(scale)    X11 on Xvfb under openbox, a screen scaled the way X11 desktops
                            scale it (Xft.dpi in the resource database)
    wayland.py              WaylandDisplay and XWaylandDisplay: weston on Xvfb
    wine.py                 WineDisplay: Windows programs under Wine, on Xvfb under openbox

Input and screenshots always go through screen_tool(argv), the X server that shows the
screen; tool(argv) and env reach the server the programs are clients of, which is the same
one except under weston with Xwayland.

game.py adds what is particular to the game: its score box, its target, its error report.
"""

from __future__ import annotations

import contextlib
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass
from typing import Callable, Iterable, Iterator, Optional, TypeVar

T = TypeVar("T")

DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.02
UNFOCUSED_GRACE = 2.0
# An X client tool that takes longer than this is stuck.
TOOL_TIMEOUT = 20.0
# Programs on the display are told that their session bus listens here, where nothing does, so
# none is launched; a trace of them shows their attempts to reach it under this path.
ABSENT_SESSION_BUS = "/nonexistent"
# Openbox's default theme puts the close box at the right end of the title bar.
CLOSE_BOX_FROM_RIGHT = 12


def wait_until(condition: Callable[[], T], timeout: float, what: str,
               interval: float = POLL_INTERVAL) -> T:
    """Polls `condition` until it returns something true, and returns that; at most `timeout`
    seconds, then raises TimeoutError("timed out after N s waiting for <what>")."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def exit_on_terminate() -> None:
    """Turns SIGTERM into SystemExit, so that a runner stopped from outside still leaves its
    `with Display()` block, which stops everything the display started."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def stop_process(process: subprocess.Popen, grace: float = 3.0) -> None:
    """Ends one process we started, by its id: SIGTERM, then SIGKILL after `grace` seconds."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(grace)


def process_state(pid: int) -> Optional[tuple[str, int]]:
    """A process's state letter and its parent's id from /proc, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # "pid (name) state ppid ...", where the name may hold spaces and parentheses
            fields = stat.read().rsplit(")", 1)[1].split()
        return fields[0], int(fields[1])
    except (OSError, IndexError, ValueError):
        return None


def process_tree(root: int) -> set[int]:
    """A process and all its descendants."""
    children: dict[int, list[int]] = {}
    for entry in os.listdir("/proc"):
        state = process_state(int(entry)) if entry.isdigit() else None
        if state is not None:
            children.setdefault(state[1], []).append(int(entry))
    found, pending = set(), [root]
    while pending:
        pid = pending.pop()
        found.add(pid)
        pending.extend(children.get(pid, []))
    return found


def stop_descendant(pid: int, grace: float = 3.0) -> None:
    """Ends a process that one we started has started in turn, by its id: SIGTERM, then SIGKILL
    after `grace` seconds. It is not our child, so its end is polled rather than waited for."""
    def ended() -> bool:
        state = process_state(pid)
        return state is None or state[0] == "Z"

    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
            wait_until(ended, grace, f"process {pid} to end")
            return
        except ProcessLookupError:
            return
        except TimeoutError:
            if sig == signal.SIGKILL:
                raise


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self) -> int:
        return self.x + self.width

    @property
    def bottom(self) -> int:
        return self.y + self.height

    @property
    def center(self) -> tuple[int, int]:
        return self.x + self.width // 2, self.y + self.height // 2

    def within(self, other: Rect) -> bool:
        return (other.x <= self.x and other.y <= self.y and self.right <= other.right and
                self.bottom <= other.bottom)

    def inset(self, by: int) -> Rect:
        return Rect(self.x + by, self.y + by, self.width - 2 * by, self.height - 2 * by)

    def moved(self, dx: int, dy: int) -> Rect:
        return Rect(self.x + dx, self.y + dy, self.width, self.height)


class Frame:
    """A rectangle of the screen as 8-bit RGB pixels; coordinates start at its top left."""

    def __init__(self, width: int, height: int, rgb: bytes):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{len(rgb)} bytes are not {width} x {height} RGB pixels")
        self.width, self.height, self.rgb = width, height, rgb

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Frame) and (self.width, self.height, self.rgb) == (
            other.width, other.height, other.rgb)

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        at = (y * self.width + x) * 3
        return self.rgb[at], self.rgb[at + 1], self.rgb[at + 2]

    def crop(self, rect: Rect) -> Frame:
        rows = (self.rgb[(y * self.width + rect.x) * 3:(y * self.width + rect.right) * 3]
                for y in range(rect.y, rect.bottom))
        return Frame(rect.width, rect.height, b"".join(rows))

    def covered(self, rects: Iterable[Rect], color: tuple[int, int, int] = (0, 0, 0)) -> Frame:
        """A copy with every pixel inside `rects` set to `color`, to compare the rest."""
        pixels = bytearray(self.rgb)
        for rect in rects:
            left, right = max(rect.x, 0), min(rect.right, self.width)
            if left >= right:
                continue
            for y in range(max(rect.y, 0), min(rect.bottom, self.height)):
                at = (y * self.width + left) * 3
                pixels[at:at + (right - left) * 3] = bytes(color) * (right - left)
        return Frame(self.width, self.height, bytes(pixels))

    def pixels_in(self, low: tuple[int, int, int],
                  high: tuple[int, int, int]) -> list[tuple[int, int]]:
        """Where the pixels lie whose every channel is within [low, high]."""
        ranges = b"".join(b"[" + re.escape(bytes([lo])) + b"-" + re.escape(bytes([hi])) + b"]"
                          for lo, hi in zip(low, high))
        pattern = re.compile(b"(?=" + ranges + b")", re.DOTALL)
        places = []
        for match in pattern.finditer(self.rgb):
            if match.start() % 3 == 0:
                index = match.start() // 3
                places.append((index % self.width, index // self.width))
        return places

    def bounds_of(self, low: tuple[int, int, int], high: tuple[int, int, int]) -> Optional[Rect]:
        """The smallest rectangle around the pixels within [low, high], or None."""
        places = self.pixels_in(low, high)
        if not places:
            return None
        xs, ys = [x for x, _ in places], [y for _, y in places]
        return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def save_png(self, path: str) -> None:
        def chunk(kind: bytes, data: bytes) -> bytes:
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Display:
    """An Xvfb server on a free display number with openbox managing its windows.

    `env` is the environment for programs on this display: DISPLAY set, QT_QPA_PLATFORM=xcb,
    DBUS_SESSION_BUS_ADDRESS pointing at a path that does not exist (so no session bus is
    launched), and XDG directories in a private temporary folder.

    What a display can do, for checks that depend on it:"""

    description = "X11 (Xvfb, openbox)"
    # Device pixels per pixel of a program's layout (a fraction where the window is scaled to
    # fit a page).
    scale = 1
    # A window opens filling the screen, scaled down to show all its controls: the screen is
    # smaller than the form (a phone's page).
    fits_screen = False
    # The window manager puts a window where the program asks.
    places_windows = True
    # Programs' windows are X windows whose properties xprop reads.
    x_properties = True
    # The window manager records window states, such as modal, in _NET_WM_STATE.
    window_states = True
    # Input reaches programs straight from this X server, not through a compositor, which
    # makes a click and the answer to it take several times longer.
    direct_input = True
    # When a dialog closes, the window manager gives the focus back to the window it belongs to.
    refocuses_after_dialog = True
    # A program's native child windows are X windows that xwininfo lists.
    child_windows = True
    # The key by which the window manager asks the active window to close, or None.
    close_key: Optional[str] = "alt+F4"
    # What the screen shows where a window has not been painted yet.
    unpainted: tuple[tuple[int, int, int], ...] = ((0, 0, 0),)
    # Programs run on it are Windows programs (see wine.py).
    windows_programs = False
    # The sizes of a window's icon images that reach _NET_WM_ICON, if not all of them.
    window_icon_sizes: Optional[list[int]] = None
    # A debugger can count the program's calls of a handler (gdb).
    traces_handlers = True
    # Where window properties say nothing of the program, what says it instead.
    identity_note = ("no window state, icon or icon name to read; task bars take name and icon "
                     "from the desktop entry the app id names, checked instead")

    def __init__(self, size: tuple[int, int] = (1280, 1024), window_manager: bool = True):
        self.size = size
        self.window_manager = window_manager
        self.name = ""
        self.env: dict[str, str] = {}
        # For the tools that give input and read the screen.
        self.screen_env: dict[str, str] = {}
        self._folder = ""
        self._server: Optional[subprocess.Popen] = None
        self._manager: Optional[subprocess.Popen] = None
        self._apps: list[App] = []

    def __enter__(self) -> Display:
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_exc) -> None:
        self.stop()

    def start(self) -> None:
        self._folder = tempfile.mkdtemp(prefix="aimclick-x-")
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self._folder, "xvfb.log"), "wb") as log:
                self._server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
                     "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
                     *self._server_options()],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=log)
            os.close(write_end)
            self.name = ":" + self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.env = self._program_env()
        self.screen_env = self.env
        if self.window_manager:
            with open(os.path.join(self._folder, "openbox.log"), "wb") as log:
                self._manager = subprocess.Popen(
                    ["openbox", "--sm-disable"], env=self.env, stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=log)
            wait_until(self._manager_ready, DEFAULT_TIMEOUT, "openbox to manage the screen")

    def _server_options(self) -> list[str]:
        """More options for Xvfb, in the order given."""
        return []

    def _read_display_number(self, read_end: int) -> str:
        # Xvfb writes the number it chose once it accepts connections.
        text = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise TimeoutError("timed out waiting for Xvfb to choose a display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before choosing a display")
            text += chunk
        return text.decode().strip()

    def _program_env(self) -> dict[str, str]:
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        runtime = os.path.join(self._folder, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(DISPLAY=self.name, QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={ABSENT_SESSION_BUS}",
                   XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self._folder, "config"),
                   XDG_CACHE_HOME=os.path.join(self._folder, "cache"))
        return env

    def _manager_ready(self) -> bool:
        if self._manager.poll() is not None:
            raise RuntimeError(f"openbox ended with status {self._manager.returncode}")
        return "window id #" in self.tool(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"])

    def stop(self) -> None:
        """Stops what this display started, newest first, each by its process id."""
        self.stop_apps()
        for process in (self._manager, self._server):
            if process is not None:
                stop_process(process)
        self._manager = self._server = None
        if self._folder:
            shutil.rmtree(self._folder, ignore_errors=True)
            self._folder = ""

    def stop_apps(self) -> None:
        """Stops every program launched on this display that still runs."""
        while self._apps:
            self._apps.pop().stop()

    def tool(self, argv: list[str], check: bool = True, timeout: float = TOOL_TIMEOUT) -> str:
        """Runs an X client tool on this display and returns its standard output."""
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({done.returncode}): "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def screen_tool(self, argv: list[str], check: bool = True) -> str:
        """Runs an X client tool on the X server that takes the input and shows the screen."""
        done = subprocess.run(argv, env=self.screen_env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=TOOL_TIMEOUT)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({done.returncode}): "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def launch(self, argv: list[str], env: Optional[dict[str, str]] = None) -> App:
        """Starts a program on this display; `env` adds to or overrides the display's."""
        app = App(self, subprocess.Popen(argv, env={**self.env, **(env or {})},
                                         stdin=subprocess.DEVNULL))
        self._apps.append(app)
        return app

    # Input, as the X server delivers it to whatever has the pointer or the focus.

    def key(self, *keys: str) -> None:
        """Presses and releases each key in turn, e.g. "Tab", "ctrl+c", "alt+F4"."""
        self.screen_tool(["xdotool", "key", *keys])

    def type(self, text: str) -> None:
        self.screen_tool(["xdotool", "type", "--delay", "20", text])

    def hold(self, key: str, seconds: float) -> None:
        """Holds a key down, long enough for the X server to repeat it, then lets it go."""
        self.screen_tool(["xdotool", "keydown", key])
        time.sleep(seconds)
        self.screen_tool(["xdotool", "keyup", key])

    def click_at(self, x: int, y: int, count: int = 1) -> None:
        """Clicks the left button `count` times at a point of the screen."""
        self.screen_tool(["xdotool", "mousemove", "--sync", str(x), str(y),
                   "click", "--repeat", str(count), "--delay", "80", "1"])

    # What is on the screen.

    def screenshot(self, rect: Optional[Rect] = None) -> Frame:
        """The screen's pixels, or those of `rect` in screen coordinates."""
        rect = rect or Rect(0, 0, *self.size)
        done = subprocess.run(
            ["import", "-window", "root", "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}",
             "-depth", "8", "rgb:-"], env=self.screen_env, stdin=subprocess.DEVNULL, capture_output=True,
            timeout=TOOL_TIMEOUT, check=True)
        return Frame(rect.width, rect.height, done.stdout)

    def clients(self) -> list[Window]:
        """The top-level windows the window manager manages, oldest first."""
        listing = self.tool(["xprop", "-root", "-notype", "_NET_CLIENT_LIST"], check=False)
        return [self.window(int(wid, 16)) for wid in re.findall(r"0x[0-9a-fA-F]+", listing)]

    def window(self, wid: int) -> Window:
        """The window with that X window id."""
        return Window(self, wid)

    def active_window(self) -> int:
        listing = self.tool(["xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW"], check=False)
        found = re.search(r"0x[0-9a-fA-F]+", listing)
        return int(found.group(), 16) if found else 0

    def clipboard(self) -> Optional[str]:
        """The clipboard's text, or None when nobody holds the clipboard."""
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TOOL_TIMEOUT)
        return done.stdout.decode() if done.returncode == 0 else None

    @contextlib.contextmanager
    def offer_clipboard(self, text: str, timeout: float = 5.0) -> Iterator[subprocess.Popen]:
        """Holds `text` on the clipboard for the block, as a program that copied it would, so
        that a paste in the block pastes it. Yields the holding xclip, which ends as soon as
        another program takes the clipboard."""
        holder = subprocess.Popen(["xclip", "-i", "-quiet", "-selection", "clipboard"],
                                  env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            holder.stdin.write(text.encode())
            holder.stdin.close()
            wait_until(lambda: self.clipboard() == text, timeout, "xclip to hold the clipboard")
            yield holder
        finally:
            stop_process(holder)

    def clipboard_after(self, action: Callable[[], None], timeout: float = 5.0) -> str:
        """Runs `action` (a copy) and returns the text it put on the clipboard.

        The clipboard holds a marker first; the copy takes the clipboard from its holder, which
        ends that xclip, so a copy that never happens times out instead of reading stale text."""
        with self.offer_clipboard(f"clipboard marker {time.monotonic_ns()}", timeout) as holder:
            action()
            wait_until(lambda: holder.poll() is not None, timeout, "the copy to take the clipboard")
            return wait_until(lambda: self.clipboard(), timeout, "the copied text")


class ScaledDisplay(Display):
    """X11 on Xvfb under openbox, on a screen that X11 desktops would scale by `scale`: they
    say so with Xft.dpi in the root window's resource database, from which Qt takes its scale
    factor for every program on the display. The screen is large enough for a maximised
    window to show the game's play area and the background beyond it."""

    def __init__(self, scale: int = 2, size: tuple[int, int] = (1920, 1200),
                 window_manager: bool = True):
        super().__init__(size, window_manager)
        self.scale = scale
        self.description = f"X11 at scale {scale} (Xvfb, openbox, Xft.dpi {96 * scale})"

    def start(self) -> None:
        super().start()
        self.tool(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                   f"Xft.dpi:\t{96 * self.scale}\n"])


class App:
    """A program launched on a display."""

    def __init__(self, display: Display, process: subprocess.Popen):
        self.display, self.process = display, process

    @property
    def pid(self) -> int:
        return self.process.pid

    @property
    def running(self) -> bool:
        return self.process.poll() is None

    def pids(self) -> set[int]:
        """The launched process and all its descendants, which may own its windows."""
        return process_tree(self.pid)

    def windows(self, title: Optional[str] = None) -> list[Window]:
        """Its managed top-level windows, with that title if one is given."""
        pids = self.pids()
        return [window for window in self.display.clients()
                if window.pid() in pids and (title is None or window.title() == title)]

    def wait_window(self, title: str, timeout: float = DEFAULT_TIMEOUT) -> Window:
        """Waits until a window with that title is managed, viewable and has the focus.

        Now and then openbox maps a new window without giving it the focus (seen once in a
        CI-like run, the window shown but never focused); a window still unfocused
        UNFOCUSED_GRACE seconds after it shows is activated through the window manager, as a
        user's click on it would."""
        shown_at: dict[int, float] = {}

        def ready() -> Optional[Window]:
            if not self.running:
                raise RuntimeError(f"the program ended with status {self.process.returncode} "
                                   f"before showing {title!r}")
            for window in self.windows(title):
                if not window.viewable():
                    continue
                if self.display.active_window() == window.wid:
                    return window
                first_seen = shown_at.setdefault(window.wid, time.monotonic())
                if time.monotonic() - first_seen > UNFOCUSED_GRACE:
                    self.display.tool(["xdotool", "windowactivate", str(window.wid)], check=False)
                    shown_at[window.wid] = time.monotonic()
            return None

        return wait_until(ready, timeout, f"window {title!r} to show with the focus")

    def wait_exit(self, timeout: float = DEFAULT_TIMEOUT) -> int:
        """Waits until the program ends and returns its exit status."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for the program to end")

    def stop(self) -> None:
        """Stops the program by its process id, and first whatever it started that still runs:
        a wrapper such as strace lets the program it runs outlive it."""
        for pid in self.pids() - {self.pid}:
            stop_descendant(pid)
        stop_process(self.process)


class Window:
    """An X window, top-level or child; coordinates are relative to its client area."""

    close_box_from_right = CLOSE_BOX_FROM_RIGHT

    def __init__(self, display: Display, wid: int):
        self.display, self.wid = display, wid

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Window) and other.wid == self.wid

    def __hash__(self) -> int:
        return self.wid

    def __repr__(self) -> str:
        return f"Window(0x{self.wid:x})"

    def properties(self, *names: str) -> dict[str, str]:
        """The values of one-line X properties as xprop prints them; missing ones are left out."""
        listing = self.display.tool(["xprop", "-id", str(self.wid), "-notype", *names], check=False)
        values = {}
        for line in listing.splitlines():
            # "NAME = value", or "NAME: window id # 0x..." for windows and atoms
            found = re.match(r"(\w+)(?: = |:\s+)(.*)", line)
            if found and not found.group(2).endswith(("not found.", "no such atom on any window.")):
                values[found.group(1)] = found.group(2).strip()
        return values

    def _text(self, *names: str) -> Optional[str]:
        """The first of these text properties that it has."""
        values = self.properties(*names)
        raw = next((values[name] for name in names if name in values), None)
        if raw is None or not raw.startswith('"'):
            return None
        return raw[1:-1].replace('\\"', '"').replace("\\\\", "\\")

    def title(self) -> Optional[str]:
        return self._text("_NET_WM_NAME", "WM_NAME")

    def task_bar_name(self) -> Optional[str]:
        """The name task bars give it: X11 task bars take its icon name."""
        return self._text("_NET_WM_ICON_NAME")

    def pid(self) -> Optional[int]:
        raw = self.properties("_NET_WM_PID").get("_NET_WM_PID", "")
        return int(raw) if raw.isdigit() else None

    def states(self) -> list[str]:
        """Its _NET_WM_STATE atoms, such as _NET_WM_STATE_MODAL."""
        raw = self.properties("_NET_WM_STATE").get("_NET_WM_STATE", "")
        return [state.strip() for state in raw.split(",") if state.strip()]

    def modal_over(self, owner: Window) -> bool:
        """Whether it is a modal dialog of `owner`."""
        return "_NET_WM_STATE_MODAL" in self.states() and self.transient_for() == owner.wid

    def transient_for(self) -> Optional[int]:
        raw = self.properties("WM_TRANSIENT_FOR").get("WM_TRANSIENT_FOR", "")
        found = re.search(r"0x[0-9a-fA-F]+", raw)
        return int(found.group(), 16) if found else None

    def icon_sizes(self) -> list[tuple[int, int]]:
        """The sizes of the images in its _NET_WM_ICON, in their order."""
        # As plain numbers: without a format xprop draws the icons as text pictures.
        raw = self.display.tool(["xprop", "-id", str(self.wid), "-notype", "-len", "100000000",
                                 "32c", "_NET_WM_ICON"], check=False).partition(" = ")[2]
        numbers = [int(number) for number in re.findall(r"\d+", raw)]
        sizes, at = [], 0
        while at + 2 <= len(numbers):
            width, height = numbers[at], numbers[at + 1]
            sizes.append((width, height))
            at += 2 + width * height
        return sizes

    def _info(self, *options: str) -> str:
        return self.display.tool(["xwininfo", "-id", str(self.wid), *options])

    def _rect(self, corner: str) -> Rect:
        """Its size with its corner as xwininfo names it, "Absolute" or "Relative"."""
        info = self._info()

        def field(name: str) -> int:
            return int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))

        return Rect(field(f"{corner} upper-left X"), field(f"{corner} upper-left Y"),
                    field("Width"), field("Height"))

    def geometry(self) -> Rect:
        """Where its client area lies on the screen."""
        return self._rect("Absolute")

    def painted_area(self) -> Rect:
        """The part of its client area, from its top left, that the program paints: all of it
        on X11."""
        inner = self.geometry()
        return Rect(0, 0, inner.width, inner.height)

    def viewable(self) -> bool:
        try:
            return "IsViewable" in self._info()
        except RuntimeError:  # gone meanwhile
            return False

    def frame_extents(self) -> tuple[int, int, int, int]:
        """The window manager's frame around it: left, right, top, bottom."""
        raw = self.properties("_NET_FRAME_EXTENTS").get("_NET_FRAME_EXTENTS", "0, 0, 0, 0")
        left, right, top, bottom = (int(part) for part in raw.split(","))
        return left, right, top, bottom

    def outer(self) -> Rect:
        """The window with its frame, in screen coordinates."""
        inner = self.geometry()
        left, right, top, bottom = self.frame_extents()
        return Rect(inner.x - left, inner.y - top, inner.width + left + right,
                    inner.height + top + bottom)

    def placed_outer(self) -> Rect:
        """The window with its frame where the program placed it: the window manager's frame,
        unless the program's platform has frames of its own (wine.py)."""
        return self.outer()

    def children(self) -> list[tuple[Window, Rect]]:
        """Its child windows with their places relative to it, topmost first."""
        info = self._info("-children")
        found = []
        for wid, width, height, x, y in re.findall(
                r"^\s+(0x[0-9a-fA-F]+) .*?(\d+)x(\d+)([+-]-?\d+)([+-]-?\d+)\s+[+-]", info, re.M):
            found.append((type(self)(self.display, int(wid, 16)),
                          Rect(int(x.lstrip("+")), int(y.lstrip("+")), int(width), int(height))))
        return found

    def place(self) -> Rect:
        """Where a child window lies in its parent."""
        return self._rect("Relative")

    def capture(self, rect: Optional[Rect] = None) -> Frame:
        """The pixels on screen of its client area, or of `rect` within it."""
        inner = self.geometry()
        rect = rect or Rect(0, 0, inner.width, inner.height)
        return self.display.screenshot(rect.moved(inner.x, inner.y))

    def click(self, x: int, y: int) -> None:
        """Moves the pointer to a point of the window and clicks the left button there."""
        # Without --delay 0 xdotool sleeps 100 ms after the click.
        self.display.tool(["xdotool", "mousemove", "--window", str(self.wid), str(x), str(y),
                           "click", "--delay", "0", "1"])

    def activate(self) -> None:
        """Asks the window manager to raise it and give it the focus, and waits until it has."""
        self.display.tool(["xdotool", "windowactivate", str(self.wid)])
        wait_until(lambda: self.display.active_window() == self.wid, DEFAULT_TIMEOUT,
                   f"{self!r} to get the focus")

    def resize(self, width: int, height: int) -> None:
        """Resizes the client area through the window manager, and waits until it has."""
        self.display.tool(["xdotool", "windowsize", str(self.wid), str(width), str(height)])
        wait_until(lambda: self.geometry().width == width and self.geometry().height == height,
                   DEFAULT_TIMEOUT, f"{self!r} to become {width} x {height}")

    def toggle_maximized(self) -> None:
        """Double-clicks its title bar, which openbox takes as maximise or restore."""
        outer = self.outer()
        _, _, top, _ = self.frame_extents()
        self.display.click_at(outer.x + outer.width // 2, outer.y + top // 2, count=2)

    def close(self) -> None:
        """Alt+F4, which openbox answers by asking the window to close (WM_DELETE_WINDOW); on
        a display whose window manager binds no key for it, a click on the close box."""
        if self.display.close_key is None:
            self.click_close_box()
            return
        self.activate()
        self.display.key(self.display.close_key)

    def click_close_box(self) -> None:
        """Clicks the close box of its title bar, which openbox answers by asking the window to
        close (WM_DELETE_WINDOW). Unlike close() it does not give the window the focus first,
        so it reaches a window that a modal dialog of its own keeps from taking the focus."""
        outer = self.outer()
        _, _, top, _ = self.frame_extents()
        self.display.click_at(outer.right - self.close_box_from_right, outer.y + top // 2)

"""Displays run by weston, the reference Wayland compositor, with the harness's API.

Weston runs with its x11 backend as one window that fills an Xvfb screen, so xdotool's input
and ImageMagick's screenshots reach it as they reach any X window, and weston hands the input
to its own clients. Its Xwayland serves X programs and carries the clipboard between Wayland
and X, where xclip reads and offers it.

    with WaylandDisplay() as display:      # programs are Wayland clients (Qt: wayland)
    with XWaylandDisplay() as display:     # programs are X clients of weston's Xwayland

Weston places new windows itself, and binds no key to close a window (close() clicks the
close box). On WaylandDisplay no tool reads a window's properties or its native child
windows (Qt makes those subsurfaces): weston's debug scene graph (weston-debug) tells each
window's title, app id, process, place and size, and the window on top of the stack is the
one weston activated last. Standard library only, like the harness.
"""

from __future__ import annotations

import mmap
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
from dataclasses import dataclass
from typing import Callable, Optional

from harness import (DEFAULT_TIMEOUT, TOOL_TIMEOUT, App, Display, Frame, Rect, Window,
                     process_tree, stop_descendant, stop_process, wait_until)

# No panel, no animations, no screen lock and no on-screen keyboard: a plain desktop whose
# background colour is nowhere in the game.
WESTON_CONFIG = """\
[core]
idle-time=0
xwayland=true

[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=
"""
BACKGROUND = (0x20, 0x40, 0x60)
# Weston draws a shadow of this many pixels around the frames it gives X windows, inside the
# frame's own X window.
XWAYLAND_FRAME_SHADOW = 32
# Where weston's frame of an X window, and Qt's decoration of a Wayland window, have their
# buttons: pixels from the right edge and from the top of the visible frame.
XWAYLAND_CLOSE_BOX = (20, 13)
WAYLAND_CLOSE_BOX = (17, 15)
WAYLAND_MAXIMIZE_BOX = (40, 15)


class WestonDisplay(Display):
    """Xvfb with weston filling its screen; `env` is for programs on weston."""

    places_windows = False
    close_key = None
    direct_input = False
    # Weston shows its desktop for a moment where a window has just grown.
    unpainted = ((0, 0, 0), BACKGROUND)

    def __init__(self, size: tuple[int, int] = (1280, 1024)):
        super().__init__(size, window_manager=False)
        self.xwayland = ""
        self._weston: Optional[subprocess.Popen] = None
        self._weston_log = ""
        self._screen_folder = ""

    def _server_options(self) -> list[str]:
        # Xvfb keeps its screen in a file there, which screenshot() maps instead of asking the
        # server: six times faster, which the many looks for the target need. Weston
        # draws its own pointer and hides the X one, so the file shows what the server would.
        self._screen_folder = tempfile.mkdtemp(prefix="aimclick-screen-")
        return ["-fbdir", self._screen_folder]

    def screenshot(self, rect: Optional[Rect] = None) -> Frame:
        rect = rect or Rect(0, 0, *self.size)
        with open(os.path.join(self._screen_folder, "Xvfb_screen0"), "rb") as file:
            with mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as screen:
                # An XWD file: its header's size, then its fields as 32-bit big-endian numbers.
                header_size, = struct.unpack(">I", screen[:4])
                fields = struct.unpack(">25I", screen[:100])
                line, colours = fields[12], fields[19]
                start = header_size + colours * 12
                rows = b"".join(
                    screen[start + y * line + rect.x * 4:start + y * line + rect.right * 4]
                    for y in range(rect.y, rect.bottom))
        # Pixels as blue, green, red and an unused byte.
        rgb = bytearray(rect.width * rect.height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = rows[2::4], rows[1::4], rows[0::4]
        return Frame(rect.width, rect.height, bytes(rgb))

    def start(self) -> None:
        super().start()  # Xvfb alone
        folder = os.path.dirname(self.env["XDG_RUNTIME_DIR"])
        config = os.path.join(folder, "weston.ini")
        with open(config, "w") as out:
            out.write(WESTON_CONFIG)
        self._weston_log = os.path.join(folder, "weston.log")
        socket = "wayland-aimclick"
        # --debug offers the scene graph to weston-debug and lets weston-screenshooter work,
        # which also needs the pixman renderer.
        self._weston = subprocess.Popen(
            ["weston", f"--config={config}", "--backend=x11-backend.so",
             f"--width={self.size[0]}", f"--height={self.size[1]}", "--use-pixman", "--debug",
             f"--socket={socket}", f"--log={self._weston_log}"],
            env=self.screen_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.xwayland = wait_until(self._xwayland_name, DEFAULT_TIMEOUT,
                                   "weston to offer Xwayland")
        self.env = {**self.env, "WAYLAND_DISPLAY": socket, "DISPLAY": self.xwayland}
        wait_until(lambda: "background for output" in self.scene_graph_text(), DEFAULT_TIMEOUT,
                   "weston's desktop to show")
        # Xwayland starts with its first client: start it now, so that its window manager
        # carries the clipboard from the first copy on.
        wait_until(lambda: "window id #" in self.tool(
            ["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], check=False),
            DEFAULT_TIMEOUT, "weston's X window manager")
        self._align_pointers()

    def _align_pointers(self) -> None:
        """Puts weston's pointer where the X pointer is, at the screen's corner.

        Weston moves its pointer by the difference between successive X pointer positions, and
        works out its output's coordinates only at its first repaint. When it maps its window
        under the X pointer and handles that Enter before the repaint (an idle machine does,
        every time), the Enter's position is no number, the first motion is lost, and weston's
        pointer stays offset from the X pointer for the display's whole life. So: no input
        before weston's desktop colour shows on the far corner, which only its repaint puts
        there; then two motions to the far corner, so the next difference is sound whatever
        the first was, and one back to the near corner, where weston stops its pointer at the
        output's edge, as far as the X pointer went. The pointer is then seen drawn where the
        X pointer is."""
        width, height = self.size
        wait_until(lambda: self.screenshot(Rect(width - 1, height - 1, 1, 1)).pixel(0, 0)
                   == BACKGROUND, DEFAULT_TIMEOUT, "weston's first repaint")
        middle = (width // 2, height // 2)
        self.screen_tool(["xdotool", "mousemove", str(width - 2), str(height - 2),
                          "mousemove", str(width - 1), str(height - 1), "mousemove", "0", "0",
                          "mousemove", *map(str, middle)])
        wait_until(lambda: self._pointer_drawn_only_at(middle), DEFAULT_TIMEOUT,
                   f"weston's pointer to be drawn at {middle}")
        self.screen_tool(["xdotool", "mousemove", "0", "0"])

    def _pointer_drawn_only_at(self, place: tuple[int, int]) -> bool:
        """Whether the desktop shows weston's pointer around `place`, and nothing at the
        screen's corner, where a lost motion leaves it."""
        x, y = place
        return (not self._bare_desktop(Rect(x - 8, y - 8, 40, 48)) and
                self._bare_desktop(Rect(0, 0, 40, 48)))

    def _bare_desktop(self, rect: Rect) -> bool:
        return self.screenshot(rect).rgb == bytes(BACKGROUND) * (rect.width * rect.height)

    def launch(self, argv: list[str], env: Optional[dict[str, str]] = None) -> App:
        """Starts a program once weston shows no window of a program that has ended: Xwayland
        lets a closed window's surface go about a second after it closed, and weston shows it
        until then, where the next program's window opens."""
        def only_running_programs_shown() -> bool:
            running = sum(len(app.windows()) for app in self._apps if app.running)
            return self._top_level_views() <= running

        wait_until(only_running_programs_shown, DEFAULT_TIMEOUT,
                   "weston to let the windows of ended programs go")
        return super().launch(argv, env)

    def _top_level_views(self) -> int:
        return sum(1 for line in self.scene_graph_text().splitlines()
                   if (head := VIEW_LINE.match(line)) and
                   head.group("label").startswith("top-level window"))

    def _xwayland_name(self) -> Optional[str]:
        try:
            with open(self._weston_log) as log:
                text = log.read()
        except FileNotFoundError:
            text = ""
        if self._weston.poll() is not None:
            raise RuntimeError(f"weston ended with status {self._weston.returncode}:\n"
                               f"{text[-2000:]}")
        found = re.search(r"xserver listening on display (:\d+)", text)
        return found.group(1) if found else None

    def stop(self) -> None:
        self.stop_apps()
        if self._weston is not None:
            # Xwayland and weston's desktop client are weston's children.
            helpers = process_tree(self._weston.pid) - {self._weston.pid}
            stop_process(self._weston)
            for pid in helpers:
                stop_descendant(pid)
            self._weston = None
        super().stop()
        if self._screen_folder:
            shutil.rmtree(self._screen_folder, ignore_errors=True)
            self._screen_folder = ""

    def clipboard_after(self, action: Callable[[], None], timeout: float = 5.0) -> str:
        """Runs `action` (a copy) and returns the text it put on the clipboard, which holds a
        marker first. The marker's xclip outlives the copy here (it still counts a transfer to
        weston as pending), so the copy shows as the clipboard's text turning from the marker."""
        marker = f"clipboard marker {time.monotonic_ns()}"
        with self.offer_clipboard(marker, timeout):
            action()
            def copied() -> Optional[str]:
                text = self.clipboard()
                return text if text not in (None, marker) else None

            return wait_until(copied, timeout, "the copy to take the clipboard")

    def scene_graph_text(self) -> str:
        done = subprocess.run(["weston-debug", "scene-graph"], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TOOL_TIMEOUT)
        return done.stdout.decode(errors="replace")

    def views(self) -> list[View]:
        """Weston's views of top-level windows, the top of the stack first."""
        return parse_scene_graph(self.scene_graph_text())

    def screenshot_file(self, path: str) -> None:
        """Saves weston's own screenshot (weston-screenshooter) of its output as `path`."""
        folder = os.path.dirname(path) or "."
        before = set(os.listdir(folder))
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=TOOL_TIMEOUT,
                       check=True)
        made = sorted(set(os.listdir(folder)) - before)
        if len(made) != 1:
            raise RuntimeError(f"weston-screenshooter made {made}")
        os.replace(os.path.join(folder, made[0]), path)


@dataclass(frozen=True)
class View:
    address: int
    role: str
    pid: int
    label: str
    outer: Rect
    opaque: Optional[Rect]

    @property
    def title(self) -> Optional[str]:
        found = re.match(r"top-level window '(.*)'( of .*)?$", self.label)
        return found.group(1) if found else None

    @property
    def app_id(self) -> Optional[str]:
        found = re.match(r"top-level window '.*' of (.*)$", self.label)
        return found.group(1) if found else None


VIEW_LINE = re.compile(r"^\tView \d+ \(role (?P<role>[^,]*), PID (?P<pid>\d+), surface ID \d+, "
                       r"(?P<label>.*), (?P<address>0x[0-9a-f]+)\):$")
CORNERS = r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"


def parse_scene_graph(text: str) -> list[View]:
    views, lines = [], text.splitlines()
    for at, line in enumerate(lines):
        head = VIEW_LINE.match(line)
        if not head or head.group("role") != "xdg_toplevel":
            continue
        outer = opaque = None
        for detail in lines[at + 1:at + 6]:
            if corners := re.match(r"\t\tposition: " + CORNERS, detail):
                outer = corners_rect(corners)
            elif corners := re.match(r"\t\t\[opaque: " + CORNERS + r"\]", detail):
                opaque = corners_rect(corners)
        if outer is not None:
            views.append(View(int(head.group("address"), 16), head.group("role"),
                              int(head.group("pid")), head.group("label"), outer, opaque))
    return views


def corners_rect(found: re.Match) -> Rect:
    left, top, right, bottom = (int(value) for value in found.groups())
    return Rect(left, top, right - left, bottom - top)


def click_on_screen(display: Display, x: int, y: int,
                    park: Optional[tuple[int, int]] = (0, 0)) -> None:
    """Clicks a point of the screen, then leaves the pointer at `park`: weston draws the
    pointer into the screen's pixels, so it must rest where it covers nothing a check looks
    at (the screen's corner lies on the desktop or on a frame)."""
    # Without --delay 0 xdotool sleeps 100 ms after the click.
    argv = ["xdotool", "mousemove", str(x), str(y), "click", "--delay", "0", "1"]
    if park is not None:
        argv += ["mousemove", *map(str, park)]
    display.screen_tool(argv)


class WaylandDisplay(WestonDisplay):
    """Weston with programs as Wayland clients: Qt's wayland platform, drawing its own window
    decorations."""

    description = "Wayland (weston)"
    x_properties = False
    window_states = False
    child_windows = False

    def _program_env(self) -> dict[str, str]:
        return {**super()._program_env(), "QT_QPA_PLATFORM": "wayland"}

    def clients(self) -> list[Window]:
        """Its top-level windows, the bottom of the stack first."""
        return [WaylandWindow(self, view.address) for view in reversed(self.views())]

    def active_window(self) -> int:
        """The window on top of the stack: weston raises the window it activates."""
        views = self.views()
        return views[0].address if views else 0


class WaylandWindow(Window):
    """A top-level Wayland window as weston's scene graph shows it; `wid` is weston's view.
    Its frame is Qt's decoration, drawn by the program around its client area."""

    def view(self) -> Optional[View]:
        return next((view for view in self.display.views() if view.address == self.wid), None)

    def _seen(self) -> View:
        view = self.view()
        if view is None:
            raise RuntimeError(f"{self!r} is gone")
        return view

    def title(self) -> Optional[str]:
        view = self.view()
        return view.title if view else None

    def app_id(self) -> Optional[str]:
        view = self.view()
        return view.app_id if view else None

    def pid(self) -> Optional[int]:
        view = self.view()
        return view.pid if view else None

    def viewable(self) -> bool:
        return self.view() is not None

    def geometry(self) -> Rect:
        """The client area: the part of the window that the program marks opaque, which is all
        of it but the decoration."""
        view = self._seen()
        if view.opaque is None:
            raise RuntimeError(f"{self!r} has no opaque client area")
        return view.opaque

    def outer(self) -> Rect:
        return self._seen().outer

    def frame_extents(self) -> tuple[int, int, int, int]:
        outer, inner = self.outer(), self.geometry()
        return (inner.x - outer.x, outer.right - inner.right, inner.y - outer.y,
                outer.bottom - inner.bottom)

    def _unreadable(self, what: str):
        raise NotImplementedError(f"{what} cannot be read from outside a Wayland program")

    def properties(self, *names: str) -> dict[str, str]:
        self._unreadable("window properties")

    def children(self) -> list[tuple[Window, Rect]]:
        self._unreadable("native child windows")

    def click(self, x: int, y: int) -> None:
        inner = self.geometry()
        click_on_screen(self.display, inner.x + x, inner.y + y)

    def _click_box(self, box: tuple[int, int]) -> None:
        outer = self.outer()
        click_on_screen(self.display, outer.right - box[0], outer.y + box[1])

    def activate(self) -> None:
        """Clicks its title bar, left of the title, and waits until weston has raised it."""
        outer = self.outer()
        click_on_screen(self.display, outer.x + outer.width // 4, outer.y + WAYLAND_CLOSE_BOX[1])
        wait_until(lambda: self.display.active_window() == self.wid, DEFAULT_TIMEOUT,
                   f"{self!r} to get the focus")

    def _drag(self, start: tuple[int, int], end: tuple[int, int]) -> None:
        # Weston follows a drag only through motion events between the press and the release.
        halfway = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.display.screen_tool(
            ["xdotool", "mousemove", *map(str, start), "sleep", "0.1", "mousedown", "1",
             "sleep", "0.1", "mousemove", *map(str, halfway), "sleep", "0.1",
             "mousemove", *map(str, end), "sleep", "0.1", "mouseup", "1"])

    def move_to(self, x: int, y: int) -> None:
        """Drags it by its title bar until its outer corner lies at x, y."""
        outer = self.outer()
        grab = (outer.x + outer.width // 4, outer.y + WAYLAND_CLOSE_BOX[1])
        self._drag(grab, (grab[0] + x - outer.x, grab[1] + y - outer.y))
        wait_until(lambda: (self.outer().x, self.outer().y) == (x, y), DEFAULT_TIMEOUT,
                   f"{self!r} to move to {x}, {y}")

    def resize(self, width: int, height: int) -> None:
        """Drags its lower right corner, and waits until the client area has that size. A
        window whose corner would leave the screen is first dragged to the top left."""
        inner, outer = self.geometry(), self.outer()
        if (outer.right + width - inner.width >= self.display.size[0] or
                outer.bottom + height - inner.height >= self.display.size[1]):
            self.move_to(0, 0)
            inner, outer = self.geometry(), self.outer()
        grab = (outer.right - 1, outer.bottom - 1)
        self._drag(grab, (grab[0] + width - inner.width, grab[1] + height - inner.height))
        wait_until(lambda: (self.geometry().width, self.geometry().height) == (width, height),
                   DEFAULT_TIMEOUT, f"{self!r} to become {width} x {height}")

    def toggle_maximized(self) -> None:
        """Clicks the maximise box of its decoration."""
        self._click_box(WAYLAND_MAXIMIZE_BOX)

    def click_close_box(self) -> None:
        self._click_box(WAYLAND_CLOSE_BOX)


class XWaylandDisplay(WestonDisplay):
    """Weston with programs as X clients of its Xwayland (Qt's xcb platform), framed by
    weston's X window manager. `tool` reaches Xwayland, `screen_tool` the Xvfb."""

    description = "XWayland (weston)"
    places_windows = True
    # Weston's X window manager does not record them, nor give the focus back to a window
    # whose dialog closed.
    window_states = False
    refocuses_after_dialog = False

    def clients(self) -> list[Window]:
        """The X windows weston's window manager framed: the children of its frames."""
        tree = self.tool(["xwininfo", "-root", "-tree"], check=False)
        framed = re.findall(r"^ {8}(0x[0-9a-f]+) ", tree, re.M)
        return [XWaylandWindow(self, int(wid, 16)) for wid in framed]


class XWaylandWindow(Window):
    """An X window on Xwayland, in a frame of weston's. Xwayland's screen lies on weston's
    output, and weston's window on the Xvfb screen, all at the same place, so coordinates on
    the one are coordinates on the others."""

    close_box_from_right = XWAYLAND_CLOSE_BOX[0]

    def __init__(self, display: Display, wid: int):
        super().__init__(display, wid)
        self._park: Optional[tuple[int, int]] = None

    def frame_extents(self) -> tuple[int, int, int, int]:
        frame = Window(self.display, self._root_and_parent()[1]).geometry()
        inner = self.geometry()
        if frame.width < inner.width + 2 * XWAYLAND_FRAME_SHADOW:
            return 0, 0, 0, 0  # the root: not framed
        visible = frame.inset(XWAYLAND_FRAME_SHADOW)
        return (inner.x - visible.x, visible.right - inner.right, inner.y - visible.y,
                visible.bottom - inner.bottom)

    def _root_and_parent(self) -> tuple[int, int]:
        info = self._info("-tree")
        return tuple(int(re.search(rf"{name} window id: (0x[0-9a-f]+)", info).group(1), 16)
                     for name in ("Root", "Parent"))

    def _toplevel(self) -> XWaylandWindow:
        """The framed window it belongs to: itself, or the ancestor whose parent is a frame."""
        window = self
        while True:
            root, parent = window._root_and_parent()
            if XWaylandWindow(self.display, parent)._root_and_parent()[1] == root:
                return window
            window = XWaylandWindow(self.display, parent)

    def click(self, x: int, y: int) -> None:
        """Clicks a point of it, then rests the pointer on its frame's top left corner: the
        pointer is drawn on the screen, and Xwayland drops a click that comes right after the
        pointer entered from another surface, such as the desktop. The corner is looked up
        once per Window object: a game's target is clicked a thousand times in one place."""
        inner = self.geometry()
        if self._park is None:
            outer = self._toplevel().outer()
            self._park = (outer.x + 2, outer.y + 2)
        click_on_screen(self.display, inner.x + x, inner.y + y, self._park)

    def activate(self) -> None:
        """Clicks its title bar, left of the title, and waits until it has the focus."""
        outer = self.outer()
        click_on_screen(self.display, outer.x + outer.width // 4, outer.y + XWAYLAND_CLOSE_BOX[1])
        wait_until(lambda: self.display.active_window() == self.wid, DEFAULT_TIMEOUT,
                   f"{self!r} to get the focus")

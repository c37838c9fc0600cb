"""Windows programs under Wine on the harness's X display, with the harness's API.

    with WineDisplay() as display:                 # Xvfb, openbox, and a Wine session
        app = display.launch(["build/windows/src/aimclick.exe"])   # through wine-run.sh
        window = app.wait_window("Form1")
        window.children()                          # the EDIT and BUTTON children, as Win32
                                                   # sees them

Wine draws a window's EDIT and BUTTON children into its top-level X window, so no X tool
sees them. A small Windows program of ours, the probe (win32_probe.cpp), runs in the same
Wine session for the display's whole life and tells what Win32 knows: each top-level
window's place and its children's classes, texts and places, found through the X window id
Wine records on the window. Being a Wine process that lives as long as the display, it also
keeps the session's server and services running, so that each program starts in well under
a second instead of several. A session left running by earlier programs of the prefix is
joined; one the display started ends with it.

The launched process is the program itself: wine-run.sh execs the loader that matches the .exe,
which runs the .exe in the same process, and Wine puts that process id in _NET_WM_PID.

What differs from a Qt program on X11, as the display's flags say: Wine hands the window
manager only the 16 and 32 pixel images of a window's icon; its dialogs set no
_NET_WM_STATE_MODAL (the owner is disabled instead, as on Windows).
"""

from __future__ import annotations

import json
import os
import select
import subprocess
from pathlib import Path
from typing import Optional

from game import WINDOWS_BUILD
from harness import DEFAULT_TIMEOUT, Display, Rect, Window, stop_process

ROOT = Path(__file__).resolve().parents[2]
RUNNER = ROOT / "scripts" / "wine-run.sh"
PROBE = WINDOWS_BUILD / "tests" / "e2e" / "e2e_win32_probe.exe"
# wine-run.sh's prefix unless WINEPREFIX names another: the 32-bit build's programs run in a
# win32 prefix (WINEARCH=win32).
PREFIX = Path(os.environ.get("WINEPREFIX", ROOT / "build" / (
    "wine-prefix-win32" if os.environ.get("WINEARCH") == "win32" else "wine-prefix")))
# The prefix of a display at a DPI of its own, which wine-run.sh makes so: Wine's DPI is a
# setting of the prefix, the same for every program and monitor of it.
SCALED_DPI = 192
SCALED_PREFIX = PREFIX.parent / f"{PREFIX.name}-{SCALED_DPI}dpi"
# Creating the prefix on first use takes up to half a minute on a loaded machine.
SESSION_TIMEOUT = 120.0


class WineDisplay(Display):
    """Xvfb under openbox with a Wine session; `launch` runs Windows programs in it."""

    description = "Wine (Xvfb, openbox)"
    windows_programs = True
    window_icon_sizes = [16, 32]
    traces_handlers = False

    prefix = PREFIX
    prefix_env: dict[str, str] = {}

    def __init__(self, size: tuple[int, int] = (1280, 1024)):
        super().__init__(size)
        self._probe: Optional[subprocess.Popen] = None
        self._own_session = False

    def start(self) -> None:
        super().start()
        self.env = {**self.env, "WINEPREFIX": str(self.prefix), **self.prefix_env}
        self.screen_env = self.env
        # A session outlives its last program by a minute; one left by earlier programs is
        # joined (each program talks to the display it is started on, the clipboard
        # included), and only a session this display started is ended with it.
        self._own_session = not session_running(self.prefix)
        self._probe = subprocess.Popen(
            [str(RUNNER), str(PROBE)], env=self.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, encoding="utf-8")
        # The first answer comes once the session runs.
        self.ask("window 0", SESSION_TIMEOUT)

    def stop(self) -> None:
        self.stop_apps()
        if self._probe is not None:
            self._probe.stdin.close()
            stop_process(self._probe, grace=DEFAULT_TIMEOUT)
            self._probe = None
            if self._own_session:
                # Every program of the session is this display's.
                for option in ("-k", "-w"):
                    subprocess.run(["wineserver", option], env=self.env,
                                   stdin=subprocess.DEVNULL, timeout=DEFAULT_TIMEOUT, check=False)
        super().stop()

    def launch(self, argv: list[str], env: Optional[dict[str, str]] = None):
        """Starts a Windows program through wine-run.sh."""
        return super().launch([str(RUNNER), *argv], env)

    def window(self, wid: int) -> WineWindow:
        return WineWindow(self, wid)

    def ask(self, request: str, timeout: float = DEFAULT_TIMEOUT) -> dict:
        """One request to the probe (see win32_probe.cpp) and its answer."""
        probe = self._probe
        if probe is None or probe.poll() is not None:
            raise RuntimeError("the Win32 probe is not running")
        probe.stdin.write(request + "\n")
        probe.stdin.flush()
        line = wait_readline(probe, timeout, f"the probe to answer {request!r}")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(answer["error"])
        return answer


class ScaledWineDisplay(WineDisplay):
    """The same at 192 DPI, a screen that Windows scales by 2 (Wine's LogPixels, in a prefix of
    its own): the game, being DPI aware, lays itself out and draws at twice the size. The
    screen is large enough for the widened window to show the whole play area."""

    prefix = SCALED_PREFIX
    prefix_env = {"AIMCLICK_WINE_DPI": str(SCALED_DPI)}
    scale = SCALED_DPI // 96
    description = "Wine at 192 DPI (Xvfb, openbox)"
    # The window's icons at twice the size; Wine hands the window manager those two.
    window_icon_sizes = [32, 64]

    def __init__(self, size: tuple[int, int] = (1920, 1200)):
        super().__init__(size)


def session_running(prefix: Path) -> bool:
    """Whether a Wine server runs for the prefix."""
    wanted = f"WINEPREFIX={prefix}".encode()
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/comm", "rb") as name:
                if not name.read().startswith(b"wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environment:
                if wanted in environment.read().split(b"\0"):
                    return True
        except OSError:  # not a process, or gone meanwhile
            continue
    return False


def wait_readline(process: subprocess.Popen, timeout: float, what: str) -> str:
    if not select.select([process.stdout], [], [], timeout)[0]:
        raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
    line = process.stdout.readline()
    if not line:
        raise RuntimeError(f"the probe ended ({process.poll()}) waiting for {what}")
    return line


def as_rect(values: list[int]) -> Rect:
    return Rect(*values)


class WineWindow(Window):
    """A top-level window of a Windows program, with what Win32 knows of it."""

    def described(self) -> dict:
        answer = self.display.ask(f"window {self.wid}")
        if not answer:
            raise RuntimeError(f"{self!r} is no window of the Wine session")
        return answer

    def children(self) -> list[tuple[Control, Rect]]:
        """Its visible child controls with their places in its client area, topmost first."""
        return [(Control(self, child), as_rect(child["rect"]))
                for child in self.described()["children"] if child["visible"]]

    def placed_outer(self) -> Rect:
        """Where Win32 has the window with its frame: Wine's X window is the client area
        alone, in a frame of the window manager's that differs from the Windows frame."""
        return as_rect(self.described()["outer"])

    def painted_area(self) -> Rect:
        """Wine sizes the Win32 window from the X window openbox gives it, but keeps it within
        the largest size Win32 allows (the screen and its frame): maximised at 192 DPI, where
        Win32's caption is taller than openbox's title bar, the Win32 client area ends above
        the X window's, whose last rows nobody paints."""
        inner = self.geometry()
        client = as_rect(self.described()["client"])
        return Rect(0, 0, min(inner.width, client.width), min(inner.height, client.height))

    def task_bar_name(self) -> Optional[str]:
        """The name of its Windows task bar button: an unowned window has a button of its own,
        an owned one none unless it asks for one; the button of a visible owner stands for it
        instead. (Wine itself names no X window for a task bar.)"""
        window = self.described()
        owner = window["owner"]
        if owner is None or window["app_window"]:
            return window["text"]
        return owner["text"] if owner["visible"] else None

    def modal_over(self, owner: Window) -> bool:
        """A message box is modal on Windows by disabling the window it belongs to."""
        return (self.transient_for() == owner.wid and
                not self.display.window(owner.wid).described()["enabled"])


class Control:
    """A child control of a Windows program's window, which is no X window under Wine."""

    def __init__(self, parent: WineWindow, described: dict):
        self.parent, self.handle = parent, described["handle"]
        self.kind = described["class"]

    def __repr__(self) -> str:
        return f"Control({self.kind} {self.handle:#x})"

    def _described(self) -> dict:
        for child in self.parent.described()["children"]:
            if child["handle"] == self.handle:
                return child
        raise RuntimeError(f"{self!r} is gone")

    def place(self) -> Rect:
        """Where it lies in its window's client area."""
        return as_rect(self._described()["rect"])

    def text(self) -> str:
        return self._described()["text"]

    def set_text(self, text: str) -> None:
        """Sets its text from outside, as another program may (WM_SETTEXT)."""
        self.parent.display.ask(f"settext {self.handle} {text}")

    def click(self, x: int, y: int) -> None:
        """Clicks a point of it, through its window."""
        place = self.place()
        self.parent.click(place.x + x, place.y + y)

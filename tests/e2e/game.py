"""The built game on a harness display, seen the way its player sees it: where the controls
lie, how the score box is read (click into it, select all, copy), where the target is, and
the error report.

    with Display() as display:
        game = Game.start(display)                # launched, window shown and widened
        game.hit()                                # a real click on the target
        assert game.score() == "1"

Places are given in the layout's pixels; game.px() turns them into the display's, which are
`display.scale` times larger (rounded, where that is a fraction). Where the display shows no
native child windows (Wayland), the target is found by its aqua face on screen. On a display
of Windows programs (wine.py) the game is the Windows build's aimclick.exe: build/windows's,
or that of the build that AIMCLICK_WINDOWS_BUILD names (the 32-bit one, build/windows-i686).
"""

from __future__ import annotations

import os
from pathlib import Path
from typing import Optional, TypeVar

import stored_layout
from harness import App, Display, Frame, Rect, Window, wait_until

BUILD = Path(__file__).resolve().parents[2] / "build" / "release"
EXECUTABLE = BUILD / "src" / "aimclick"
LABEL_REFERENCE = BUILD / "tests" / "e2e" / "e2e_label_reference"
WINDOWS_BUILD = Path(os.environ.get("AIMCLICK_WINDOWS_BUILD", BUILD.parent / "windows"))
WINDOWS_EXECUTABLE = WINDOWS_BUILD / "src" / "aimclick.exe"
WINDOWS_LABEL_REFERENCE = WINDOWS_BUILD / "tests" / "e2e" / "e2e_label_reference.exe"

LAYOUT = stored_layout.controls()
FORM = LAYOUT["Form1"]


def placed(name: str) -> Rect:
    """A control's place in the client area, as the stored layout gives it."""
    control = LAYOUT[name]
    return Rect(control["Left"], control["Top"], control["Width"], control["Height"])


TITLE = FORM["Caption"]
# The application title: the executable's name without its extension.
REPORT_TITLE = EXECUTABLE.stem
APPLICATION_TITLE = REPORT_TITLE
# The window's outer corner and its client size.
START_AT = Rect(FORM["Left"], FORM["Top"], FORM["ClientWidth"], FORM["ClientHeight"])
ICON_SIZES = [16, 32, 48, 64, 128, 256]

# Places in the client area.
PICTURE = placed("Image1")
PLAY_AREA = Rect(0, 0, PICTURE.right, PICTURE.bottom)  # the picture, as far as it shows
BOX = placed("Edit1")
START_BUTTON = placed("Button2")
TARGET_START = placed("Button1")
TARGET_POSITIONS = 500  # the game puts the target's corner at 0..499 on either axis
TARGET_REACH = Rect(0, 0, TARGET_POSITIONS - 1 + TARGET_START.width,
                    TARGET_POSITIONS - 1 + TARGET_START.height)
# In the score box, right of anywhere the target can reach.
BOX_CLICK = ((max(BOX.x, TARGET_REACH.right) + BOX.right) // 2, BOX.center[1])
# The label's line, as wide as the play area leaves it, tall enough for any caption it shows;
# and the same without the start button's last row.
LABEL = Rect(LAYOUT["Label1"]["Left"], LAYOUT["Label1"]["Top"],
             PLAY_AREA.right - LAYOUT["Label1"]["Left"], 20)
LABEL_BELOW_BUTTON = Rect(LABEL.x, START_BUTTON.bottom, LABEL.width,
                          LABEL.bottom - START_BUTTON.bottom)
# The native controls but the target, as the layout places them; the box's height follows its
# font.
FIXED_NATIVES = [Rect(BOX.x, BOX.y, BOX.width, 22), START_BUTTON]

# Wide enough to show every control and the background right of and below the play area.
WIDE = (700, 580)

PURPLE = (128, 0, 128)
# The target's face: Qt's styles shade the aqua (0, 255, 255) a little.
AQUA_LOW, AQUA_HIGH = (0, 200, 200), (170, 255, 255)
# Rows this far apart cross the face however small the scale.
FACE_ROW_STEP = 4

REPORT_LINE = "---------------------------\n"

Place = TypeVar("Place", Rect, tuple, int)


def scaled(place: Place, scale: float) -> Place:
    """A place, size or point of the layout in the pixels of a display of that scale."""
    if isinstance(place, Rect):
        return Rect(*(round(value * scale) for value in
                      (place.x, place.y, place.width, place.height)))
    if isinstance(place, tuple):
        return tuple(round(value * scale) for value in place)
    return round(place * scale)


def programs(display: Display) -> tuple[Path, Path]:
    """The game and the label's reference program of the build that runs on the display."""
    if display.windows_programs:
        return WINDOWS_EXECUTABLE, WINDOWS_LABEL_REFERENCE
    return EXECUTABLE, LABEL_REFERENCE


def shows_aqua(display: Display) -> bool:
    """Whether the target shows its aqua face: the Windows program's native push buttons keep
    the system's button colours, as the reference's do."""
    return not display.windows_programs


class Game:
    """The game launched on a display, once its window shows with the focus. `argv` may run
    the executable under another program (valgrind, strace), which may need a longer
    `startup_timeout` and longer timeouts for the waits that follow."""

    def __init__(self, display: Display, argv: Optional[list[str]] = None,
                 startup_timeout: float = 10.0):
        self.display = display
        self.app: App = display.launch(argv or [str(programs(display)[0])])
        self.window: Window = self.app.wait_window(TITLE, startup_timeout)
        # The Windows program's task bar window bears the report's title too, and is there
        # before any report can be.
        self._not_reports = {window.wid for window in self.app.windows(REPORT_TITLE)}
        self._target: Optional[Window] = None

    @classmethod
    def start(cls, display: Display, argv: Optional[list[str]] = None,
              startup_timeout: float = 10.0, size: tuple[int, int] = WIDE) -> Game:
        """Launched, then widened so that every control and the play area's edges show; on a
        screen smaller than the form the window fills it already, showing them."""
        game = cls(display, argv, startup_timeout)
        game.widen(size)
        return game

    def widen(self, size: tuple[int, int] = WIDE) -> None:
        if self.display.fits_screen:
            inner = self.window.geometry()
            size = (int(inner.width / self.display.scale), int(inner.height / self.display.scale))
        else:
            self.window.resize(*self.px(size))
        self.wait_painted(size)

    def wait_painted(self, size: tuple[int, int], timeout: float = 5.0) -> None:
        """Waits until the program has painted its client area of `size`: until then the X
        server shows a newly mapped or widened window black, and a compositor may show its
        desktop there (the display's `unpainted` colours), where the form's background and the
        label's line never are. Looks at the middle of the bottom row and at the end of the
        label's line, which lie in the two parts that widening exposes (not at the corner, where
        a compositor shows the pointer that dragged it)."""
        width, height = size
        probes = [(width // 2, height - 1)]
        if LABEL.right <= width and LABEL.bottom <= height:
            probes.append((LABEL.right - 1, LABEL.y))

        def painted() -> bool:
            return all(self.window.capture(Rect(*self.px(probe), 1, 1)).pixel(0, 0)
                       not in self.display.unpainted for probe in probes)

        wait_until(painted, timeout, "the window's background to be painted", 0.05)

    def px(self, place: Place) -> Place:
        """A place, size or point of the layout in the display's pixels."""
        return scaled(place, self.display.scale)

    def blend(self) -> int:
        """How many screen pixels at each edge of what the form shows may blend it with what
        lies beside it: none at a whole scale; at a fraction an edge falls inside a pixel, and
        rounding the place to whole pixels may miss it by one more."""
        return 0 if float(self.display.scale).is_integer() else 2

    def around(self, place: Rect) -> Rect:
        """A place of the layout in the display's pixels, with its blended edges."""
        return self.px(place).inset(-self.blend())

    def select_box(self) -> None:
        """Clicks into the score box and selects all its text, so that typing replaces it."""
        self.window.click(*self.px(BOX_CLICK))
        self.display.key("ctrl+a")

    def type_into_box(self, text: str) -> None:
        self.select_box()
        self.display.type(text)

    def score(self) -> str:
        """Reads the score box as a user would: click into it, select all, copy."""
        def copy() -> None:
            self.select_box()
            self.display.key("ctrl+c")

        return self.display.clipboard_after(copy)

    def target_window(self) -> Window:
        """The target's own native window, which moves with it."""
        if self._target is None:
            size = self.px((TARGET_START.width, TARGET_START.height))
            found = [child for child, place in self.window.children()
                     if (place.width, place.height) == size]
            if len(found) != 1:
                raise AssertionError(f"expected one child window of {size}, found {len(found)}")
            self._target = found[0]
        return self._target

    def target(self) -> Rect:
        """Where the target lies in the client area. Without child windows to ask, the place of
        its face on screen, seen the same twice, widened to the target's size."""
        if self.display.child_windows:
            return self.target_window().place()
        face = self.wait_face()
        size = self.px(TARGET_START)
        middle = face.center
        return Rect(middle[0] - size.width // 2, middle[1] - size.height // 2, size.width,
                    size.height)

    def natives(self) -> list[Rect]:
        """Where the native controls lie in the client area: as the display lists them, or
        else as the layout places them, with the target where its face shows."""
        if self.display.child_windows:
            return [place for _, place in self.window.children()]
        return [self.px(place) for place in FIXED_NATIVES] + [self.target()]

    def wait_jump(self, before: Rect, timeout: float = 2.0) -> Rect:
        """Waits until the target is anywhere but `before`; returns its new place. The target's
        window moves in one step, Left and Top together, so the first new place is its last."""
        def jumped() -> Optional[Rect]:
            now = self.target()
            return now if now != before else None

        return wait_until(jumped, timeout, f"the target to jump away from {before}")

    def hit(self, timeout: float = 2.0) -> Rect:
        """Clicks the middle of the target and waits until it has jumped; returns its new place."""
        before = self.target()
        self.click_target(before)
        return self.wait_jump(before, timeout)

    def click_target(self, place: Rect) -> None:
        """Clicks the middle of the target, which lies at `place`."""
        if self.display.child_windows:
            self.target_window().click(place.width // 2, place.height // 2)
        else:
            self.window.click(*place.center)

    def wait_face(self, unlike: Optional[Rect] = None, timeout: float = 5.0) -> Rect:
        """Waits until the screen shows one aqua target face, anywhere but `unlike`, the same on
        two looks (so neither a half-painted screen nor a half-done move); returns its place."""
        # The box's selected text, smoothed at scale 2, has pixels of the face's colours.
        box = [self.px(FIXED_NATIVES[0].inset(-3))]

        def look() -> Optional[Rect]:
            return target_on_screen(self.window.capture().covered(box))

        def settled() -> Optional[Rect]:
            face = look()
            limit = self.around(TARGET_START)
            one = (face is not None and face.width <= limit.width and
                   face.height <= limit.height and face != unlike)
            return face if one and look() == face else None

        where = "" if unlike is None else f" away from {unlike}"
        return wait_until(settled, timeout, f"the aqua target to show{where}")

    def press_start(self) -> None:
        self.window.click(*self.px(START_BUTTON).center)

    def wait_fill(self, timeout: float = 8.0) -> None:
        """Waits for the first tick's purple on the play area (the interval is at most 3 s)."""
        probe = Rect(*self.px((10, 300)), 1, 1)
        wait_until(lambda: self.window.capture(probe).pixel(0, 0) == PURPLE, timeout,
                   "the play area to turn purple", 0.05)

    def capture_steady(self) -> tuple[Frame, Rect]:
        """The client area with the target's place, taken while the target stayed put."""
        def steady() -> Optional[tuple[Frame, Rect]]:
            before = self.target()
            frame = self.window.capture()
            return (frame, before) if self.target() == before else None

        return wait_until(steady, 5.0, "a frame without the target moving")

    def label(self) -> Frame:
        """The label's line, with the target blanked out should it lie across it."""
        return self._label_and_target()[0]

    def label_reads(self, reference: Frame) -> bool:
        """Whether the label's line looks like `reference`, a line of reference_label(), where
        the target does not cover it."""
        line, target = self._label_and_target()
        return line == reference.covered([target])

    def _label_and_target(self) -> tuple[Frame, Rect]:
        """The label's line with the target blanked out, and the target's place in the line."""
        frame, target = self.capture_steady()
        line = self.px(LABEL_BELOW_BUTTON)
        target = target.moved(-line.x, -line.y)
        return frame.crop(line).covered([target]), target

    def reports(self) -> list[Window]:
        return [window for window in self.app.windows(REPORT_TITLE)
                if window.wid not in self._not_reports and window.viewable()]

    def wait_report(self, timeout: float = 5.0) -> Window:
        report = wait_until(self.reports, timeout, f"an error report titled {REPORT_TITLE!r}")[0]
        wait_until(lambda: self.display.active_window() == report.wid, timeout,
                   "the error report to get the focus")
        return report

    def answer_ok(self, timeout: float = 5.0) -> None:
        """Presses OK, the default button, on the open report and waits until it has closed."""
        self.wait_report(timeout)
        self.display.key("Return")
        wait_until(lambda: not self.reports(), timeout, "the report to close after OK")

    def read_report(self, report: Window) -> tuple[str, str, str]:
        """The open report's title, text and button row, as Ctrl+C copies them."""
        copied = self.display.clipboard_after(lambda: self.display.key("ctrl+c"))
        parts = copied.split(REPORT_LINE)
        if len(parts) != 5 or parts[0] or parts[4]:
            raise AssertionError(f"not a copied message box: {copied!r}")
        return parts[1].removesuffix("\n"), parts[2].removesuffix("\n"), parts[3].strip()


def target_on_screen(frame: Frame) -> Optional[Rect]:
    """The aqua face of the target in a frame of the client area, found by its colour: in every
    FACE_ROW_STEP-th row first, then everywhere around what those rows show."""
    step = FACE_ROW_STEP
    rows = Frame(frame.width, len(range(0, frame.height, step)), b"".join(
        frame.rgb[y * frame.width * 3:(y + 1) * frame.width * 3]
        for y in range(0, frame.height, step)))
    seen = rows.bounds_of(AQUA_LOW, AQUA_HIGH)
    if seen is None:
        return None
    left, top = max(seen.x - step, 0), max((seen.y - 1) * step, 0)
    around = Rect(left, top, min(seen.right + step, frame.width) - left,
                  min((seen.bottom + 1) * step, frame.height) - top)
    face = frame.crop(around).bounds_of(AQUA_LOW, AQUA_HIGH)
    return face.moved(around.x, around.y)


def reference_label(display: Display, caption: str) -> Frame:
    """The label's line as the game's window draws `caption`, from the reference program."""
    reference = Game(display, [str(programs(display)[1]), caption])
    try:
        reference.widen()
        previous = None

        def drawn() -> Optional[Frame]:
            # Drawn once it shows more than one colour and has stopped changing.
            nonlocal previous
            line = reference.label()
            settled, previous = line == previous, line
            inked = len({line.rgb[i:i + 3] for i in range(0, len(line.rgb), 3)}) > 1
            return line if settled and inked else None

        return wait_until(drawn, 5.0, f"the reference label {caption!r} to be drawn", 0.1)
    finally:
        reference.app.stop()

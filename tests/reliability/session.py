"""A minimal driver of the real game on a private Xvfb display, for the checks that watch the
shipped executable from outside (valgrind, strace). It finds the game's native windows through
the X server, clicks and types through the XTEST extension, and asks the game to close as a
window manager would, with WM_DELETE_WINDOW; xclip stands in for a program offering a paste.
Every wait is bounded; everything started is ended by its process id, also on failure."""

import os
import subprocess
import tempfile
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

SCREEN = "1280x1024x24"


def wait_for(condition, seconds, what):
    """Polls `condition` until it returns something true, or fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up after {seconds} s waiting for {what}")
        time.sleep(0.05)


class Xvfb:
    """A virtual X server on the first free display number."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Game:
    """The game started with `command` (the executable, possibly under a tool) on `screen`."""

    # The session bus address the game is given; no bus listens there.
    SESSION_BUS = "/nonexistent"

    def __init__(self, screen, command, startup_seconds):
        # A desktop session's environment: its own runtime directory, so the toolkit has no
        # reason to make one or to look the user up.
        self.runtime = tempfile.TemporaryDirectory(prefix="aimclick-runtime-")
        env = dict(os.environ)
        env.update(
            DISPLAY=screen.name,
            QT_QPA_PLATFORM="xcb",
            XDG_RUNTIME_DIR=self.runtime.name,
            DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.SESSION_BUS}",
        )
        self.process = subprocess.Popen(command, env=env)
        self.x = display.Display(screen.name)
        try:
            self.main = wait_for(lambda: self._top_level("Form1"), startup_seconds, "the game's window")
            # Wide enough to show the score box, the buttons and the whole play area.
            self.main.configure(width=800, height=600)
            self.x.sync()
            wait_for(lambda: self.main.get_geometry().width == 800, startup_seconds, "the window to widen")
        except BaseException:
            self.stop()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    # --- what is on screen

    def _top_level(self, name):
        if self.process.poll() is not None:
            raise RuntimeError(f"the game ended early with status {self.process.returncode}")
        for window in self.x.screen().root.query_tree().children:
            try:
                if window.get_wm_name() == name and window.get_attributes().map_state == X.IsViewable:
                    return window
            except Exception:  # a window that vanished while we looked
                continue
        return None

    def _child(self, matches, what):
        """The game's native child window whose geometry `matches`: the score box or a button."""
        for child in self.main.query_tree().children:
            geometry = child.get_geometry()
            if matches(geometry):
                return child, geometry
        raise LookupError(f"no {what} among the game's child windows")

    def _target(self):
        return self._child(lambda g: (g.width, g.height) == (24, 23), "target")

    def _box(self):
        return self._child(lambda g: (g.x, g.y, g.width) == (504, 0, 80), "score box")

    def target_place(self):
        _, geometry = self._target()
        return geometry.x, geometry.y

    def report(self):
        """The open error report's window, or None."""
        return self._top_level("aimclick")

    # --- the user

    def _click_middle_of(self, window):
        geometry = window.get_geometry()
        origin = window.translate_coords(self.x.screen().root, 0, 0)
        x, y = -origin.x + geometry.width // 2, -origin.y + geometry.height // 2
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def _key(self, name, modifier=None):
        keycode = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        if modifier:
            xtest.fake_input(self.x, X.KeyPress, self.x.keysym_to_keycode(XK.string_to_keysym(modifier)))
        xtest.fake_input(self.x, X.KeyPress, keycode)
        xtest.fake_input(self.x, X.KeyRelease, keycode)
        if modifier:
            xtest.fake_input(self.x, X.KeyRelease, self.x.keysym_to_keycode(XK.string_to_keysym(modifier)))
        self.x.sync()

    def paste_into_box(self, text):
        """Puts `text` on the clipboard, as another program would, and pastes it over the box."""
        owner = subprocess.Popen(
            ["xclip", "-selection", "clipboard", "-loops", "0", "-quiet"],
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            env=dict(os.environ, DISPLAY=self.x.get_display_name()),
        )
        try:
            owner.stdin.write(text.encode())
            owner.stdin.close()
            clipboard = self.x.intern_atom("CLIPBOARD")
            wait_for(lambda: self.x.get_selection_owner(clipboard) != X.NONE, 30, "xclip to own the clipboard")
            box, _ = self._box()
            self._click_middle_of(box)
            self._key("a", "Control_L")
            self._key("v", "Control_L")
            return wait_for(self.report, 30, "the error report after the paste")
        finally:
            owner.kill()
            owner.wait()

    def hit(self):
        """Clicks the target and waits until it has jumped."""
        before = self.target_place()
        target, _ = self._target()
        self._click_middle_of(target)
        wait_for(lambda: self.target_place() != before, 30, "the target to jump after a hit")

    def wait_for_tick(self, interval_seconds):
        """Waits, without touching anything, until the timer has moved the target."""
        before = self.target_place()
        wait_for(lambda: self.target_place() != before, interval_seconds * 10, "a tick to move the target")

    def type_into_box(self, text):
        """Clicks into the score box, selects all of it and types `text` over it."""
        box, _ = self._box()
        self._click_middle_of(box)
        self._key("a", "Control_L")
        for character in text:
            self._key(character)

    def answer_report_ok(self):
        """Waits for the error report and answers it with Enter, which presses OK."""
        report = wait_for(self.report, 60, "the error report")
        report.set_input_focus(X.RevertToParent, X.CurrentTime)
        self._key("Return")
        wait_for(lambda: self.report() is None, 60, "the error report to close")

    def request_close(self, window=None):
        """Asks a window to close, as a window manager does for its close box."""
        window = window or self.main
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.sync()

    def wait_for_exit(self, seconds):
        """The game's exit status, once it has ended."""
        return self.process.wait(timeout=seconds)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()
        self.runtime.cleanup()

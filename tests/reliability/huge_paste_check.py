"""A mebibyte of text pasted into the score box of the real game: one error report comes up,
fits on the screen, and once it is answered the game takes a new score and a hit. Pasted
again as one line, the report shows its details at once, Ctrl+C copies the whole text, and Escape ends
the game.

usage: PYTHONPATH=tests/e2e /usr/bin/python3 tests/reliability/huge_paste_check.py EXECUTABLE
(the end-to-end harness drives the game; `make reliability-checks` sets the path)"""

import sys
import time

from game import Game
from harness import Display, Rect, exit_on_terminate, wait_until
from report_cases import REPORT_TAIL

PASTE = ("7" * 99 + "\n") * ((1 << 20) // 100)
# One line without a place to wrap: the slowest text for a view that lays it all out.
ONE_LINE = "9" * (1 << 20)
TIMEOUT = 30
# Every control of the report answers well within this, however long the text.
ANSWER_TIMEOUT = 10


def main(executable: str) -> int:
    exit_on_terminate()
    with Display() as display:
        game = Game.start(display, [executable], startup_timeout=TIMEOUT)
        with display.offer_clipboard(PASTE):
            game.select_box()
            started = time.monotonic()
            display.key("ctrl+v")
            report = game.wait_report(TIMEOUT)
            seconds = time.monotonic() - started
        reports = game.reports()
        outer, screen = report.outer(), Rect(0, 0, *display.size)
        print(f"huge paste: {len(PASTE)} characters, report up after {seconds:.3f} s, "
              f"{outer.width}x{outer.height} with its frame on a {screen.width}x{screen.height} "
              "screen")
        if reports != [report]:
            print(f"huge paste: {len(reports)} reports are open, not one", file=sys.stderr)
            return 1
        if not outer.within(screen):
            print(f"huge paste: the report at {outer} does not fit the screen", file=sys.stderr)
            return 1
        game.answer_ok(TIMEOUT)
        game.type_into_box("0")
        game.hit(TIMEOUT)
        if game.reports() or not game.app.running:
            print("huge paste: the game did not go on after the report", file=sys.stderr)
            return 1

        with display.offer_clipboard(ONE_LINE):
            game.select_box()
            display.key("ctrl+v")
            report = game.wait_report(TIMEOUT)
        closed = report.outer()
        display.key("Tab", "space")  # the focus goes from OK to Show Details...
        started = time.monotonic()
        try:
            wait_until(lambda: report.outer().height > closed.height, ANSWER_TIMEOUT,
                       "the details to show")
            copied = display.clipboard_after(lambda: display.key("ctrl+c"), ANSWER_TIMEOUT)
        except TimeoutError as timeout:
            print(f"huge paste: {timeout}", file=sys.stderr)
            return 1
        print(f"huge paste: details shown and copied in {time.monotonic() - started:.3f} s")
        if not copied.endswith(ONE_LINE + '" is an invalid integer.' + REPORT_TAIL +
                               "\n---------------------------\n"):
            print(f"huge paste: Ctrl+C did not copy the whole text last: ...{copied[-300:]!r}",
                  file=sys.stderr)
            return 1
        display.key("Escape")
        status = game.app.wait_exit(ANSWER_TIMEOUT)
        if status != 0:
            print(f"huge paste: Escape ended the game with status {status}", file=sys.stderr)
            return 1
    print("huge paste: one report, on the screen; the game went on; details, copy and Escape "
          "answered at once")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

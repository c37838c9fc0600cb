"""A mebibyte of text pasted into the score box of the real game: one error report comes up,
fits on the screen, and once it is answered the game takes a new score and a hit.

usage: PYTHONPATH=tests/e2e /usr/bin/python3 tests/reliability/huge_paste_check.py EXECUTABLE
(the end-to-end harness drives the game; `make reliability-checks` sets the path)"""

import sys
import time

from game import Game
from harness import Display, Rect, exit_on_terminate

PASTE = ("7" * 99 + "\n") * ((1 << 20) // 100)
TIMEOUT = 30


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
    print("huge paste: one report, on the screen; the game went on")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

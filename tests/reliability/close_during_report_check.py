"""A close request while an error report is open, on the real game. The report is modal, so the
main window takes no input and Qt does not deliver the request: the game goes on with the report
still open. Closing the report itself, like Cancel, ends the game at once with status 0.

usage: PYTHONPATH=tests/e2e /usr/bin/python3 tests/reliability/close_during_report_check.py EXECUTABLE
(the end-to-end harness drives the game; `make reliability-checks` sets the path)"""

import sys

from game import Game
from harness import Display, exit_on_terminate

# How long an undelivered close request is given to end the game wrongly.
GRACE_SECONDS = 2
TIMEOUT = 30


def main(executable: str) -> int:
    exit_on_terminate()
    with Display() as display:
        game = Game.start(display, [executable], startup_timeout=TIMEOUT)
        game.hit(TIMEOUT)  # the clock runs, so ticks keep coming while the report is open
        game.type_into_box("a")
        report = game.wait_report(TIMEOUT)

        # The main window's close box: openbox sends it WM_DELETE_WINDOW.
        game.window.click_close_box()
        try:
            status = game.app.wait_exit(GRACE_SECONDS)
            print(f"close check: the close request passed the open report; the game ended with "
                  f"{status}", file=sys.stderr)
            return 1
        except TimeoutError:
            pass
        if report not in game.reports():
            print("close check: the report went away without an answer", file=sys.stderr)
            return 1

        report.close()
        status = game.app.wait_exit(TIMEOUT)
    if status != 0:
        print(f"close check: closing the report ended the game with status {status}, not 0",
              file=sys.stderr)
        return 1
    print("close check: the main window ignored the close while the report was open; "
          "closing the report ended the game with status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

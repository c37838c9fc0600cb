"""A close request while an error report is open, on the real game. The report is modal, so the
main window takes no input and Qt does not deliver the request: the game goes on with the report
still open. Closing the report itself, like Cancel, ends the game at once with status 0.

usage: close_during_report_check.py EXECUTABLE"""

import subprocess
import sys

import session

# How long an undelivered close request is given to end the game wrongly.
GRACE_SECONDS = 2


def main(executable):
    with session.Xvfb() as screen, session.Game(screen, [executable], startup_seconds=60) as game:
        game.hit()  # the clock runs, so ticks keep coming while the report is open
        game.type_into_box("a")
        report = session.wait_for(game.report, 30, "the error report")

        game.request_close()
        try:
            status = game.wait_for_exit(GRACE_SECONDS)
            print(f"close check: the close request passed the open report; the game ended with {status}",
                  file=sys.stderr)
            return 1
        except subprocess.TimeoutExpired:
            pass
        if game.report() is None:
            print("close check: the report went away without an answer", file=sys.stderr)
            return 1

        game.request_close(report)
        status = game.wait_for_exit(30)
    if status != 0:
        print(f"close check: closing the report ended the game with status {status}, not 0", file=sys.stderr)
        return 1
    print("close check: the main window ignored the close while the report was open; "
          "closing the report ended the game with status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

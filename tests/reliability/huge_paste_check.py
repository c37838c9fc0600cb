"""A mebibyte of text pasted into the score box of the real game: one error report comes up,
fits on the screen, and once it is answered the game takes a new score and a hit.

usage: huge_paste_check.py EXECUTABLE"""

import sys
import time

import session

PASTE = ("7" * 99 + "\n") * ((1 << 20) // 100)


def main(executable):
    with session.Xvfb() as screen, session.Game(screen, [executable], startup_seconds=60) as game:
        started = time.monotonic()
        report = game.paste_into_box(PASTE)
        seconds = time.monotonic() - started
        geometry = report.get_geometry()
        root = game.x.screen()
        print(f"huge paste: {len(PASTE)} characters, report up after {seconds:.3f} s, "
              f"{geometry.width}x{geometry.height} on a {root.width_in_pixels}x{root.height_in_pixels} screen")
        if geometry.width > root.width_in_pixels or geometry.height > root.height_in_pixels:
            print("huge paste: the report is larger than the screen", file=sys.stderr)
            return 1
        game.answer_report_ok()
        game.type_into_box("0")
        game.hit()
        if game.report() is not None or not game.running():
            print("huge paste: the game did not go on after the report", file=sys.stderr)
            return 1
    print("huge paste: one report, on the screen; the game went on")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

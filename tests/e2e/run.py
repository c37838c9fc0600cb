"""Runs the end-to-end cases against the built game in one Xvfb display under openbox.

    /usr/bin/python3 tests/e2e/run.py [NAME...]

runs every case, or those whose names contain one of the NAMEs. Each case starts its own game;
whatever it leaves running is stopped by process id before the next one. A failing case leaves
a screenshot of the whole display in build/e2e-failures/<case>.png. The last line of the output
is "N passed, M failed"; the exit status is 1 when any case failed.
"""

import importlib
import shutil
import sys
import time
import traceback
from pathlib import Path

from game import EXECUTABLE, LABEL_REFERENCE
from harness import Display, exit_on_terminate
from suite import CASES

# Importing a module registers its cases, in this order.
CASE_MODULES = ("window_cases", "play_cases", "tempo_cases", "report_cases")
FAILURES = Path(__file__).resolve().parents[2] / "build" / "e2e-failures"


def main(names: list[str]) -> int:
    exit_on_terminate()
    for module in CASE_MODULES:
        importlib.import_module(module)
    for program in (EXECUTABLE, LABEL_REFERENCE):
        if not program.is_file():
            print(f"{program} is missing: build the release preset first (make release)")
            return 2
    selected = [case for case in CASES if not names or any(name in case.__name__ for name in names)]
    shutil.rmtree(FAILURES, ignore_errors=True)
    passed = failed = 0
    began = time.monotonic()
    with Display() as display:
        print(f"display {display.name}, {len(selected)} cases", flush=True)
        for case in selected:
            started = time.monotonic()
            try:
                case(display)
            except Exception:
                failed += 1
                FAILURES.mkdir(parents=True, exist_ok=True)
                shot = FAILURES / f"{case.__name__}.png"
                try:
                    display.screenshot().save_png(str(shot))
                except Exception as failure:  # the failure itself matters more
                    shot = Path(f"(no screenshot: {failure})")
                print(f"FAIL {case.__name__} ({time.monotonic() - started:.1f} s), "
                      f"screenshot {shot}", flush=True)
                traceback.print_exc(limit=-3, file=sys.stdout)
            else:
                passed += 1
                print(f"PASS {case.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            finally:
                display.stop_apps()
    print(f"end-to-end suite took {time.monotonic() - began:.1f} s")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

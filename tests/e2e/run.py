"""Runs the end-to-end cases against the built game on each kind of display it meets.

    /usr/bin/python3 tests/e2e/run.py [--display KIND]... [NAME...]

runs every case, or those whose names contain one of the NAMEs, on each display KIND in
DISPLAYS: X11 on Xvfb under openbox, Wayland and XWayland under weston, and X11 at scale 2,
the release build's game on each unless some are given; and, only when asked for, `wine`,
the Windows build's aimclick.exe under Wine on Xvfb under openbox (`wine-192dpi`, at 192
DPI), `web`, the web build's
site in headless Chromium (web.py), and `web-phone`, the same on a phone's page, touched.
Each case starts its own game; whatever it leaves running is stopped by process id before
the next one. A failing case leaves a screenshot of the whole display in
build/e2e-failures/<kind>-<case>.png. Each display ends with a line of its results and its
time. Cases that fail run once more on a fresh display of the same kind, and fail only when
they fail there too; the output says how many passed only the second time. The last line
of the output is "N passed, M failed" over all displays; the exit status is 1 when any case
failed. Asked for `wine` alone in a build without aimclick.exe (no Windows backend), it says
so and ends with status 77, which ctest counts as skipped.
"""

import argparse
import importlib
import shutil
import sys
import time
import traceback
from pathlib import Path
from typing import Callable

from game import EXECUTABLE, LABEL_REFERENCE, WINDOWS_EXECUTABLE, WINDOWS_LABEL_REFERENCE
from harness import Display, ScaledDisplay, exit_on_terminate
from suite import CASES, Case
from wayland import WaylandDisplay, XWaylandDisplay
from web import SITE, WebDisplay, WebPhoneDisplay
from wine import PROBE, ScaledWineDisplay, WineDisplay

# Importing a module registers its cases, in this order.
CASE_MODULES = ("window_cases", "play_cases", "tempo_cases", "report_cases")
FAILURES = Path(__file__).resolve().parents[2] / "build" / "e2e-failures"
DISPLAYS: dict[str, Callable[[], Display]] = {
    "x11": Display,
    "wayland": WaylandDisplay,
    "xwayland": XWaylandDisplay,
    "x11-scale2": lambda: ScaledDisplay(2),
    "wine": WineDisplay,
    "wine-192dpi": ScaledWineDisplay,
    "web": WebDisplay,
    "web-phone": WebPhoneDisplay,
}
# The programs each display runs, and the displays that run when none is asked for.
PROGRAMS = {kind: (EXECUTABLE, LABEL_REFERENCE) for kind in DISPLAYS}
PROGRAMS["wine"] = (WINDOWS_EXECUTABLE, WINDOWS_LABEL_REFERENCE, PROBE)
PROGRAMS["wine-192dpi"] = PROGRAMS["wine"]
PROGRAMS["web"] = PROGRAMS["web-phone"] = (SITE / "index.html", SITE / "aimclick.wasm")
DEFAULT_KINDS = ["x11", "wayland", "xwayland", "x11-scale2"]
SKIPPED = 77


def run_cases(kind: str, cases: list[Case]) -> tuple[int, list[Case]]:
    """Runs the cases on a fresh display of that kind; returns how many passed, and the cases
    that failed."""
    passed = 0
    failed: list[Case] = []
    began = time.monotonic()
    with DISPLAYS[kind]() as display:
        print(f"== {kind}: {display.description}, display {display.name}, {len(cases)} cases",
              flush=True)
        for case in cases:
            started = time.monotonic()
            try:
                case(display)
            except Exception:
                failed.append(case)
                FAILURES.mkdir(parents=True, exist_ok=True)
                shot = FAILURES / f"{kind}-{case.__name__}.png"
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
    print(f"== {kind}: {passed} passed, {len(failed)} failed in "
          f"{time.monotonic() - began:.1f} s", flush=True)
    return passed, failed


def main(arguments: list[str]) -> int:
    exit_on_terminate()
    parser = argparse.ArgumentParser(description="The end-to-end suite.")
    parser.add_argument("--display", action="append", choices=list(DISPLAYS), dest="kinds",
                        help="a kind of display to run on (all but wine unless given)")
    parser.add_argument("names", nargs="*", help="run only cases whose names contain one")
    options = parser.parse_args(arguments)
    for module in CASE_MODULES:
        importlib.import_module(module)
    kinds = options.kinds or DEFAULT_KINDS
    wine_kinds = [kind for kind in kinds if kind.startswith("wine")]
    if wine_kinds and not WINDOWS_EXECUTABLE.is_file():
        print(f"{', '.join(wine_kinds)}: skipped, {WINDOWS_EXECUTABLE} was not built (the "
              "windows preset has no Windows backend)")
        kinds = [kind for kind in kinds if kind not in wine_kinds]
        if not kinds:
            return SKIPPED
    for program in {program for kind in kinds for program in PROGRAMS[kind]}:
        if not program.is_file():
            print(f"{program} is missing: build the release preset (make release), or for "
                  "wine the windows preset, first")
            return 2
    selected = [case for case in CASES
                if not options.names or any(name in case.__name__ for name in options.names)]
    shutil.rmtree(FAILURES, ignore_errors=True)
    passed = failed = again = 0
    began = time.monotonic()
    for kind in kinds:
        more_passed, failures = run_cases(kind, selected)
        if failures:
            # For a compositor's own flake: the failed cases run once more on a fresh display,
            # and a case counts as failed only when it fails on both. The first failures stay
            # in the output, and the last lines say how many needed the second display.
            print(f"== {kind}: the {len(failures)} failed cases once more, on a fresh display",
                  flush=True)
            passed_again, failures = run_cases(kind, failures)
            again += passed_again
            more_passed += passed_again
        passed, failed = passed + more_passed, failed + len(failures)
    print(f"end-to-end suite took {time.monotonic() - began:.1f} s")
    print(f"{again} cases passed only on a second display")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

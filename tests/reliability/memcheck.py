"""Runs the shipped game through a short session under valgrind's memcheck and fails on any
memory error (invalid reads and writes, use of unset values, bad frees) and on any block
definitely lost. Suppressions, each with its proof, are in memcheck.supp.

usage: PYTHONPATH=tests/e2e /usr/bin/python3 tests/reliability/memcheck.py EXECUTABLE LOG
(the end-to-end harness drives the game; `make memcheck` sets the path)"""

import os
import sys

import scripted_play
from harness import Display, exit_on_terminate

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "memcheck.supp")
FOUND_ERRORS = 99  # valgrind's status when it found something; the game's own is 0


def main(executable, log):
    exit_on_terminate()
    command = [
        "valgrind",
        "--tool=memcheck",
        "--leak-check=full",
        "--show-leak-kinds=definite",
        "--errors-for-leak-kinds=definite",
        f"--error-exitcode={FOUND_ERRORS}",
        f"--suppressions={SUPPRESSIONS}",
        "--num-callers=40",
        f"--log-file={log}",
        executable,
    ]
    # Under valgrind the game starts and runs some fifty times slower.
    with Display() as display:
        status = scripted_play.play(display, command, 300)

    with open(log) as report:
        keys = ("definitely lost:", "indirectly lost:", "possibly lost:", "still reachable:", "suppressed:",
                "ERROR SUMMARY:")
        summary = [line.split("== ", 1)[-1].strip() for line in report if any(key in line for key in keys)]
    for line in summary:
        print(f"memcheck: {line}")
    if status == FOUND_ERRORS:
        print(f"memcheck: errors found, see {log}", file=sys.stderr)
        return 1
    if status != 0:
        print(f"memcheck: the game ended with status {status}, not 0", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

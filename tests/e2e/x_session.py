"""Runs a command on a private display of the end-to-end harness, for the scripts that need
one (the package checks, the screenshot, the benchmarks):

    /usr/bin/python3 tests/e2e/x_session.py [--no-window-manager] [--size WxH] -- COMMAND...

The command runs with the display's environment (see harness.Display) and AIMCLICK_X_SESSION
set, so that a script can start itself again under this launcher when it is not. When the
command ends, every process the display started is stopped; the exit status is the command's.
"""

import argparse
import subprocess
import sys

from harness import Display, exit_on_terminate


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--no-window-manager", action="store_true")
    parser.add_argument("--size", default="1280x1024", help="the screen, WIDTHxHEIGHT")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args(argv)
    width, height = (int(n) for n in args.size.split("x"))
    exit_on_terminate()
    with Display((width, height), window_manager=not args.no_window_manager) as display:
        return subprocess.run(args.command, env={**display.env, "AIMCLICK_X_SESSION": "1"},
                              check=False).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""Runs the shipped game through a short session under strace and fails if it opened a file for
writing, changed the file system, or used a socket for anything but the X server.

The one other peer allowed is the desktop session bus named in DBUS_SESSION_BUS_ADDRESS: Qt's
platform integration asks it about accessibility and theme settings on every desktop, and the
game has no say in that. No file, no other socket, no network.

usage: PYTHONPATH=tests/e2e /usr/bin/python3 tests/reliability/strace_check.py EXECUTABLE
(the end-to-end harness drives the game; `make reliability-checks` sets the path)"""

import glob
import re
import sys
import tempfile

import scripted_play
from harness import ABSENT_SESSION_BUS, Display, exit_on_terminate

WRITING_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
OPEN = re.compile(r"^(open|openat|openat2|creat)\(")
# Calls that change the file system when they succeed.
CHANGE = re.compile(
    r"^(mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|"
    r"truncate|chmod|fchmodat|chown|fchownat|lchown|mknod|mknodat|utimensat)\(.*= 0$"
)
SOCKET = re.compile(r"^socket\((AF_\w+)")
CONNECT = re.compile(r"^connect\(\d+, \{sa_family=(AF_\w+)(?:, sun_path=(@?)\"([^\"]*)\")?")
SERVER_SIDE = re.compile(r"^(bind|listen|accept|accept4|socketpair)\(")


def allowed_peer(family, path):
    if family != "AF_UNIX":
        return False
    return re.fullmatch(r"/tmp/\.X11-unix/X\d+", path) is not None or path == ABSENT_SESSION_BUS


def findings(lines):
    """Every call in the trace that breaks the rules, with the reason."""
    found = []
    for line in lines:
        call = line.rstrip("\n")
        if OPEN.match(call) and (call.startswith("creat(") or WRITING_FLAGS.search(call.split("=")[0])):
            found.append(("opens a file for writing", call))
        elif CHANGE.match(call):
            found.append(("changes the file system", call))
        elif (m := SOCKET.match(call)) and m.group(1) != "AF_UNIX":
            found.append(("creates a network socket", call))
        elif (m := CONNECT.match(call)) and not allowed_peer(m.group(1), m.group(3) or ""):
            found.append(("connects to a peer other than the X server", call))
        elif SERVER_SIDE.match(call):
            found.append(("offers or pairs a socket", call))
    return found


def main(executable):
    exit_on_terminate()
    with tempfile.TemporaryDirectory(prefix="aimclick-strace-") as traces:
        # One trace file per thread, so no call is split by another thread's.
        command = ["strace", "-ff", "-qq", "-o", f"{traces}/trace", "-e", "trace=%file,%network,%desc", executable]
        with Display() as display:
            status = scripted_play.play(display, command, 60)
        lines = [line for path in sorted(glob.glob(f"{traces}/trace.*")) for line in open(path, errors="replace")]

    sockets = [line.strip() for line in lines if CONNECT.match(line)]
    print(f"strace: {len(lines)} calls traced, exit status {status}; connections:")
    for line in sockets:
        print(f"  {line}")
    problems = findings(lines)
    for reason, call in problems:
        print(f"strace: the game {reason}: {call}", file=sys.stderr)
    if status != 0:
        print(f"strace: the game ended with status {status}, not 0", file=sys.stderr)
    if problems or status != 0:
        return 1
    print("strace: no file opened for writing, no change to the file system, no socket but the X server's")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

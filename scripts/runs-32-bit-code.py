"""Tells whether this machine's kernel runs 32-bit x86 programs, which 32-bit Wine is: some
kernels are built without them (no IA32 emulation) and refuse to start one.

    /usr/bin/python3 scripts/runs-32-bit-code.py

runs the smallest 32-bit program there is (one that exits with status 32 through the i386
system call) and ends with 0 when it ran, 77 (ctest's skip code) when the kernel refused it,
and 1 when something else went wrong.
"""

import errno
import os
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
STATUS = 32
BASE = 0x08048000


def tiny_program() -> bytes:
    """An i386 ELF executable of one loadable segment: exit(STATUS) by int 0x80."""
    code = bytes([0xB8, 1, 0, 0, 0,         # mov eax, 1 (exit)
                  0xBB, STATUS, 0, 0, 0,    # mov ebx, STATUS
                  0xCD, 0x80])              # int 0x80
    header_size, segment_header_size = 52, 32
    size = header_size + segment_header_size + len(code)
    header = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9) + struct.pack(
        "<HHIIIIIHHHHHH", 2, 3, 1, BASE + header_size + segment_header_size, header_size, 0, 0,
        header_size, segment_header_size, 1, 0, 0, 0)
    segment = struct.pack("<IIIIIIII", 1, 0, BASE, BASE, size, size, 5, 0x1000)
    return header + segment + code


def main() -> int:
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "tiny32")
        with open(program, "wb") as out:
            out.write(tiny_program())
        os.chmod(program, 0o755)
        try:
            status = subprocess.run([program], check=False).returncode
        except OSError as failure:
            if failure.errno == errno.ENOEXEC:
                print("skipped: this machine's kernel runs no 32-bit programs "
                      "(a tiny i386 program was refused: exec format error)")
                return SKIPPED
            print(f"runs-32-bit-code.py: the tiny i386 program did not start: {failure}",
                  file=sys.stderr)
            return 1
    if status != STATUS:
        print(f"runs-32-bit-code.py: the tiny i386 program ended with {status}, not {STATUS}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Checks the Windows program's zip: one folder named after the version holding exactly the
program, the licence and the readme; the program as built, a GUI program for MACHINE
(x86-64 or i386); the texts with Windows line endings, the licence the project's own.

    /usr/bin/python3 check_zip.py ZIP EXE LICENSE VERSION MACHINE
"""

import sys
import zipfile
from pathlib import Path

from pe_header import problems


def main(argv: list[str]) -> int:
    archive, exe, licence, version = Path(argv[0]), Path(argv[1]), Path(argv[2]), argv[3]
    machine = argv[4]
    folder = f"aimclick-{version}/"
    failures = []
    with zipfile.ZipFile(archive) as opened:
        files = {info.filename: opened.read(info) for info in opened.infolist()
                 if not info.is_dir()}
    expected = {folder + name for name in ("aimclick.exe", "LICENSE.txt", "readme.txt")}
    if set(files) != expected:
        failures.append(f"the zip holds {sorted(files)}, not {sorted(expected)}")
    if files.get(folder + "aimclick.exe") != exe.read_bytes():
        failures.append("its aimclick.exe is not the one built")
    for name, data in files.items():
        if name.lower().endswith(".exe"):
            failures += problems(name, data, machine)
    for name in ("LICENSE.txt", "readme.txt"):
        text = files.get(folder + name, b"")
        if not text or text.count(b"\n") != text.count(b"\r\n"):
            failures.append(f"{name} does not end every line with CR LF")
    if files.get(folder + "LICENSE.txt", b"").replace(b"\r\n", b"\n") != licence.read_bytes():
        failures.append("LICENSE.txt is not the project's LICENSE")
    if f"aimclick {version}".encode() not in files.get(folder + "readme.txt", b""):
        failures.append(f"readme.txt does not name version {version}")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if not failures:
        print(f"zip: {archive.name} holds {', '.join(sorted(files))} as it should")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

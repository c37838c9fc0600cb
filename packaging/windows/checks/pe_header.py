"""Reads what Windows reads first in a program: the PE header's machine and subsystem, and
the machine its manifest names. A program of the console subsystem gets a console window
from Windows when it is started from Explorer or a shortcut, and one whose manifest names
another machine is refused ("side-by-side configuration is incorrect"); Wine does neither,
so only the file tells.

    /usr/bin/python3 pe_header.py MACHINE PROGRAM...

fails unless every PROGRAM is a GUI program for MACHINE (x86-64 or i386) whose manifest, if
it has one, names that machine or any. The package checks import `problems` for the
programs inside the zip and the installer.
"""

import re
import struct
import sys
from pathlib import Path

import pefile

MACHINES = {0x8664: "x86-64", 0x014C: "i386"}
SUBSYSTEMS = {2: "GUI", 3: "console"}
# processorArchitecture in a manifest, for each machine.
MANIFEST_MACHINES = {"x86-64": "amd64", "i386": "x86"}


def header(data: bytes) -> tuple[str, str]:
    """The machine and the subsystem a PE file names, or ValueError when it is none."""
    if data[:2] != b"MZ" or len(data) < 64:
        raise ValueError("no MZ header")
    (offset,) = struct.unpack_from("<I", data, 60)
    if data[offset:offset + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    (machine,) = struct.unpack_from("<H", data, offset + 4)
    # The optional header follows the 20-byte file header; its subsystem field lies at 68 in
    # both the PE32 and the PE32+ form.
    (subsystem,) = struct.unpack_from("<H", data, offset + 24 + 68)
    return (MACHINES.get(machine, f"machine {machine:#06x}"),
            SUBSYSTEMS.get(subsystem, f"subsystem {subsystem}"))


def manifest_machines(data: bytes) -> list[str]:
    """The processorArchitecture values of the program's own assembly in its manifests."""
    program = pefile.PE(data=data, fast_load=True)
    program.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    resources = getattr(program, "DIRECTORY_ENTRY_RESOURCE", None)
    found = []
    for kind in resources.entries if resources else []:
        if kind.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for named in kind.directory.entries:
            for language in named.directory.entries:
                entry = language.data.struct
                text = program.get_data(entry.OffsetToData, entry.Size).decode(errors="replace")
                # The first assemblyIdentity is the program's; later ones are its dependencies.
                identity = re.search(r"<assemblyIdentity\b[^>]*>", text)
                named_machine = identity and re.search(
                    r'processorArchitecture\s*=\s*"([^"]*)"', identity.group(0))
                if named_machine:
                    found.append(named_machine.group(1))
    return found


def problems(name: str, data: bytes, machine: str) -> list[str]:
    """What keeps the program from being a GUI program for that machine, if anything."""
    try:
        found_machine, subsystem = header(data)
    except (ValueError, struct.error) as failure:
        return [f"{name} is no Windows program: {failure}"]
    found = []
    if found_machine != machine:
        found.append(f"{name} is built for {found_machine}, not {machine}")
    if subsystem != "GUI":
        found.append(f"{name} is a {subsystem} program: Windows opens a console window for it")
    for named in manifest_machines(data):
        if named.lower() not in ("*", MANIFEST_MACHINES.get(machine)):
            found.append(f"{name}'s manifest names the machine {named}: Windows refuses to start "
                         f"it on {machine}")
    return found


def main(argv: list[str]) -> int:
    machine, programs = argv[0], [Path(name) for name in argv[1:]]
    failures = [problem for program in programs
                for problem in problems(program.name, program.read_bytes(), machine)]
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if not failures:
        print(f"{', '.join(program.name for program in programs)}: GUI programs for {machine}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

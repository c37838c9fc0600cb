"""Installs the Windows program with its installer under Wine, silently (`/S`), into another
folder and then into its own, which takes the first install away; checks the files, the
Start-menu shortcut and the entry under Apps & features; starts the installed game from its
shortcut, waits for its window and closes it; uninstalls silently; and checks that nothing
is left behind: no file or folder, no shortcut, no registry value naming the program. The
installer and every program it installs must be GUI programs for MACHINE (x86-64 or i386).

    /usr/bin/python3 check_installer.py --wine COMMAND --machine MACHINE INSTALLER EXE VERSION

COMMAND runs a Windows program under Wine in the project's prefix (scripts/wine-run.sh); EXE
is the program the installer must have installed, byte for byte. Without a display of the
end-to-end harness, the script starts itself again on one, with openbox.
"""

import argparse
import contextlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
E2E = HERE.parents[2] / "tests" / "e2e"
sys.path.insert(0, str(E2E))

from harness import Display, Window, stop_descendant, wait_until  # noqa: E402
from pe_header import problems  # noqa: E402

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\aimclick"
INSTALLED_FILES = {"aimclick.exe", "LICENSE.txt", "readme.txt", "uninstall.exe"}
WINE_TIMEOUT = 120


class CheckFailed(Exception):
    pass


STARTED = time.monotonic()


def passed(what: str) -> None:
    print(f"ok ({time.monotonic() - STARTED:4.1f} s): {what}")


def expect(condition: bool, what: str) -> None:
    if not condition:
        raise CheckFailed(what)
    passed(what)


class Wine:
    def __init__(self, command: list[str]):
        self.command = command

    def run(self, *args: str, check: bool = True) -> subprocess.CompletedProcess:
        done = subprocess.run([*self.command, *args], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=WINE_TIMEOUT)
        if check and done.returncode != 0:
            raise CheckFailed(f"{' '.join(args)} ended with status {done.returncode}: "
                              f"{done.stderr.decode(errors='replace').strip()}")
        return done

    def start(self, *args: str) -> None:
        """Runs a program that starts another and returns; the other keeps no pipe of ours."""
        done = subprocess.run([*self.command, *args], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=WINE_TIMEOUT)
        if done.returncode != 0:
            raise CheckFailed(f"{' '.join(args)} ended with status {done.returncode}")

    def output(self, *args: str) -> str:
        return self.run(*args).stdout.decode(errors="replace")

    def variables(self, *names: str) -> list[str]:
        """Variables of the Windows environment, such as LOCALAPPDATA."""
        echoed = self.output("cmd", "/c", "&".join(f"echo %{name}%" for name in names))
        return [line.strip() for line in echoed.splitlines()]

    def unix_paths(self, *windows_paths: str) -> list[Path]:
        return [Path(line) for line in self.output("winepath", "-u", *windows_paths).splitlines()]

    def key_values(self, key: str) -> dict[str, str] | None:
        """The values of a registry key, or None when there is no such key."""
        done = self.run("reg", "query", key, check=False)
        if done.returncode != 0:
            return None
        values = {}
        for line in done.stdout.decode(errors="replace").splitlines():
            found = re.match(r"\s+(.+?)\s+REG_\w+\s+(.*?)\s*$", line)
            if found:
                values[found.group(1)] = found.group(2)
        return values

    def lines_naming_the_program(self, hive: str) -> set[str]:
        """The lines of an export of a whole hive that name the program."""
        with tempfile.TemporaryDirectory() as folder:
            exported = Path(folder) / "hive.reg"
            self.run("regedit", "/E", str(exported), hive)
            text = exported.read_bytes().decode("utf-16")
        return {line for line in text.splitlines() if "aimclick" in line.lower()}


def tree(root: Path, skip: set[Path]) -> set[Path]:
    """Every file and folder under root, leaving out the folders in skip and what they hold."""
    found = set()
    for folder, folders, files in os.walk(root):
        folders[:] = [name for name in folders if Path(folder, name) not in skip]
        found.update(Path(folder, name) for name in folders + files)
    return found


def program_of(pid: int) -> str:
    """The first word of a process's command line, "" once it has ended."""
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
    except OSError:
        return ""


def program_pid(display: Display, exe: str) -> int | None:
    """The process id of a managed window's process that runs `exe` (a Windows path): Wine
    gives each process the Windows path of its program as its command line."""
    for window in display.clients():
        pid = window.pid()
        if pid is not None and program_of(pid).lower() == exe.lower() and window.viewable():
            return pid
    return None


def game_window(display: Display, pid: int) -> Window | None:
    """The game's window among the process's (its task bar window is another)."""
    return next((window for window in display.clients()
                 if window.pid() == pid and window.title() == "Form1" and window.viewable()),
                None)


def places(wine: Wine) -> tuple[str, str, str]:
    """Where the installer puts the program and its shortcut, and the temporary folder."""
    local, roaming, temp = wine.variables("LOCALAPPDATA", "APPDATA", "TEMP")
    return (local + r"\Programs\aimclick",
            roaming + r"\Microsoft\Windows\Start Menu\Programs\aimclick.lnk", temp)


def check_programs(paths: list[Path], machine: str) -> None:
    found = [problem for path in paths
             for problem in problems(path.name, path.read_bytes(), machine)]
    expect(not found, f"GUI programs for {machine}: {', '.join(path.name for path in paths)}"
           + "".join(f"; {problem}" for problem in found))


def check(wine: Wine, display: Display, installer: Path, exe: Path, version: str,
          machine: str) -> None:
    check_programs([installer], machine)
    folder_win, shortcut_win, temp_win = places(wine)
    folder, shortcut, temp, drive_c = wine.unix_paths(folder_win, shortcut_win, temp_win, "C:\\")
    temp, drive_c = temp.resolve(), drive_c.resolve()
    # Wine itself writes under windows\ and the temporary folder while programs run.
    skipped = {drive_c / "windows", temp}
    files_before = tree(drive_c, skipped)
    registry_before = wine.lines_naming_the_program("HKEY_CURRENT_USER")
    expect(not folder.exists() and wine.key_values("HKCU\\" + UNINSTALL_KEY) is None,
           "the program is not installed yet")

    # An install in another folder first, which an install into the usual folder must take
    # away. (Without /D= the installer would go where the first install is.)
    elsewhere_win = folder_win + "-elsewhere"
    elsewhere = wine.unix_paths(elsewhere_win)[0]
    wine.run(str(installer), "/S", f"/D={elsewhere_win}")
    expect((elsewhere / "aimclick.exe").is_file(), f"/D= installs into {elsewhere_win}")

    wine.run(str(installer), "/S", f"/D={folder_win}")
    expect(not elsewhere.exists(), "installing again elsewhere removes the first install")
    installed = set(os.listdir(folder)) if folder.is_dir() else set()
    expect(installed == INSTALLED_FILES,
           f"{folder_win} holds {', '.join(sorted(INSTALLED_FILES))}")
    expect((folder / "aimclick.exe").read_bytes() == exe.read_bytes(),
           "the installed aimclick.exe is the one built")
    check_programs(sorted(folder.glob("*.exe")), machine)
    expect(shortcut.is_file(), "the Start-menu shortcut of the current user is there")
    entry = wine.key_values("HKCU\\" + UNINSTALL_KEY) or {}
    expected_entry = {
        "DisplayName": "aimclick",
        "DisplayVersion": version,
        "InstallLocation": folder_win,
        "UninstallString": f'"{folder_win}\\uninstall.exe"',
        "QuietUninstallString": f'"{folder_win}\\uninstall.exe" /S',
        "DisplayIcon": folder_win + r"\aimclick.exe,0",
    }
    expect({name: entry.get(name) for name in expected_entry} == expected_entry,
           f"the uninstall entry under HKCU: {expected_entry}")
    expect(wine.key_values("HKLM\\" + UNINSTALL_KEY) is None, "nothing under HKLM")

    # The shortcut, opened as the Start menu opens it, starts the installed program.
    wine.start("start", "/unix", str(shortcut))
    installed_exe = folder_win + r"\aimclick.exe"
    pid = wait_until(lambda: program_pid(display, installed_exe), 30,
                     f"a window of {installed_exe}")
    window = wait_until(lambda: game_window(display, pid), 10,
                        "the installed game to show its window, Form1")
    passed("the installed game shows its window, Form1")
    window.close()
    wait_until(lambda: not program_of(pid), 10, "the game to end once closed")
    passed("closing the window ends the game")

    # A running uninstaller cannot delete itself, so NSIS's copies itself to the temporary
    # folder, starts the copy and returns at once; `_?=` runs it in place, from a copy of
    # ours, and waits.
    uninstaller = shlex.split(entry["UninstallString"], posix=False)[0].strip('"')
    with tempfile.TemporaryDirectory() as copy_folder:
        copy = Path(copy_folder) / "uninstall.exe"
        shutil.copy(wine.unix_paths(uninstaller)[0], copy)
        wine.run(str(copy), "/S", f"_?={folder_win}")
    expect(not folder.exists(), f"{folder_win} is gone")
    expect(not shortcut.exists(), "the shortcut is gone")
    expect(wine.key_values("HKCU\\" + UNINSTALL_KEY) is None, "the uninstall entry is gone")
    left = sorted(str(path) for path in tree(drive_c, skipped) - files_before)
    expect(not left, f"no file or folder is left on drive C: {left}")
    registry_left = sorted(wine.lines_naming_the_program("HKEY_CURRENT_USER") - registry_before)
    expect(not registry_left, f"no registry line of HKCU names the program: {registry_left}")


def clean_up(wine: Wine) -> None:
    """After a failure, stops the installed game if it runs and removes what the run may have
    left, so the next one starts clean."""
    folder_win, shortcut_win, _ = places(wine)
    installed_exe = folder_win + r"\aimclick.exe"
    for pid in (int(name) for name in os.listdir("/proc") if name.isdigit()):
        if program_of(pid).lower() == installed_exe.lower():
            stop_descendant(pid)
    folder, elsewhere, shortcut = wine.unix_paths(folder_win, folder_win + "-elsewhere",
                                                  shortcut_win)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(elsewhere, ignore_errors=True)
    shortcut.unlink(missing_ok=True)
    with contextlib.suppress(OSError):
        folder.parent.rmdir()  # the user's programs folder, when the installer made it
    wine.run("reg", "delete", "HKCU\\" + UNINSTALL_KEY, "/f", check=False)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", required=True,
                        help="runs a Windows program (scripts/wine-run.sh), split like a shell")
    parser.add_argument("--machine", required=True, choices=("x86-64", "i386"))
    parser.add_argument("installer", type=Path)
    parser.add_argument("exe", type=Path)
    parser.add_argument("version")
    args = parser.parse_args(argv)
    if not os.environ.get("AIMCLICK_X_SESSION"):
        return subprocess.run([sys.executable, str(E2E / "x_session.py"), "--",
                               sys.executable, __file__, *argv], check=False).returncode

    # The display x_session.py started, which this process was given.
    display = Display()
    display.name = os.environ["DISPLAY"]
    display.env = display.screen_env = dict(os.environ)
    wine = Wine(shlex.split(args.wine))
    try:
        check(wine, display, args.installer.resolve(), args.exe.resolve(), args.version,
              args.machine)
    except (CheckFailed, TimeoutError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        clean_up(wine)
        return 1
    print("installer: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

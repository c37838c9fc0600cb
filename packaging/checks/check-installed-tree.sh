#!/usr/bin/env bash
# Installs the game from a build directory into a temporary prefix and checks the result the
# way a desktop sees it: the desktop entry and the AppStream metadata validate, the entry
# points at the installed executable, and the installed executable, started under Xvfb,
# opens a window whose class is the entry's StartupWMClass and whose icon is the installed
# one, image for image.
#   usage: check-installed-tree.sh <build directory>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${AIMCLICK_X_SESSION:-} ]] ||
  exec /usr/bin/python3 "$here/../../tests/e2e/x_session.py" --no-window-manager -- "$0" "$@"
build=$(realpath "${1:?usage: check-installed-tree.sh <build directory>}")
source "$here/../x-clients.sh"

prefix=$(mktemp -d)
game_pid=
cleanup() {
  stop_pid "$game_pid"
  rm -rf "$prefix"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

entries=("$prefix"/share/applications/*.desktop)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || fail "expected one desktop entry"
[[ ${#metainfo[@]} -eq 1 && -f ${metainfo[0]} ]] || fail "expected one AppStream file"
entry=${entries[0]}

desktop-file-validate "$entry"
echo "desktop-file-validate: $(basename "$entry") is valid"
appstreamcli validate --no-net "${metainfo[0]}"

key() { sed -n "s/^$1=//p" "$entry"; }
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[[ $launchable == "$(basename "$entry")" ]] ||
  fail "the AppStream file launches '$launchable', but the entry is $(basename "$entry")"
executable=$prefix/bin/$(key Exec)
[[ -x $executable ]] || fail "Exec=$(key Exec) is not an installed executable"

"$executable" &
game_pid=$!
window=$(wait_for_window "$(key StartupWMClass)" "$game_pid") ||
  fail "no window of class '$(key StartupWMClass)' (StartupWMClass); windows: $(xwininfo -root -children)"
echo "window $window has the class the entry names: $(xprop -id "$window" WM_CLASS)"

# -len: xprop cuts long properties short by default, and the 256-pixel image is long.
xprop -len 100000000 -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
  "$build/packaging/checks/window_icon_matches" "$prefix/share/icons/hicolor" "$(key Icon)" ||
  fail "the window's icon is not the installed icon '$(key Icon)'"
echo "installed tree: all checks passed"

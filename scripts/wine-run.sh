#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, build/wine-prefix (or, with
# WINEARCH=win32 for the 32-bit build, build/wine-prefix-win32; or $WINEPREFIX), which it
# creates on first use. Nothing is written under the home folder, and Wine offers to install
# nothing. The exit status is the program's. With AIMCLICK_WINE_DPI (say 192), the prefix is
# one of that screen scale, made so, its name ending in -192dpi.
#   usage: [WINEARCH=win32] [AIMCLICK_WINE_DPI=192] wine-run.sh PROGRAM.exe [ARGUMENT...]
# Wine stays silent unless AIMCLICK_WINEDEBUG gives its channels (e.g. +msg,+event).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=${WINEARCH:-win64}
if [[ "$WINEARCH" == win32 ]]; then
  prefix=$root/build/wine-prefix-win32
else
  prefix=$root/build/wine-prefix
fi
dpi=${AIMCLICK_WINE_DPI:-}
[[ -n "$dpi" ]] && prefix+=-${dpi}dpi
export WINEPREFIX=${WINEPREFIX:-$prefix}
export WINEDEBUG=${AIMCLICK_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The loader that matches the program. /usr/bin/wine is the 32-bit loader once wine32 is
# installed, and it would start a 64-bit program as a second process (through start.exe),
# whose window then names a process id nobody started. A Windows program is told by its PE
# header's machine field; a built-in one (cmd.exe, reg, start) runs as the prefix's own kind.
loader_for() {
  local machine=""
  if [[ -f "$1" ]]; then
    local offset
    offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
    [[ -n "$offset" ]] && machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
  fi
  case "$machine" in
    8664) echo /usr/lib/wine/wine64 ;;
    014c) echo /usr/lib/wine/wine ;;
    *) [[ "$WINEARCH" == win32 ]] && echo /usr/lib/wine/wine || echo /usr/lib/wine/wine64 ;;
  esac
}
prefix_loader=$(loader_for "")

# Several ctest runs may start at once: one creates the prefix, the others wait for it.
mkdir -p "$(dirname "$WINEPREFIX")"
if [[ ! -f "$WINEPREFIX/.created" ]]; then
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.created" ]]; then
      "$prefix_loader" wineboot.exe -i >/dev/null 2>&1 || { echo "wine-run.sh: wineboot failed in $WINEPREFIX" >&2; exit 1; }
      # The screen's scale is the prefix's, read by each program as it starts.
      if [[ -n "$dpi" ]]; then
        "$prefix_loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
          >/dev/null 2>&1 || { echo "wine-run.sh: cannot set $dpi DPI in $WINEPREFIX" >&2; exit 1; }
      fi
      /usr/bin/wineserver -w
      touch "$WINEPREFIX/.created"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# Wine's server outlives each program by 60 s, so a suite's many short runs do not each pay
# for starting it and Wine's services (about 1.5 s). Its desktop stays on the X display it
# started on, so a run on another display (or none) starts a new one. When this starts the
# server, the services start here too, apart from the caller's output: a service holding that
# open would keep a caller that reads it to the end (ctest's test discovery) waiting 60 s.
server_display="$WINEPREFIX.display"
(
  flock 9
  if [[ "$(cat "$server_display" 2>/dev/null)" != "display=${DISPLAY:-}" ]]; then
    /usr/bin/wineserver -k 2>/dev/null || true
    /usr/bin/wineserver -w
  fi
  if /usr/bin/wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    echo "display=${DISPLAY:-}" >"$server_display"
    "$prefix_loader" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.server.lock"

loader=$(loader_for "${1:-}")
if [[ ! -x "$loader" ]]; then
  echo "wine-run.sh: $loader is missing, which ${1:-this prefix} needs" >&2
  exit 127
fi
exec "$loader" "$@"

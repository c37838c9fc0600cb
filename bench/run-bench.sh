#!/usr/bin/env bash
# Runs every benchmark against the release build on a display of its own and prints one
# table, also written as JSON. Usage: bench/run-bench.sh BUILD_DIR OUT_DIR [PHASE...]
# PHASE is one of the probe's (startup, play, ticks); windows: the start-up and the tick
# benchmarks of the Windows build (WINDOWS_BUILD_DIR, by default `windows` beside BUILD_DIR) under Wine; or web:
# the web build's site (WEB_BUILD_DIR, by default `web` beside BUILD_DIR) in headless Chromium
# beside a plain page (bench/web/web_bench.py).
set -euo pipefail

here=$(dirname "$(realpath "$0")")
# A display of its own, without a window manager: the end-to-end harness's launcher runs this
# script again on one.
[[ -n ${AIMCLICK_X_SESSION:-} ]] ||
  exec /usr/bin/python3 "$here/../tests/e2e/x_session.py" --no-window-manager --size 1280x1024 \
    -- "$0" "$@"

build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
shift 2

log="$out/programs.log"
load_at_start=$(cut -d' ' -f1 /proc/loadavg)
: >"$log"
trap 'exit 130' INT TERM HUP

windows_build=$(realpath "${WINDOWS_BUILD_DIR:-$(dirname "$build")/windows}")
web_build=$(realpath "${WEB_BUILD_DIR:-$(dirname "$build")/web}")
x11_phases=()
windows=$(($# == 0))
web=$(($# == 0))
for phase in "$@"; do
  case $phase in
    windows) windows=1 ;;
    web) web=1 ;;
    *) x11_phases+=("$phase") ;;
  esac
done
rm -f "$out/x11.json" "$out/micro.json" "$out/windows_startup.json" "$out/windows_ticks.json" \
  "$out/windows_form_ticks.json" "$out/web.json"

if (($# == 0 || ${#x11_phases[@]} > 0)); then
  "$build/bench/xprobe" "$build/src/aimclick" "$build/bench/baseline_qt" "$build/bench/baseline_timer_qt" \
    "$build/bench/baseline_score_qt" \
    "$build/bench/bare_xlib_window" "$build/bench/bare_xlib_jumper" \
    "$out/x11.json" "$log" "${x11_phases[@]}"

  echo "micro-benchmarks" >&2
  "$build/bench/micro_bench" --benchmark_out="$out/micro.json" --benchmark_out_format=json \
    --benchmark_min_time=0.2 >/dev/null
fi

# Each tick source, then the backend's own timer, for 60 s at each of two intervals: about
# ten minutes. Wine takes the output path as a path on its drive Z:, the whole file system.
# On a display of their own with a window manager: without one, Wine holds the GUI thread
# up to about 1.4 s while it maps the message box.
# Start-up under Wine, on this display: the game against a plain Win32 window with the same
# controls (bench/win32/baseline_win32.cpp), and the bare Xlib window as the floor, 31
# interleaved rounds in a warm Wine session of a prefix of its own (a suite's session elsewhere
# is left alone). Each program is started through a script that execs wine-run.sh, which execs
# Wine's loader, so the process the probe starts is the one whose window it waits for.
if ((windows)); then
  wine_prefix=${WINEPREFIX:-$(realpath "$here/..")/build/wine-prefix-bench}
  for program in game:src/aimclick.exe baseline:bench/baseline_win32.exe; do
    printf '#!/bin/sh\nexec %q %q\n' "$(realpath "$here/../scripts/wine-run.sh")" \
      "$windows_build/${program#*:}" >"$out/wine-${program%%:*}.sh"
    chmod +x "$out/wine-${program%%:*}.sh"
  done
  WINEPREFIX=$wine_prefix "$here/../scripts/wine-run.sh" cmd.exe /c exit  # server and services
  WINEPREFIX=$wine_prefix "$build/bench/xprobe" "$out/wine-game.sh" "$out/wine-baseline.sh" - - \
    "$build/bench/bare_xlib_window" - "$out/windows_startup.json" "$log" startup
fi

if ((windows)); then
  wine_run=("/usr/bin/python3" "$here/../tests/e2e/x_session.py" -- "$here/../scripts/wine-run.sh")
  "${wine_run[@]}" "$windows_build/bench/win32_tick_bench.exe" "Z:$out/windows_ticks.json"
  # Built only when the Windows build has the Win32 backend.
  if [[ -f $windows_build/bench/win32_form_tick_bench.exe ]]; then
    "${wine_run[@]}" "$windows_build/bench/win32_form_tick_bench.exe" "Z:$out/windows_form_ticks.json"
  fi
fi

# About four minutes: 30 first visits of each page, 200 clicks and 200 Space presses on each,
# then 200 ticks of both at once.
if ((web)); then
  /usr/bin/python3 "$here/web/web_bench.py" "$web_build/site" "$out/web.json"
fi

/usr/bin/python3 "$here/report.py" "$out/x11.json" "$out/micro.json" "$out/results.json" "$load_at_start" \
  "$out/windows_startup.json" "$out/windows_ticks.json" "$out/windows_form_ticks.json"

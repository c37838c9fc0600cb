#!/usr/bin/env bash
# Runs every benchmark against the release build on a display of its own and prints one
# table, also written as JSON. Usage: bench/run-bench.sh BUILD_DIR OUT_DIR [PHASE...]
set -euo pipefail

build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
shift 2
here=$(dirname "$(realpath "$0")")

log="$out/programs.log"
load_at_start=$(cut -d' ' -f1 /proc/loadavg)
: >"$log"

xvfb_pid=
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$out/display"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Xvfb picks a free display number and writes it once it accepts clients.
: >"$out/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$out/display" 2>>"$log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$out/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start (see $log)" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$out/display" ]] || { echo "Xvfb did not become ready" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$out/display")"
# No session bus: Qt must not try to start one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

"$build/bench/xprobe" "$build/src/aimclick" "$build/bench/baseline_qt" "$build/bench/baseline_timer_qt" \
  "$build/bench/bare_xlib_window" \
  "$out/x11.json" "$log" "$@"

echo "micro-benchmarks" >&2
"$build/bench/micro_bench" --benchmark_out="$out/micro.json" --benchmark_out_format=json \
  --benchmark_min_time=0.2 >/dev/null

/usr/bin/python3 "$here/report.py" "$out/x11.json" "$out/micro.json" "$out/results.json" "$load_at_start"

#!/usr/bin/env bash
# Runs every benchmark against the release build on a display of its own and prints one
# table, also written as JSON. Usage: bench/run-bench.sh BUILD_DIR OUT_DIR [PHASE...]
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

"$build/bench/xprobe" "$build/src/aimclick" "$build/bench/baseline_qt" "$build/bench/baseline_timer_qt" \
  "$build/bench/bare_xlib_window" \
  "$out/x11.json" "$log" "$@"

echo "micro-benchmarks" >&2
"$build/bench/micro_bench" --benchmark_out="$out/micro.json" --benchmark_out_format=json \
  --benchmark_min_time=0.2 >/dev/null

/usr/bin/python3 "$here/report.py" "$out/x11.json" "$out/micro.json" "$out/results.json" "$load_at_start"

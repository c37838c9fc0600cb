#!/usr/bin/env bash
# Runs each libFuzzer target for the given number of seconds, starting from the committed seed
# corpus plus what earlier runs found (kept in build/fuzz/corpus), and prints the executions
# each one reached. Any finding fails the run and leaves the input in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: run-fuzzers.sh SECONDS}
build=build/fuzz
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

run() {
  local target=$1
  shift
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target/ log=$build/$target.log
  mkdir -p "$corpus" "$artifacts"
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$@" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "${target}_fuzzer: FINDING, input saved under $artifacts (full log: $log)" >&2
    return 1
  fi
  local runs units
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
  units=$(find "$corpus" -type f | wc -l)
  echo "${target}_fuzzer: $runs executions in ${seconds} s, no findings; corpus $units inputs"
}

run int_text -max_len=512
run layout -max_len=4096 -dict=fuzz/layout.dict

# Benchmarks: `make bench` measures the release build on a display of its own and prints one
# table (build/bench/results.json holds every figure). Not part of `make test`; the benchmark
# programs build with the release preset, so they cannot rot.
EXTRA_DEPS += libx11-dev libxdamage-dev libxi-dev libbenchmark-dev xdotool python3

.PHONY: bench

bench: release
	bench/run-bench.sh build/release build/bench

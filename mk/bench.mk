# Benchmarks: `make bench` measures the release build on a display of its own and prints one
# table (build/bench/results.json holds every figure), then the Windows build's start-up and ticks under
# Wine, then the web site against a plain page in headless Chromium (build/bench/web.json). Not part of `make test`; the benchmark programs build with the release and windows
# presets, so they cannot rot.
EXTRA_DEPS += libx11-dev libxdamage-dev libxi-dev libbenchmark-dev xdotool python3

.PHONY: bench windows-build

# The Windows build alone, without running its suites (mk/windows.mk runs them).
windows-build: release
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows

bench: release windows-build web-site
	bench/run-bench.sh build/release build/bench

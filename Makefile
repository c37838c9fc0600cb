# Front door. `make run` installs what building and playing need, builds the game and starts
# it; `make test` installs what every suite needs too, builds, and runs every suite.
SHELL := /bin/bash
.DEFAULT_GOAL := run

# What building and running the game need, and nothing more.
RUN_DEPS := g++ cmake make pkg-config qt6-base-dev libgl-dev libxcb1-dev libxcb-xkb-dev libpng-dev fonts-dejavu-core
# What the tests, the package, the fuzzers and the benchmarks need besides; each area adds
# its own in mk/.
EXTRA_DEPS := libgtest-dev libgmock-dev zlib1g-dev xvfb xauth x11-utils
-include mk/*.mk

.PHONY: run test run-deps deps game release debug unit-tests

run-deps:
	@scripts/install-deps.sh $(RUN_DEPS)

deps:
	@scripts/install-deps.sh $(RUN_DEPS) $(EXTRA_DEPS)

# The game alone, without tests or benchmarks, in build/run.
game: run-deps
	@cmake --preset run >/dev/null
	@cmake --build --preset run

run: game
	./build/run/src/aimclick

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug

# Unit tests in the release build and in the sanitizer build.
unit-tests: release debug
	ctest --preset release -L unit
	ctest --preset debug

# The unit tests first, then every further suite, once each: the release build's ctest holds
# them all under their labels (e2e, reliability, package, fuzz), and builds what they need.
test: unit-tests
	ctest --preset release -LE unit

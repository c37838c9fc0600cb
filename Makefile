# Front door. `make run` builds and starts the game; `make test` builds and runs every test.
# Both install the Debian packages they need first.
SHELL := /bin/bash
.DEFAULT_GOAL := run

# Suites beyond the unit tests add themselves here (see mk/).
EXTRA_TESTS :=
EXTRA_DEPS :=
-include mk/*.mk

.PHONY: run test deps release debug unit-tests

deps:
	@scripts/install-deps.sh $(EXTRA_DEPS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug

run: release
	./build/release/src/aimclick

# Unit tests in the release build and in the sanitizer build, then every further suite.
unit-tests: release debug
	ctest --preset release
	ctest --preset debug

test: unit-tests $(EXTRA_TESTS)

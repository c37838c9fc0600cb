# Reliability checks: libFuzzer targets for the readers of untrusted text, checks of the real
# program from outside (strace, a huge paste, a close request during an error report) and
# valgrind's memcheck. `make test` runs the fuzz smoke and the checks through ctest (labels
# fuzz and reliability).
EXTRA_DEPS += clang-14 libclang-rt-14-dev llvm-14 strace valgrind
# The end-to-end harness drives the game for the checks of the real program.
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip

FUZZ_SECONDS ?= 60

# Debian's own Python with the end-to-end harness on its path; no bytecode left in the tree.
RELIABILITY_PYTHON := PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$(CURDIR)/tests/e2e /usr/bin/python3
SHIPPED_GAME := $(CURDIR)/build/release/src/aimclick

.PHONY: fuzz fuzz-smoke fuzz-build reliability-checks memcheck

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Each target for FUZZ_SECONDS, growing its corpus in build/fuzz/corpus.
fuzz: fuzz-build
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# A short run of each target, so a regression fails CI.
fuzz-smoke: release
	ctest --preset release -L fuzz

# The shipped game on a private Xvfb display under openbox, watched from outside.
reliability-checks: release
	ctest --preset release -L reliability

# Not part of `make test`: the shipped game under valgrind through a short session.
memcheck: release
	$(RELIABILITY_PYTHON) tests/reliability/memcheck.py $(SHIPPED_GAME) $(CURDIR)/build/memcheck.log

# Reliability checks: libFuzzer targets for the readers of untrusted text, checks of the real
# program from outside (strace, a huge paste, a close request during an error report) and
# valgrind's memcheck.
EXTRA_DEPS += clang-14 libclang-rt-14-dev llvm-14 strace valgrind
# The end-to-end harness drives the game for the checks of the real program.
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip
EXTRA_TESTS += fuzz-smoke reliability-checks

FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10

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

# A short run of each target inside `make test`, so a regression fails CI.
fuzz-smoke: fuzz-build
	@scripts/run-fuzzers.sh $(FUZZ_SMOKE_SECONDS)

# The shipped game on a private Xvfb display under openbox, watched from outside.
reliability-checks: release
	$(RELIABILITY_PYTHON) -m unittest discover -s tests/reliability -p '*_test.py'
	$(RELIABILITY_PYTHON) tests/reliability/strace_check.py $(SHIPPED_GAME)
	$(RELIABILITY_PYTHON) tests/reliability/close_during_report_check.py $(SHIPPED_GAME)
	$(RELIABILITY_PYTHON) tests/reliability/huge_paste_check.py $(SHIPPED_GAME)

# Not part of `make test`: the shipped game under valgrind through a short session.
memcheck: release
	$(RELIABILITY_PYTHON) tests/reliability/memcheck.py $(SHIPPED_GAME) $(CURDIR)/build/memcheck.log

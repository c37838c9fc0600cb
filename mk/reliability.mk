# Reliability checks: libFuzzer targets for the readers of untrusted text, the strace check of
# the real program, and valgrind's memcheck of it.
EXTRA_DEPS += clang-14 libclang-rt-14-dev llvm-14
EXTRA_TESTS += fuzz-smoke

FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10

.PHONY: fuzz fuzz-smoke fuzz-build

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Each target for FUZZ_SECONDS, growing its corpus in build/fuzz/corpus.
fuzz: fuzz-build
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# A short run of each target inside `make test`, so a regression fails CI.
fuzz-smoke: fuzz-build
	@scripts/run-fuzzers.sh $(FUZZ_SMOKE_SECONDS)

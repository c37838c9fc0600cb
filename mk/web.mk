# WebAssembly: the toolkit's core and the game cross-built with Debian's emscripten, their
# suites run under node. `make test` runs them through ctest (label web). node itself comes
# with emscripten's dependencies.
EXTRA_DEPS += emscripten

.PHONY: web-tests

# Builds build/web (with layoutc and the layout checker of the release build) and runs its
# suites.
web-tests: release
	ctest --preset release -L web

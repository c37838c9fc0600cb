# The Windows program, 64-bit and 32-bit: cross-built with mingw-w64 (POSIX threads, for
# std::mutex), its suites run under Wine (the 32-bit one under 32-bit Wine, wine32 of dpkg's
# i386 architecture) on a private X display with openbox. `make test` runs them through
# ctest (label windows); Wine's recommended packages are not needed.
EXTRA_DEPS += g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386 openbox

.PHONY: windows

# Cross-builds build/windows and build/windows-i686 (with layoutc and the layout checker of
# the release build) and runs their suites.
windows: release
	ctest --preset release -L windows

# The Windows program as users get it.
#   make windows-package  builds the zip and the per-user installer of the 64-bit program in
#                         build/windows/package/ and of the 32-bit one in
#                         build/windows-i686/package/ (the release build first, for the tools
#                         that run on this machine); `make test` checks them under Wine in
#                         each windows build's ctest (label package)
EXTRA_DEPS += nsis

.PHONY: windows-package

windows-package: release
	@for preset in windows windows-i686; do \
	  cmake --preset $$preset >/dev/null && \
	  cmake --build --preset $$preset --target windows_package || exit 1; \
	done
	@ls -l build/windows/package build/windows-i686/package

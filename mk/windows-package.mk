# The Windows program as users get it.
#   make windows-package  builds the zip and the per-user installer in build/windows/package/
#                         (the release build first, for the tools that run on this machine);
#                         `make test` checks both under Wine in the windows build's ctest
#                         (label package)
EXTRA_DEPS += nsis

.PHONY: windows-package

windows-package: release
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows --target windows_package
	@ls -l build/windows/package

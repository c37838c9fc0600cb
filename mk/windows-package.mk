# The Windows program as users get it.
#   make windows-package  builds the zip and the per-user installer of the windows preset in
#                         build/windows/package/; `make test` checks both under Wine through
#                         the windows build's ctest (label package)
EXTRA_DEPS += nsis

.PHONY: windows-package

windows-package: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target layoutc layout_check icoc
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows --target windows_package
	@ls -l build/windows/package

# End-to-end tests: the built program in a real X display under a window manager, and on
# Wayland and XWayland under weston. gdb counts the game's ticks from outside. `make test`
# runs them through ctest (label e2e).
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip gdb weston xwayland qt6-wayland
# The icon inside the Windows program is read with pefile.
EXTRA_DEPS += python3-pefile

.PHONY: e2e

e2e: release
	ctest --preset release -L e2e

# End-to-end tests: the built program in a real X display under a window manager, and on
# Wayland and XWayland under weston. gdb counts the game's ticks from outside.
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip gdb weston xwayland qt6-wayland
EXTRA_TESTS += e2e

.PHONY: e2e

e2e: release
	/usr/bin/python3 -B tests/e2e/run.py

# End-to-end tests: the built program in a real X display under a window manager, and on
# Wayland and XWayland under weston.
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip weston xwayland qt6-wayland
EXTRA_TESTS += e2e

.PHONY: e2e

e2e: release
	/usr/bin/python3 -B tests/e2e/run.py

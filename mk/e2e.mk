# End-to-end tests: the built program in a real X display under a window manager.
EXTRA_DEPS += python3 openbox xdotool imagemagick xclip gdb
EXTRA_TESTS += e2e

.PHONY: e2e

e2e: release
	/usr/bin/python3 -B tests/e2e/run.py

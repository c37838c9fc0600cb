# The game in a web browser: the toolkit's core, the game and the web backend cross-built with
# Debian's emscripten; the layout tools come from the release preset, built for this machine.
#   make web          builds the site and serves it on 127.0.0.1 (the URL is printed)
#   make web-package  copies the site to build/web-site/ and zips it to build/aimclick-web.zip
#   make web-tests    the web preset's suites (label web in `make test`)
WEB_DEPS := emscripten fonttools python3-brotli fonts-dejavu-core python3
EXTRA_DEPS += $(WEB_DEPS) chromium chromium-driver python3-selenium
WEB_PORT ?= 8765
# The accessibility check's engine, at a pinned version, in build/npm (web_accessibility_check).
WEB_NPM_DEPS := axe-core@4.14.1

.PHONY: web web-site web-package web-tests web-host-tools web-npm-deps

deps: web-npm-deps

# Debian's npm, unless a node installed otherwise brought its own.
web-npm-deps:
	@command -v npm >/dev/null || scripts/install-deps.sh npm
	@scripts/install-npm.sh build/npm $(WEB_NPM_DEPS)

web-host-tools:
	@scripts/install-deps.sh $(RUN_DEPS) $(WEB_DEPS)
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target layoutc layout_check icoc

web-site: web-host-tools
	@cmake --preset web >/dev/null
	@cmake --build --preset web --target web_site

web: web-site
	@echo "aimclick is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/site $(WEB_PORT)

web-package: web-site
	@rm -rf build/web-site build/aimclick-web.zip
	@cp -r build/web/site build/web-site
	@cd build/web-site && cmake -E tar cf ../aimclick-web.zip --format=zip .
	@ls -l build/aimclick-web.zip

web-tests: release
	ctest --preset release -L web

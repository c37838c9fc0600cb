# The game as an installable desktop program, and its Debian package.
#   make package         builds build/package/aimclick_<version>_<arch>.deb
#   make package-checks  checks the installed tree and the package; `make test` runs it
EXTRA_DEPS += dpkg-dev file desktop-file-utils appstream lintian
EXTRA_TESTS += package-checks

.PHONY: package package-checks

package: deps
	@packaging/build-package.sh

package-checks: release package
	packaging/checks/check-installed-tree.sh build/release
	packaging/checks/check-package.sh build/package/aimclick_*.deb

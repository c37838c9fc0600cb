# The game as an installable desktop program, and its Debian package.
#   make package         builds build/package/aimclick_<version>_<arch>.deb
#   make package-checks  builds it and checks the installed tree and the package; `make test`
#                        runs them through ctest (label package)
EXTRA_DEPS += dpkg-dev file desktop-file-utils appstream lintian

.PHONY: package package-checks

package: deps
	@packaging/build-package.sh

package-checks: release
	ctest --preset release -L package

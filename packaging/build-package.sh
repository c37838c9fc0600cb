#!/usr/bin/env bash
# Builds the Debian package in build/package, the way Debian builds its own: with the
# hardening flags of dpkg-buildflags, and with the executable in /usr/games, where Debian
# policy wants games (a plain `cmake --install` keeps GNUInstallDirs' bin/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DAIMCLICK_TESTS=OFF \
  -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
rm -f "$build"/*.deb
cmake --build "$build" --parallel 2 --target package

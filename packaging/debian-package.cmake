# The Debian package, built by CPack from the install rules (`make package`). Its
# dependencies come from dpkg-shlibdeps, never from a hand-written list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME aimclick)
set(CPACK_PACKAGE_VENDOR "The aimclick developers")
# No mailing address exists yet; .invalid says so instead of inventing one.
set(CPACK_PACKAGE_CONTACT "The aimclick developers <developers@aimclick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reaction game: click the jumping target in time")
# Debian shows the description in 80 columns, so its lines are broken by hand.
set(CPACK_PACKAGE_DESCRIPTION [[
A one-window reaction game. A tiny aqua target jumps around a play area:
click it for a point; let a whole timer interval pass without a hit and
you lose three. Every score that lands on a multiple of ten shortens the
interval by 400 ms, from 3000 ms down to 600 ms, and then it starts again
at 3000 ms. The score lives only in the edit box at the top, and you may
type into it.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt runs the game as a Wayland client only with its Wayland platform plugin; without it the
# game still runs, through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

# The 32-bit Windows program, for 32-bit Windows and for 64-bit Windows' WoW64. Its programs
# run here under 32-bit Wine, in a win32 prefix of their own (scripts/wine-run.sh).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_prefix i686-w64-mingw32)
set(AIMCLICK_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

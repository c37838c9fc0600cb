# Cross-builds the Windows program with Debian's mingw-w64, POSIX thread model (the win32
# model has no std::mutex, which GoogleTest needs), for the machine that
# mingw-w64-x86_64.cmake or mingw-w64-i686.cmake names. The programs run on Windows needing
# only its system DLLs, and here under Wine (scripts/wine-run.sh) for ctest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's run-time libraries and winpthread go into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine of the program's kind: WINEARCH picks the prefix (win64 unless the toolchain says).
if(NOT AIMCLICK_WINEARCH)
  set(AIMCLICK_WINEARCH win64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEARCH=${AIMCLICK_WINEARCH}
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

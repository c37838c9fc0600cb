# Builds for WebAssembly with Debian's emscripten; the programs run under node here (ctest and
# gtest_discover_tests go through CMAKE_CROSSCOMPILING_EMULATOR).

# Debian's node-acorn lives outside node's default search path, and emcc's JavaScript optimiser,
# run by every optimised link, needs it.
set(emscripten_node_path /usr/share/nodejs)

# node has a global fetch (since 18), which the generated loader then prefers for reading the
# .wasm file and which cannot take a file path: without it the loader reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions are off by default in emscripten: a throw then aborts as a JavaScript error that
# neither our dispatch nor GoogleTest catches. Every object and the link need the flag.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# The heap grows as the tests need it, and returning from main ends the program as a native one
# ends: exit handlers run, output is flushed, and ctest gets the status.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")

set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${emscripten_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${emscripten_node_path})

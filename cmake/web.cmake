# SPDX-License-Identifier: MIT
# WebAssembly (wasm32) with Debian's emscripten, through its own toolchain file. Every program is
# a .js file with its .wasm beside it; the programs run under node (CMAKE_CROSSCOMPILING_EMULATOR,
# which emscripten's toolchain file sets to the node it finds).
set(TOLVARIX_EMSCRIPTEN_ROOT /usr/share/emscripten
    CACHE PATH "The emscripten installation, which holds cmake/Modules/Platform/Emscripten.cmake")
# Named wasm32, so that nothing takes it for x86 (emscripten's default name).
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(${TOLVARIX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions as WebAssembly's own exception handling, in every object and at every link
# (GoogleTest's included): against emscripten's JavaScript-based exceptions it makes smaller
# programs whose calls cost nothing extra when nothing is thrown, and node 18 and every current
# browser run it.
set(CMAKE_C_FLAGS_INIT -fwasm-exceptions)
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fwasm-exceptions)

# emcc's JavaScript optimizer, run at each link, loads Debian's acorn from /usr/share/nodejs,
# where Debian's node looks for modules and a node from elsewhere does not.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

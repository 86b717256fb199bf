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
# (GoogleTest's included); the libraries it needs are in emscripten's prebuilt cache. Measured
# against emscripten's JavaScript-based exceptions (-fexceptions), which send every call that may
# throw through a JavaScript wrapper: tolvarix-cli.js with its .wasm as large within 4 %, the
# core's vectors in a fifth less processor time under node 20 and 18, a failing action about as
# dear. Node 18 and every current browser run it.
set(CMAKE_C_FLAGS_INIT -fwasm-exceptions)
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fwasm-exceptions)

# A release build optimised for size: what a browser loads and compiles before the page is ready,
# the core's results the same bits.
set(CMAKE_C_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")

# emcc's JavaScript optimizer, run at each link, loads Debian's acorn from /usr/share/nodejs,
# where Debian's node looks for modules and a node from elsewhere does not.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

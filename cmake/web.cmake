# SPDX-License-Identifier: MIT
# WebAssembly (wasm32) with Debian's emscripten, through its own toolchain file. Every program is
# a .js file with its .wasm beside it; the programs run under node (CMAKE_CROSSCOMPILING_EMULATOR,
# which emscripten's toolchain file sets to the node it finds).
set(TOLVARIX_EMSCRIPTEN_ROOT /usr/share/emscripten
    CACHE PATH "The emscripten installation, which holds cmake/Modules/Platform/Emscripten.cmake")
# Named wasm32, so that nothing takes it for x86 (emscripten's default name).
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(${TOLVARIX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions through JavaScript (-fexceptions), in every object and at every link (GoogleTest's
# included); the libraries it needs are in emscripten's prebuilt cache. WebAssembly's own
# exception handling (-fwasm-exceptions, the legacy instructions of this emscripten) is left as
# `wasm`, for measuring: WebKit's in-place WebAssembly interpreter never brings a fault's
# exception to its handler, so the first faults of a fresh page die in a loop of std::terminate
# and show no box. Measured against it (bench/web/actions.py): what a served page loads 2.8 %
# larger gzipped; a conversion about a tenth dearer in Chromium and Firefox, an operation and a
# fault as dear, WebKit within its noise; the core's vectors under node 20 a sixth dearer.
set(TOLVARIX_WEB_EXCEPTIONS js CACHE STRING
    "C++ exceptions through JavaScript (js), or as WebAssembly's own (wasm)")
set_property(CACHE TOLVARIX_WEB_EXCEPTIONS PROPERTY STRINGS js wasm)
if(TOLVARIX_WEB_EXCEPTIONS STREQUAL "wasm")
  set(exceptions -fwasm-exceptions)
else()
  set(exceptions -fexceptions)
endif()
set(CMAKE_C_FLAGS_INIT ${exceptions})
set(CMAKE_CXX_FLAGS_INIT ${exceptions})
set(CMAKE_EXE_LINKER_FLAGS_INIT ${exceptions})

# A release build optimised for size, across the whole program at its link (-flto): what a
# browser loads and compiles before the page is ready, the core's results the same bits.
# (Cache entries: CMake would add its own -O3 after an _INIT value.)
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG -flto" CACHE STRING "Flags of a release build")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto" CACHE STRING "Flags of a release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-flto" CACHE STRING "Link flags of a release build")

# emcc's JavaScript optimizer, run at each link, loads Debian's acorn from /usr/share/nodejs,
# where Debian's node looks for modules and a node from elsewhere does not.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

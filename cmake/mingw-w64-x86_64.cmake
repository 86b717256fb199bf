# SPDX-License-Identifier: MIT
# 64-bit Windows (x86_64) with Debian's mingw-w64 compilers; see mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOLVARIX_MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

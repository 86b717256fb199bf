# SPDX-License-Identifier: MIT
# 32-bit Windows (i686) with Debian's mingw-w64 compilers; see mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOLVARIX_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

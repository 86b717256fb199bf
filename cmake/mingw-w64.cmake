# SPDX-License-Identifier: MIT
# Cross-compiling for Windows with Debian's mingw-w64 compilers, posix thread model. Included by
# mingw-w64-i686.cmake and mingw-w64-x86_64.cmake, which set TOLVARIX_MINGW_TARGET (the target
# triple) and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TOLVARIX_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVARIX_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVARIX_MINGW_TARGET}-windres)

# Headers and libraries come from the target's tree only; programs (windres, the build tools)
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVARIX_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in statically, the compiler's runtime and winpthreads included: each
# executable imports only the DLLs that come with Windows itself.
# No time stamp in the PE header: the same sources link to the same bytes on any day.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

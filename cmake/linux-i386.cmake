# SPDX-License-Identifier: MIT
# 32-bit x86 Linux built on 64-bit Debian with Debian's cross compiler g++-i686-linux-gnu (not
# g++-multilib, which cannot be installed beside the aarch64 cross compiler). Its default target
# is a plain i686 without SSE2: Warnings.cmake adds -msse2 -mfpmath=sse for every 32-bit x86 build.
# Everything is linked statically, so that qemu-i386 runs the programs without a 32-bit loader or
# 32-bit libraries on the machine, and without a kernel that runs 32-bit code.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Headers and libraries come from the target's tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

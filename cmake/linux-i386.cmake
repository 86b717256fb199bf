# SPDX-License-Identifier: MIT
# 32-bit x86 Linux built on 64-bit Debian: the host's GCC with -m32 (Debian's g++-multilib).
# Everything is linked statically, so that qemu-i386 runs the programs without a 32-bit loader or
# 32-bit libraries on the machine, and without a kernel that runs 32-bit code.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

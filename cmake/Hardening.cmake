# SPDX-License-Identifier: MIT
# The hardening a Debian package gets from dpkg-buildflags with hardening=+all, and more, in one
# interface target, tolvarix-hardening, which tolvarix-options carries to every target:
#   -fstack-protector-strong    a canary in every function with a local array or address taken
#   -D_FORTIFY_SOURCE=2         checked variants of the C library's copying and formatting calls
#                               (it needs optimisation, so a Debug build goes without)
#   -fstack-clash-protection    stack probes, so a large frame cannot jump over the guard page
#   -fcf-protection             CET: indirect branches land only on endbr64 instructions (a
#                               program is marked for it only when the C library's start files
#                               are too, which Debian 12's are not; the code is ready for it);
#                               on aarch64 its counterpart, -mbranch-protection=standard (BTI
#                               landing pads and signed return addresses)
#   -Wl,-z,relro,-z,now         every relocation done at load, then made read-only (full RELRO)
#   PIE                         executables loaded at a random address
# The Windows builds have their own defences (ASLR and DEP, set by the linker) and take none of
# these, nor does WebAssembly, whose code and stack are out of a program's reach. The sanitizer builds (linux-asan, fuzz) and the 32-bit test build go without: checked
# copies would hide accesses from AddressSanitizer, and qemu-i386 runs plain static programs.
if(WIN32 OR EMSCRIPTEN)
  set(TOLVARIX_HARDENING_DEFAULT OFF)
else()
  set(TOLVARIX_HARDENING_DEFAULT ON)
endif()
option(TOLVARIX_HARDENING "Build with stack protection, fortified calls, full RELRO and PIE"
       ${TOLVARIX_HARDENING_DEFAULT})

add_library(tolvarix-hardening INTERFACE)
target_link_libraries(tolvarix-options INTERFACE tolvarix-hardening)
if(NOT TOLVARIX_HARDENING)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
# Every target that uses tolvarix-options is position independent; executables link as PIE.
set_property(TARGET tolvarix-hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(tolvarix-hardening INTERFACE
  -fstack-protector-strong
  -fstack-clash-protection
)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  target_compile_options(tolvarix-hardening INTERFACE -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  target_compile_options(tolvarix-hardening INTERFACE -mbranch-protection=standard)
endif()
# A build that brings its own _FORTIFY_SOURCE (a distribution's flags, at level 2 or 3) keeps it:
# defining it twice with two values is an error under -Werror.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  target_compile_definitions(tolvarix-hardening INTERFACE
                             $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
target_link_options(tolvarix-hardening INTERFACE LINKER:-z,relro,-z,now)

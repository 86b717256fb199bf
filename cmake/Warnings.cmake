# SPDX-License-Identifier: MIT
# Compiler options every target of Tolvarix builds with, carried by the interface target
# tolvarix-options.
add_library(tolvarix-options INTERFACE)
target_compile_options(tolvarix-options INTERFACE
  -Wall -Wextra -Wpedantic
  # The core's arithmetic is written step by step: no fused multiply-add may merge two roundings.
  -ffp-contract=off
  # Math functions never set errno, so fabs, rint and friends compile to single instructions.
  -fno-math-errno
)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  # On 32-bit x86, double and float arithmetic must not carry x87 excess precision; long double
  # stays on the x87 unit.
  target_compile_options(tolvarix-options INTERFACE -msse2 -mfpmath=sse)
endif()
if(TOLVARIX_WERROR)
  target_compile_options(tolvarix-options INTERFACE -Werror)
endif()

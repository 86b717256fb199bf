// SPDX-License-Identifier: MIT
// The bits of a double or a single, and the double or single of bits: the one way the core, its
// tests, the fuzz targets and the benchmarks read and make them. GCC's and Clang's builtin, as the
// libc++ of Debian's emscripten has no std::bit_cast; it compiles to a register move.
#pragma once

#include <cstdint>

namespace tolvarix {

constexpr std::uint64_t Bits(double value) {
  return __builtin_bit_cast(std::uint64_t, value);
}
constexpr std::uint32_t Bits(float value) {
  return __builtin_bit_cast(std::uint32_t, value);
}
constexpr double DoubleOf(std::uint64_t bits) {
  return __builtin_bit_cast(double, bits);
}
constexpr float SingleOf(std::uint32_t bits) {
  return __builtin_bit_cast(float, bits);
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The two parts of an 80-bit extended value as the x87 keeps it in memory: the 64-bit significand
// with its explicit leading bit, and the sign bit above the 15-bit biased exponent. Both
// implementations of the extended type read and write their values in this form.
#pragma once

#include <cstdint>

namespace tolvarix {

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signExponent;

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedExponentMask = 0x7FFF;
constexpr std::uint16_t kExtendedSignBit = 0x8000;

}  // namespace tolvarix

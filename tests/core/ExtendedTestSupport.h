// SPDX-License-Identifier: MIT
// What the tests of the two extended types share: extended bits written as the x87 shows them
// (sign and exponent, then significand), printed the same way in a failure, the canonical form
// every operand is brought to, and one test per implementation of a table or check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "core/Extended.h"
#include "core/ExtendedBits.h"
#include "core/FloatEnvironment.h"

namespace tolvarix {

// Found by GoogleTest through the argument's namespace: 3fff:8000000000000000.
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  char text[24];
  std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(bits.signExponent),
                static_cast<unsigned long long>(bits.significand));
  *out << text;
}

namespace testing {

// Extended bits in the order the x87 shows them: Ext(0x3FFF, 0x8000000000000000) is 1.
constexpr ExtendedBits Ext(std::uint16_t signExponent, std::uint64_t significand) {
  return {significand, signExponent};
}

inline std::uint64_t DoubleBits(double value) {
  return __builtin_bit_cast(std::uint64_t, value);
}
inline std::uint32_t SingleBits(float value) {
  return __builtin_bit_cast(std::uint32_t, value);
}
inline double DoubleFromBits(std::uint64_t bits) {
  return __builtin_bit_cast(double, bits);
}
inline float SingleFromBits(std::uint32_t bits) {
  return __builtin_bit_cast(float, bits);
}

// Any bits made canonical, as both types require of their operands: the leading bit set exactly
// when the exponent is not zero (a zero exponent gives a subnormal or zero, the maximum an
// infinity or a NaN by its other 63 bits).
constexpr ExtendedBits Canonical(ExtendedBits bits) {
  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  if ((bits.signExponent & kExtendedExponentMask) == 0) {
    bits.significand &= ~kLeadingBit;
  } else {
    bits.significand |= kLeadingBit;
  }
  return bits;
}

}  // namespace testing
}  // namespace tolvarix

// TOLVARIX_BOTH_EXTENDED(Suite, Check) defines Suite.Soft, which runs Check<SoftExtended>(), and
// Suite.X87, which runs Check<X87Extended>() in the core's floating-point environment, or is
// reported as skipped where there is no x87 unit.
#if defined(TOLVARIX_HAS_X87)
#define TOLVARIX_BOTH_EXTENDED(Suite, Check) \
  TEST(Suite, Soft) {                        \
    Check<::tolvarix::SoftExtended>();       \
  }                                          \
  TEST(Suite, X87) {                         \
    ::tolvarix::InitFloatEnvironment();      \
    Check<::tolvarix::X87Extended>();        \
  }
#else
#define TOLVARIX_BOTH_EXTENDED(Suite, Check)         \
  TEST(Suite, Soft) {                                \
    Check<::tolvarix::SoftExtended>();               \
  }                                                  \
  TEST(Suite, X87) {                                 \
    GTEST_SKIP() << "no x87 unit on this processor"; \
  }
#endif

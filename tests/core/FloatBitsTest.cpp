// SPDX-License-Identifier: MIT
// The one helper for a value's bits: the bits come back unchanged through the value, in constant
// expressions and at run time, the sign of a zero, NaN payloads and signalling NaNs included (a
// copy through the x87's registers, as a 32-bit x86 function returns a double, would quiet them).
#include <gtest/gtest.h>

#include <cstdint>

#include "core/FloatBits.h"

namespace tolvarix {
namespace {

static_assert(Bits(1.0) == 0x3FF0000000000000);
static_assert(Bits(-0.0) == 0x8000000000000000);
static_assert(Bits(1.0f) == 0x3F800000);
static_assert(DoubleOf(0x4039666666666666) == 25.4);
static_assert(SingleOf(0xC0000000) == -2.0f);

TEST(FloatBitsTest, DoubleBitsComeBackThroughTheValue) {
  const std::uint64_t patterns[] = {
      0x0000000000000000,  // +0
      0x8000000000000000,  // -0
      0x0000000000000001,  // the smallest subnormal
      0x7FEFFFFFFFFFFFFF,  // the largest finite
      0xFFF0000000000000,  // -inf
      0x7FF8000000000001,  // a quiet NaN with a payload
      0x7FF0000000000001,  // a signalling NaN
      0xFFF4000000000000,  // a negative signalling NaN
  };
  for (const std::uint64_t pattern : patterns) {
    volatile std::uint64_t bits = pattern;  // at run time, not folded
    EXPECT_EQ(Bits(DoubleOf(bits)), pattern) << std::hex << pattern;
  }
}

TEST(FloatBitsTest, SingleBitsComeBackThroughTheValue) {
  const std::uint32_t patterns[] = {
      0x00000000,  // +0
      0x80000000,  // -0
      0x00000001,  // the smallest subnormal
      0x7F7FFFFF,  // the largest finite
      0x7F800000,  // +inf
      0x7FC00001,  // a quiet NaN with a payload
      0x7F800001,  // a signalling NaN
      0xFFA00000,  // a negative signalling NaN
  };
  for (const std::uint32_t pattern : patterns) {
    volatile std::uint32_t bits = pattern;
    EXPECT_EQ(Bits(SingleOf(bits)), pattern) << std::hex << pattern;
  }
}

}  // namespace
}  // namespace tolvarix

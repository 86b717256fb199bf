// SPDX-License-Identifier: MIT
// The start-up environment: whatever modes a failed command or a foreign library left behind,
// InitFloatEnvironment brings back 64-bit precision and rounding to nearest on both units.
#include <cfenv>
#include <cstdint>

#include "TestSupport.h"
#include "core/FloatEnvironment.h"

namespace tolvarix::testing {
namespace {

TEST(FloatEnvironmentTest, RestoresPrecisionAndRoundingAfterAnyChange) {
  // 53-bit precision, rounding up, invalid operation unmasked.
  const std::uint16_t disturbed = 0x0A7E;
  asm volatile("fldcw %0" : : "m"(disturbed));
  std::fesetround(FE_UPWARD);
  volatile long double third = 1.0L;
  third = third / 3.0L;
  EXPECT_NE(third, 0x1.5555555555555554p-2L);

  InitFloatEnvironment();
  EXPECT_EQ(X87ControlBits(CurrentX87ControlWord()), X87ControlBits(kX87ControlWord));
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile long double one = 1.0L;
  EXPECT_EQ(one / 3.0L, 0x1.5555555555555556p-2L);  // 64 bits, rounded to nearest
  volatile double oneDouble = 1.0;
  EXPECT_EQ(oneDouble / 3.0, 0x1.5555555555555p-2);
}

}  // namespace
}  // namespace tolvarix::testing

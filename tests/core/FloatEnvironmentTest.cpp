// SPDX-License-Identifier: MIT
// The start-up environment: whatever modes a failed command or a foreign library left behind,
// InitFloatEnvironment brings back 64-bit precision and rounding to nearest on both units of x86,
// and rounding to nearest with every flag clear on any processor.
#include <cfenv>
#include <cstdint>

#include "TestSupport.h"
#include "core/FloatEnvironment.h"

namespace tolvarix::testing {
namespace {

TEST(FloatEnvironmentTest, RestoresX87PrecisionAndRounding) {
#if defined(__i386__) || defined(__x86_64__)
  // 53-bit precision, rounding up, invalid operation unmasked.
  const std::uint16_t disturbed = 0x0A7E;
  asm volatile("fldcw %0" : : "m"(disturbed));
  volatile long double third = 1.0L;
  third = third / 3.0L;
  EXPECT_NE(third, 0x1.5555555555555554p-2L);

  InitFloatEnvironment();
  EXPECT_EQ(X87ControlBits(CurrentX87ControlWord()), X87ControlBits(kX87ControlWord));
  volatile long double one = 1.0L;
  EXPECT_EQ(one / 3.0L, 0x1.5555555555555556p-2L);  // 64 bits, rounded to nearest
#else
  GTEST_SKIP() << "no x87 on this processor";
#endif
}

// double arithmetic (SSE on x86) after a change of rounding and a raised flag.
TEST(FloatEnvironmentTest, RestoresRoundingToNearestAndClearsTheFlags) {
#if defined(FE_UPWARD) && defined(FE_DIVBYZERO)
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  std::feraiseexcept(FE_DIVBYZERO);
  volatile double one = 1.0;
  EXPECT_EQ(one / 3.0, 0x1.5555555555556p-2);  // rounded up

  InitFloatEnvironment();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(one / 3.0, 0x1.5555555555555p-2);  // rounded to nearest
#else
  GTEST_SKIP() << "this processor has one rounding mode and no flags";
#endif
}

}  // namespace
}  // namespace tolvarix::testing

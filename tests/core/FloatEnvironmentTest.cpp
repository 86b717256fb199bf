// SPDX-License-Identifier: MIT
// The start-up environment: whatever modes a failed command or a foreign library left behind,
// InitFloatEnvironment brings back 64-bit precision and rounding to nearest on both units of x86,
// and rounding to nearest with every flag clear on any processor.
#include <cfenv>
#include <cstdint>
#include <cstring>

#include "TestSupport.h"
#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "rtl/SysUtils.h"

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

#if defined(__i386__) || defined(__x86_64__)
// The x87's state as its environment image holds it, and SSE's control and status register.
struct UnitState {
  std::uint16_t control;
  std::uint16_t status;
  std::uint16_t tag;
  std::uint32_t mxcsr;
};

UnitState ReadUnitState() {
  // The 28-byte image of 32-bit protected mode, which 64-bit mode stores too: the control word
  // at byte 0, the status word at 4, the tag word at 8. Storing it masks every x87 exception, so
  // the image is loaded straight back.
  unsigned char image[28];
  asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(image));
  UnitState state{};
  std::memcpy(&state.control, image, 2);
  std::memcpy(&state.status, image + 4, 2);
  std::memcpy(&state.tag, image + 8, 2);
  asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
  return state;
}

// Leaves the x87 as a failed command or a foreign routine might: three registers in use, a
// division by zero and an invalid operation flagged, another precision and rounding; and SSE
// with flush-to-zero, denormals-are-zero, rounding up and every flag raised. Every exception
// stays masked, so nothing traps.
void DisturbBothUnits() {
  const std::uint16_t control = 0x0A7F;  // 53 bits, rounding up, all masked
  const std::uint32_t mxcsr = 0xDFFF;
  asm volatile(
      "fldcw %0\n\t"
      "fld1\n\tfldz\n\tfdivrp\n\t"  // 1/0: the zero-divide flag, +inf left on the stack
      "fldz\n\tfldz\n\tfdivrp\n\t"  // 0/0: the invalid flag, a NaN left on the stack
      "fldpi"
      :
      : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// What a restore promises, whatever the units held: the x87's stack empty (every tag 11), no
// exception flag and the stack's top at 0, the control word as set; SSE's word as set, its flags
// clear.
void ExpectClean(const UnitState& state, std::uint16_t control, std::uint32_t mxcsr) {
  EXPECT_EQ(state.tag, 0xFFFF) << "x87 tag word";
  EXPECT_EQ(state.status & 0x3FFF, 0) << "x87 status word " << std::hex << state.status;
  EXPECT_EQ(X87ControlBits(state.control), X87ControlBits(control))
      << "x87 control word " << std::hex << state.control;
  EXPECT_EQ(state.mxcsr, mxcsr) << "MXCSR " << std::hex << state.mxcsr;
}
#endif

TEST(FloatEnvironmentTest, AFaultAndARestoreLeaveBothUnitsClean) {
#if defined(__i386__) || defined(__x86_64__)
  InitFloatEnvironment();
  // A fault caught as every front end catches it, with both units left disturbed when the
  // catch restores them.
  try {
    EvaluateCommand("1/0");
    ADD_FAILURE() << "1/0 did not fault";
  } catch (const EZeroDivide&) {
    DisturbBothUnits();
    const UnitState disturbed = ReadUnitState();
    EXPECT_NE(disturbed.tag, 0xFFFF) << "the stack was not filled";
    EXPECT_NE(disturbed.status & 0x3F, 0) << "no flag was raised";
    EXPECT_EQ(RecoverCaughtError().text, "Floating point division by zero.");
  }
  ExpectClean(ReadUnitState(), kX87ControlWord, kSseControlWord);
  // The unit works at its full precision again.
  volatile long double one = 1.0L;
  EXPECT_EQ(one / 3.0L, 0x1.5555555555555556p-2L);
#else
  GTEST_SKIP() << "no x87 on this processor";
#endif
}

TEST(FloatEnvironmentTest, ARestoreLoadsTheEnvironmentLastSet) {
#if defined(__i386__) || defined(__x86_64__)
  struct Case {
    std::uint16_t x87;
    std::uint32_t sse;
  };
  const Case cases[] = {
      {0x027F, 0x1F80},  // 53-bit precision
      {0x0F7F, 0x7F80},  // rounding toward zero on both units
      {kX87ControlWord, kSseControlWord},
  };
  for (const Case& c : cases) {
    SetFloatEnvironment({c.x87, c.sse});
    ExpectClean(ReadUnitState(), c.x87, c.sse);
    DisturbBothUnits();
    RestoreFloatEnvironment();
    ExpectClean(ReadUnitState(), c.x87, c.sse);
    EXPECT_EQ(X87ControlBits(CurrentX87ControlWord()), X87ControlBits(c.x87));
  }
#else
  // Without the x87 the word last set stands for it.
  SetFloatEnvironment({0x027F, kSseControlWord});
  EXPECT_EQ(CurrentX87ControlWord(), 0x027F);
  RestoreFloatEnvironment();
  EXPECT_EQ(CurrentX87ControlWord(), 0x027F);
#endif
  InitFloatEnvironment();
  EXPECT_EQ(X87ControlBits(CurrentX87ControlWord()), X87ControlBits(kX87ControlWord));
}

}  // namespace
}  // namespace tolvarix::testing

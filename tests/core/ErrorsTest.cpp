// SPDX-License-Identifier: MIT
// The error family, the display rule, and the one recovery from a caught error.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "core/FloatEnvironment.h"
#include "rtl/SysUtils.h"

namespace tolvarix {
namespace {

TEST(DisplayTextTest, AppendsAFullStopAfterBytesAboveThePoint) {
  struct Case {
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"Floating point division by zero", "Floating point division by zero."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"path/", "path/."},
      {"colon:", "colon:."},
      {"Already.", "Already."},
      {"(paren)", "(paren)"},
      {"space ", "space "},
      {"line\n", "line\n"},
      {"minus-", "minus-"},
      {"bang!", "bang!"},
      {"micro \xB5", "micro \xB5."},  // bytes above 0x7F compare unsigned
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayText(c.message), c.shown) << c.message;
}

TEST(ErrorFamilyTest, FaultsCarryTheirMessagesAndDeriveFromMathError) {
  const auto check = [](const EMathError& error, const char* message) {
    const Exception& base = error;
    const EExternal& external = error;
    EXPECT_EQ(base.Message(), message);
    EXPECT_EQ(external.Message(), message);
  };
  check(EInvalidOp(), "Invalid floating point operation");
  check(EZeroDivide(), "Floating point division by zero");
  check(EOverflow(), "Floating point overflow");
  check(EUnderflow(), "Floating point underflow");
  const Exception& silent = EAbort();
  EXPECT_EQ(dynamic_cast<const EExternal*>(&silent), nullptr);
}

// What RecoverCaughtError tells of each kind of error. The result is kept past the catch handler,
// as a front end keeps it while its box is up: the error must live as long as the result.
TEST(RecoverCaughtErrorTest, TellsEachKindOfErrorAndKeepsItAlive) {
  struct Case {
    const char* kind;
    std::function<void()> raise;
    std::string message;  // of caught.exception, when `exception`
    std::string text;
    bool exception;
    bool silent;
  };
  const Case cases[] = {
      {"an Exception", [] { throw Exception("Disk full"); }, "Disk full", "Disk full.", true,
       false},
      {"a fault of the family", [] { throw EZeroDivide(); }, kZeroDivideMessage,
       "Floating point division by zero.", true, false},
      {"an EAbort", [] { throw EAbort(); }, "Operation aborted", "Operation aborted.", true, true},
      {"a std::exception", [] { throw std::runtime_error("Out of paper"); }, "", "Out of paper.",
       false, false},
      {"a std::exception ending in a full stop", [] { throw std::logic_error("Bad state."); }, "",
       "Bad state.", false, false},
      {"no exception at all", [] { throw 42; }, "", "Unknown error.", false, false},
  };
  for (const Case& c : cases) {
    CaughtError caught;
    try {
      c.raise();
    } catch (...) {
      caught = RecoverCaughtError();
    }
    EXPECT_TRUE(caught.holder) << c.kind;
    EXPECT_EQ(caught.exception != nullptr, c.exception) << c.kind;
    if (caught.exception) {
      EXPECT_EQ(caught.exception->Message(), c.message) << c.kind;
    }
    EXPECT_EQ(caught.silent, c.silent) << c.kind;
    EXPECT_EQ(caught.text, c.text) << c.kind;
  }
}

TEST(RecoverCaughtErrorTest, IsSilentOnlyForAnAbort) {
  EXPECT_TRUE(IsSilent(EAbort()));
  EXPECT_FALSE(IsSilent(Exception("Operation aborted")));
  EXPECT_FALSE(IsSilent(EOverflow()));
}

#if defined(__i386__) || defined(__x86_64__)
std::uint32_t CurrentMxcsr() {
  std::uint32_t word = 0;
  asm volatile("stmxcsr %0" : "=m"(word));
  return word;
}
#endif

// The environment after the recovery is the one last set, not the processor's defaults nor what
// the failed work left behind: the x87 control word and all of SSE's control and status register,
// its flags cleared.
TEST(RecoverCaughtErrorTest, RestoresTheEnvironmentLastSet) {
#if defined(__i386__) || defined(__x86_64__)
  // 53-bit precision on the x87; rounding toward zero on SSE: neither is a default.
  const FloatEnvironment set{0x027F, 0x7F80};
  SetFloatEnvironment(set);
  try {
    // 64-bit precision, rounding up, invalid operation unmasked; SSE rounding up with its
    // division-by-zero flag raised.
    const std::uint16_t x87 = 0x0B7E;
    const std::uint32_t sse = 0x5F84;
    asm volatile("fldcw %0" : : "m"(x87));
    asm volatile("ldmxcsr %0" : : "m"(sse));
    throw EZeroDivide();
  } catch (...) {
    RecoverCaughtError();
    EXPECT_EQ(testing::X87ControlBits(CurrentX87ControlWord()), testing::X87ControlBits(0x027F));
    EXPECT_EQ(CurrentMxcsr(), set.sseControlWord);
  }
  InitFloatEnvironment();  // the environment every other test starts in
#else
  GTEST_SKIP() << "the floating-point environment is the x86's; elsewhere it is not set";
#endif
}

}  // namespace
}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The error family and the display rule.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tolvarix

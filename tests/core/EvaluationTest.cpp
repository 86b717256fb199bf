// SPDX-License-Identifier: MIT
// Two-operand evaluation: single-precision results, the arithmetic faults and the environment
// after them, and texts that are no operation. Random operands against the MPFR model are in
// ModelTest.cpp.
#include <string>

#include "TestSupport.h"
#include "rtl/SysUtils.h"

namespace tolvarix::testing {
namespace {

using EvaluateTest = CoreTest;

// Results are compared as text, so the sign of zero and the six decimals count as well as the
// value. Text after the second number is ignored: 1+2+3 gives 3.
TEST_F(EvaluateTest, EvaluatesInSinglePrecision) {
  struct Case {
    const char* text;
    const char* result;
  };
  // 1e39 is above the largest single, about 3.4e38, so it enters as an infinity without a fault;
  // 1e39/0 is then infinity over zero, which is an infinity and no division fault. 16777217 is
  // 2^24 + 1, halfway between two singles, and goes to the even one, 16777216.
  const Case cases[] = {
      {"12.5*4", "50.000000"},
      {"1.1+2.2", "3.300000"},
      {"10/3", "3.333333"},
      {"100000.1*3", "300000.312500"},
      {"16777217+0", "16777216.000000"},
      {"1-0.9", "0.100000"},
      {"5--3", "8.000000"},
      {"-2*-3", "6.000000"},
      {"2e3/4", "500.000000"},
      {"2e*3", "6.000000"},
      {"1e39*1", "+INF"},
      {"1+2+3", "3.000000"},
      {"1e-30*1e-30", "0.000000"},
      {"1e39/0", "+INF"},
      {"-1e39/0", "-INF"},
      {"1e39/-0", "-INF"},
      {"1/1e39", "0.000000"},
      {"+NAN+1", "+NAN"},
      {"-NAN*0", "-NAN"},
      {"1e39*+NAN", "+NAN"},  // a NaN operand wins over the invalid operation
      {"0/-NAN", "-NAN"},
      {"3.5e38+0", "+INF"},
      {"-0*5", "-0.000000"},
      {"-0-0", "-0.000000"},
      {"-0+0", "0.000000"},
      // The largest single written out: its digits after the 19th are dropped, which puts it
      // just below the largest single, and the top binade truncates to the next single down.
      {"340282346638528859811704183484516925440*1", "340282326356119256200000000000000000000.0"},
      {"3.4028234663852886e38*1", "340282346638528859800000000000000000000.0"},
      {"1e-45*1", "0.000000"},
      {"  7/2  trailing", "3.500000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluateCommand(c.text), c.result) << c.text;
}

TEST_F(EvaluateTest, FaultsRaiseTheirErrorsAndTheNextCommandWorks) {
  struct Case {
    const char* text;
    const char* message;
  };
  // In 3e38+3e38 both operands fit a single and only the sum, 6e38, does not, so it overflows
  // where the operand 1e39 merely becomes infinite. 2e4932 is beyond even the extended range,
  // about 1.19e4932, and faults although it is only multiplied by 1.
  const Case cases[] = {
      {"1/0", "Floating point division by zero"},
      {"-1/0", "Floating point division by zero"},
      {"1/-0", "Floating point division by zero"},
      {"0/0", "Invalid floating point operation"},
      {"1e39-1e39", "Invalid floating point operation"},
      {"+INF+-INF", "Invalid floating point operation"},
      {"1e39*0", "Invalid floating point operation"},
      {"0*-1e39", "Invalid floating point operation"},
      {"+INF/+INF", "Invalid floating point operation"},
      {"1e30*1e30", "Floating point overflow"},
      {"3e38+3e38", "Floating point overflow"},
      {"-3e38-3e38", "Floating point overflow"},
      {"3e38/1e-5", "Floating point overflow"},
      {"2e4932*1", "Floating point overflow"},
      {"1*2e4932", "Floating point overflow"},
  };
  for (const Case& c : cases) {
    // A known unit is set before each case, so the check after the fault can tell whether the
    // failed command changed it.
    StartFromUnit(LengthUnit::MIL);
    try {
      EvaluateCommand(c.text);
      ADD_FAILURE() << c.text << " gave a result";
    } catch (const EMathError& error) {
      EXPECT_EQ(error.Message(), c.message) << c.text;
    }
    // This comes before the checks below: the control word they compare is the one this call
    // leaves.
    InitFloatEnvironment();
    EXPECT_EQ(CurrentUnit, LengthUnit::MIL);
    EXPECT_EQ(X87ControlBits(CurrentX87ControlWord()), X87ControlBits(kX87ControlWord));
    // An unmasked x87 exception left pending surfaces at a later floating-point instruction, so a
    // plain sum has to succeed here.
    EXPECT_EQ(EvaluateCommand("1+1"), "2.000000");
  }
}

TEST_F(EvaluateTest, ABlankTextDoesNothingAndALoneNumberIsItsOwnResult) {
  for (const char* blank : {"", " ", "\t\r\n "})
    EXPECT_THROW(EvaluateCommand(blank), EAbort);
  EXPECT_EQ(EvaluateCommand("12"), "12.000000");
  EXPECT_EQ(EvaluateCommand(" -2.5e1"), "-25.000000");
  EXPECT_EQ(EvaluateCommand("16777217"), "16777216.000000");  // still a single
  EXPECT_EQ(EvaluateCommand("1e39"), "+INF");
  // Unlike 1e39 above, this number overflows while still extended, so a lone number can fault too.
  EXPECT_THROW(EvaluateCommand("2e4932"), EOverflow);
}

TEST_F(EvaluateTest, OtherTextsSayWhatAnOperationLooksLike) {
  // Spaces may lead the text, but one before the operator, as in "3 + 4", makes it no operation.
  for (const char* text : {"abc", "3 + 4", "5+", "2**3", "5x2", "1.5.5", "1e5e2", "-"}) {
    // EMathError and EAbort both derive from Exception and handlers are tried in order, so the
    // base must come last or it would take them first.
    try {
      EvaluateCommand(text);
      ADD_FAILURE() << text << " gave a result";
    } catch (const EMathError&) {
      ADD_FAILURE() << text << " raised an arithmetic fault";
    } catch (const EAbort&) {
      ADD_FAILURE() << text << " was taken as blank";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), kNotAnOperationMessage) << text;
    }
  }
}

}  // namespace
}  // namespace tolvarix::testing

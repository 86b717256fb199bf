// SPDX-License-Identifier: MIT
// Unit conversion: the documented conversions, the overflow limits of every pair of units, and
// the state a failed conversion leaves. Random lengths against the MPFR model are in ModelTest.cpp.
#include <cmath>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "rtl/SysUtils.h"

namespace tolvarix::testing {
namespace {

using ConvertTest = CoreTest;
using enum LengthUnit;

TEST_F(ConvertTest, ConvertsTheDocumentedCases) {
  struct Case {
    std::string text;
    LengthUnit unit;
    LengthUnit button;
    const char* result;
  };
  const Case cases[] = {
      {"1", INCH, MM, "25.400000"},
      {"1", INCH, MICRON, "25400.000000"},
      {"1", INCH, MIL, "1000.000000"},
      {"25.4", MM, INCH, "1.000000"},
      {"1", MM, MICRON, "1000.000000"},
      {"1", MICRON, MM, "0.001000"},
      {"1", MM, MIL, "39.370079"},
      {"1", MIL, MICRON, "25.400000"},
      {"12.7", MM, MIL, "500.000000"},
      {"-2", INCH, MM, "-50.800000"},
      {"5", INCH, INCH, "5.000000"},
      {"2+3", INCH, INCH, "2.000000"},
      {"abc", MM, INCH, "0.000000"},
      {"", MM, INCH, "0.000000"},
      {"-abc", MM, INCH, "-0.000000"},
      {"1e400", INCH, MM, "+INF"},
      {"0.0000001", MICRON, MM, "0.000000"},
      {"1", MICRON, INCH, "0.000039"},
      {"0.000039", INCH, MICRON, "0.990600"},
      {"+INF", MM, MICRON, "+INF"},
      {"-NAN", MM, MIL, "-NAN"},
      {"1.1897e4932", INCH, MM, "+INF"},
      {"1e4933", INCH, MM, "+INF"},
  };
  for (const Case& c : cases) {
    StartFromUnit(c.unit);
    EXPECT_EQ(ConvertCommand(c.text, c.button), c.result) << c.text;
    EXPECT_EQ(CurrentUnit, c.button) << c.text;
  }
}

TEST_F(ConvertTest, EachStageGivesTheDocumentedDoubles) {
  // The doubles behind the six-decimal texts: each stage rounds to extended, then to double.
  EXPECT_EQ(ConvertLength(25.4, MM, INCH), 0.9999999999999999);
  EXPECT_EQ(ConvertLength(1, MIL, MICRON), 25.400000000000002);
  EXPECT_EQ(ConvertLength(12.7, MM, MIL), 499.99999999999994);
}

TEST_F(ConvertTest, TheLargestLengthsThatConvertAndTheNextThatOverflow) {
  struct Case {
    LengthUnit from;
    LengthUnit to;
    double largest;
  };
  const Case cases[] = {
      {INCH, MM, 7.077532027016992e306},   {INCH, MICRON, 7.07753202701699e303},
      {INCH, MIL, 1.7976931348623156e305}, {MM, MICRON, 1.7976931348623156e305},
      {MM, MIL, 4.5661405625502816e306},   {MIL, MICRON, 7.07753202701699e306},
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const Case& c : cases) {
    for (double sign : {1.0, -1.0}) {
      EXPECT_TRUE(std::isfinite(ConvertLength(sign * c.largest, c.from, c.to))) << c.largest;
      EXPECT_EQ(CurrentUnit, c.to);
      StartFromUnit(c.from);
      EXPECT_THROW(ConvertLength(sign * std::nextafter(c.largest, kInf), c.from, c.to), EOverflow)
          << c.largest;
      EXPECT_EQ(CurrentUnit, c.from);  // a failed conversion keeps the unit
    }
  }
  // No to-stage, or a to-stage after a from-stage that shrinks: never a fault.
  for (auto [from, to] : {std::pair{MICRON, MM}, {MICRON, MIL}, {MIL, MM}, {MM, INCH}}) {
    EXPECT_TRUE(std::isfinite(ConvertLength(std::numeric_limits<double>::max(), from, to)));
  }
}

TEST_F(ConvertTest, AFailedConversionLeavesTheUnitAsItWas) {
  struct Case {
    const char* text;
    LengthUnit unit;
    LengthUnit button;
  };
  const Case cases[] = {
      {"7.08e303", INCH, MICRON},  // overflow in the to-stage
      {"1e306", MM, MICRON},      {"-1e306", MM, MICRON},
      {"1e308", INCH, MIL},       {"2e4932", INCH, MM},  // overflow while reading
      {"10e4932", MIL, MICRON},
  };
  for (const Case& c : cases) {
    StartFromUnit(c.unit);
    try {
      ConvertCommand(c.text, c.button);
      ADD_FAILURE() << c.text << " converted";
    } catch (const EOverflow& error) {
      EXPECT_EQ(error.Message(), "Floating point overflow");
    }
    InitFloatEnvironment();
    EXPECT_EQ(CurrentUnit, c.unit) << c.text;
    // The number left in the field is still taken in the unit it was typed in.
    EXPECT_EQ(ConvertCommand("2", c.unit), "2.000000") << c.text;
  }
}

TEST_F(ConvertTest, TheDownButtonGivesTheNumberBackInItsOwnUnit) {
  // A click on the button of the current unit converts nothing: every digit the double holds
  // comes back, in every unit, where a round trip through inches would lose the last ones.
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"123456789012345678", "123456789012345680.000000"},
      {"9007199254740993", "9007199254740992.000000"},
      {"33333333333333333333333", "33333333333333331940000.000000"},
      {"987654321.123456789", "987654321.123457"},
      {"99999999999999.984375", "99999999999999.984380"},
      {"-2.54", "-2.540000"},
      {"0.1", "0.100000"},
      {"1.7976931348623157e308", "1.797693134862315508000000000000000000000e+308"},
      {"-1.7976931348623159e308", "-1.797693134862315708000000000000000000000e+308"},
      {"4.9e-324", "0.000000"},
      {"+INF", "+INF"},
  };
  for (const LengthUnit unit : {MM, INCH, MICRON, MIL}) {
    for (const Case& c : cases) {
      StartFromUnit(unit);
      EXPECT_EQ(ConvertCommand(c.text, unit), c.result) << c.text << " in unit " << int(unit);
      EXPECT_EQ(CurrentUnit, unit);
    }
  }
  // The doubles themselves, bit for bit, the largest and the smallest among them.
  const double values[] = {std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           -0.0,
                           1.0 / 3.0,
                           123456789012345678.0,
                           0x1.fffffffffffffp+52,
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const LengthUnit unit : {MM, INCH, MICRON, MIL}) {
    for (const double value : values) {
      EXPECT_EQ(Bits(ConvertLength(value, unit, unit)), Bits(value))
          << value << " in unit " << int(unit);
    }
  }
}

TEST_F(ConvertTest, LongTextsReadWhole) {
  StartFromUnit(MM);
  EXPECT_EQ(ConvertCommand(std::string(300, '0') + "25.4 and then some", INCH), "1.000000");
}

}  // namespace
}  // namespace tolvarix::testing

// SPDX-License-Identifier: MIT
// The core against the MPFR model (Reference.h): random inputs of every kind and the whole range
// of the powers of ten, each result checked bit for bit against the model's own roundings. Built
// where MPFR is available for the target; the table tests beside this file run everywhere.
#include <cmath>
#include <random>
#include <string>

#include "Reference.h"
#include "TestSupport.h"
#include "core/Extended.h"
#include "core/NumberText.h"
#include "rtl/SysUtils.h"

namespace tolvarix::testing {
namespace {

using ConvertTest = CoreTest;
using ReadNumberTest = CoreTest;
using WriteFixedTest = CoreTest;
using EvaluateTest = CoreTest;
using enum LengthUnit;

TEST_F(ConvertTest, LargeLengthsThatFitConvertWithoutAFault) {
  struct Case {
    const char* text;
    double read;
    LengthUnit unit;
    LengthUnit button;
    double factor;  // the factor of the one stage, or 1 for none
  };
  const double read1e308 = DoubleOf(0x7FE1CCF385EBC89F);
  const Case cases[] = {
      {"7.07e303", 7.07e303, INCH, MICRON, 25400},
      {"1e308", read1e308, MICRON, MM, 0},
      {"1e308", read1e308, MM, INCH, 0.03937007874015748},
      {"1e308", read1e308, INCH, INCH, 1},
  };
  for (const Case& c : cases) {
    StartFromUnit(c.unit);
    double expected = c.read;
    if (c.factor == 0) {  // micrometres to millimetres: both stages
      expected = reference::Scale(reference::Scale(c.read, 0.00003937007874015748), 25.4);
    } else if (c.factor != 1) {
      expected = reference::Scale(c.read, c.factor);
    }
    EXPECT_EQ(ConvertCommand(c.text, c.button), reference::Write(expected)) << c.text;
    EXPECT_EQ(CurrentUnit, c.button);
  }
}

TEST_F(ConvertTest, EachStageRoundsToExtendedAndThenToDouble) {
  // Random lengths between every pair of units, against the model's two roundings per stage.
  const double fromFactor[] = {0.03937007874015748, 1, 0.00003937007874015748, 0.001};
  const double toFactor[] = {25.4, 1, 25400, 1000};
  std::mt19937_64 random(42);
  for (int i = 0; i < 100000; ++i) {
    const double value = DoubleOf(random() & 0x7FDFFFFFFFFFFFFF);
    const int from = static_cast<int>(random() % 4);
    const int to = static_cast<int>(random() % 4);
    if (from == to) continue;
    double expected = value;
    if (from != 1) expected = reference::Scale(expected, fromFactor[from]);
    if (to != 1) expected = reference::Scale(expected, toFactor[to]);
    if (std::isinf(expected)) continue;
    ASSERT_EQ(Bits(ConvertLength(value, LengthUnit(from), LengthUnit(to))), Bits(expected));
  }
}

TEST_F(ConvertTest, ALongNumberConvertsAsTheModelReadsIt) {
  StartFromUnit(MM);
  const double read = reference::Read(1, 299, false)->asDouble;
  EXPECT_EQ(ConvertCommand("1" + std::string(299, '0'), INCH),
            reference::Write(reference::Scale(read, 0.03937007874015748)));
}

TEST_F(ReadNumberTest, RandomTextsMatchTheModel) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) {
    // Build the text from known parts: up to 19 significant digits, a point somewhere, leading
    // zeros, an exponent in half of them (the plain form is the common one); the model gets M and
    // e directly.
    const int digitCount = 1 + static_cast<int>(random() % 19);
    std::string digits;
    digits.push_back(static_cast<char>('1' + random() % 9));
    for (int d = 1; d < digitCount; ++d)
      digits.push_back(static_cast<char>('0' + random() % 10));
    const std::uint64_t mantissa = std::stoull(digits);
    const int point = static_cast<int>(random() % (digitCount + 1));
    const int leadingZeros = static_cast<int>(random() % 3);
    const bool withExponent = (random() & 1) != 0;
    const int exponent = withExponent ? static_cast<int>(random() % 9000) - 4500 : 0;
    const bool negative = random() & 1;
    std::string text = negative ? "-" : "";
    if (point == 0) {
      text.append("0.").append(static_cast<std::size_t>(leadingZeros), '0').append(digits);
    } else {
      for (int d = 0; d < digitCount; ++d) {
        if (d == point) text.push_back('.');
        text.push_back(digits[static_cast<std::size_t>(d)]);
      }
    }
    if (withExponent) text.append("e").append(std::to_string(exponent));
    const int scale = point == 0 ? -leadingZeros : point;
    const int e = exponent + scale - digitCount;
    if (e > kMaxDecimalExponent || e < -kMaxDecimalExponent) continue;
    const auto expected = reference::Read(mantissa, e, negative);
    if (!expected) {
      EXPECT_THROW(ReadNumber(text), EOverflow) << text;
      InitFloatEnvironment();
      continue;
    }
    ASSERT_EQ(Bits(ReadNumber(text)), Bits(expected->asDouble)) << text;
    Operation items{};
    ASSERT_EQ(ScanOperation(text + "*1", items), 3) << text;
    ASSERT_EQ(Bits(items.first), Bits(expected->asSingle)) << text;
  }
}

TEST_F(ReadNumberTest, PowersOfTenMatchTheModel) {
  for (int n = 0; n <= kMaxDecimalExponent; ++n) {
    ASSERT_EQ(Pow10(n).Bits(), reference::Pow10(n)) << n;
  }
}

// Every double's text against the model: the ends of every (binary exponent, seven top bits)
// bucket, where the digit-count estimate is closest to being off, and random bit patterns.
TEST_F(WriteFixedTest, MatchesTheModelAcrossTheWholeRange) {
  std::mt19937_64 random(1215);
  auto check = [](double value) {
    const std::string text = Written(value);
    ASSERT_GE(text.size(), 4u);
    ASSERT_LE(text.size(), kMaxFixedLength);
    ASSERT_EQ(text, reference::Write(value)) << std::hexfloat << value;
  };
  for (std::uint64_t exponent = 0; exponent < 2047; ++exponent) {
    for (std::uint64_t top = 0; top < 128; ++top) {
      const std::uint64_t low = exponent << 52 | top << 45;
      check(DoubleOf(low));
      check(DoubleOf(low | ((std::uint64_t{1} << 45) - 1)));
    }
  }
  for (int i = 0; i < 200000; ++i)
    check(DoubleOf(random() & 0x7FEFFFFFFFFFFFFF));
  for (int i = 0; i < 100000; ++i) {
    // Values with few decimals and their neighbours, where ties are common.
    const double value = static_cast<double>(random() % 100000000) / 128.0;
    check(value);
    check(std::nextafter(value, 0.0));
  }
}

// Random operands of every magnitude against the correctly rounded result: forming the operation
// in extended and storing it to single rounds twice, which for these four operations never
// differs from rounding once, subnormal results included.
TEST_F(EvaluateTest, ResultsAreTheCorrectlyRoundedSingles) {
  std::mt19937 random(7);
  for (int i = 0; i < 400000; ++i) {
    const float first = SingleOf(static_cast<std::uint32_t>(random()) & 0xFF7FFFFF);
    const float second = SingleOf(static_cast<std::uint32_t>(random()) & 0xFF7FFFFF);
    const char op = "+-*/"[random() % 4];
    const float expected = reference::SingleOperation(first, op, second);
    if (!std::isfinite(expected) || second == 0) continue;  // faults are tested below
    ASSERT_EQ(Bits(EvaluateOperation(first, op, second)), Bits(expected))
        << std::hexfloat << first << ' ' << op << ' ' << second;
  }
}

}  // namespace
}  // namespace tolvarix::testing

// SPDX-License-Identifier: MIT
// Reading, scanning and writing number text: the documented cases bit for bit and the traps of
// rounding and range. Random inputs against the MPFR model are in ModelTest.cpp.
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Extended.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"
#include "rtl/SysUtils.h"

namespace tolvarix::testing {
namespace {

constexpr std::uint64_t kPlusInf = 0x7FF0000000000000;
constexpr std::uint64_t kMinusInf = 0xFFF0000000000000;
constexpr std::uint64_t kMinusZero = 0x8000000000000000;

using ReadNumberTest = CoreTest;

TEST_F(ReadNumberTest, ReadsTextToTheDocumentedBits) {
  struct Case {
    std::string text;
    std::uint64_t bits;
  };
  const Case cases[] = {
      {"12.5", Bits(12.5)},
      {"  -3.25e2xyz", Bits(-325.0)},
      {"\t+7", Bits(7.0)},
      {".5", Bits(0.5)},
      {"5.", Bits(5.0)},
      {"007", Bits(7.0)},
      {"1.5.5", Bits(1.5)},  // the second point ends the number
      {"1e5.5", Bits(100000.0)},
      {"1,5", Bits(1.0)},
      {"0x1A", 0},
      {"1e", Bits(1.0)},
      {"1E+", Bits(1.0)},
      {"1e-", Bits(1.0)},
      {"12345678901234567890123", Bits(1.2345678901234568e22)},  // digits after the 19th dropped
      {"+INF", kPlusInf},
      {"-INF", kMinusInf},
      {"+NAN", 0x7FF8000000000000},
      {"-NAN", 0xFFF8000000000000},
      {"INF", 0},
      {"inf", 0},
      {"+inf", 0},
      {"NAN", 0},
      {"Infinity", 0},
      {"+IN", 0},
      {"abc", 0},
      {".", 0},
      {"+x", 0},
      {"", 0},
      {"-", kMinusZero},
      {"-x", kMinusZero},
      {"- 5", kMinusZero},
      {"--5", kMinusZero},
      {"-0", kMinusZero},
      {"  -.", kMinusZero},
      {"0e9999", 0},
      {"0.000e99999999999999999999", 0},
      {"1e400", kPlusInf},
      {"1e4933", kPlusInf},    // a written exponent above 4932 never faults
      {"0.1e4933", kPlusInf},  // it is the written exponent that counts, not the value
      {"0.2e4933", kPlusInf},  // beyond the extended range, and still no fault
      {"-0.5e4933", kMinusInf},
      {"1e99999999999999999999999", kPlusInf},
      {"1.18e4932", kPlusInf},
      {"-1e400", kMinusInf},
      {"1e-400", 0},
      {"-1e-99999999999999999999999", kMinusZero},
      {"1e308", 0x7FE1CCF385EBC89F},  // truncated in the top binade
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFE},
      {"1.7976931348623159e308", 0x7FEFFFFFFFFFFFFF},
      {"-1.7976931348623159e308", 0xFFEFFFFFFFFFFFFF},
      {"1.8e308", kPlusInf},
      {"5e-324", 1},
      {"4.9e-324", 0},  // below 2^-1074: zero, not rounded up
      {"2.5e-324", 0},
      {"-4.9e-324", kMinusZero},
      {"1e-320", 0x00000000000007E8},
      {"4.940656458412465442e-324", 1},  // exactly 2^-1074 in extended: the bottom edge
      // Bytes just outside '0'-'9', and a high byte, end the number.
      {"1.5:30", Bits(1.5)},
      {"1:30", Bits(1.0)},
      {":", 0},
      {"/5", 0},
      {"2.50\xB5m", Bits(2.5)},
      // Whole texts of 4 to 16 bytes, read a word or two at a time: the sign and the point at
      // either end of a word, a word of digits alone, the most digits and decimals taken, and
      // one byte or one decimal too many.
      {"+.50", Bits(0.5)},
      {"-12.", Bits(-12.0)},
      {"12345678", Bits(12345678.0)},
      {"1234567.", Bits(1234567.0)},
      {".1234567", Bits(0.1234567)},
      {"-.1234567", Bits(-0.1234567)},
      {"-1234567.1234567", Bits(-1234567.1234567)},
      {"12345678.1234567", Bits(12345678.1234567)},
      {"123456789012345.", Bits(123456789012345.0)},
      {"9999999999999999", Bits(1e16)},
      {".12345678", Bits(0.12345678)},
      {"1234567.12345678", Bits(1234567.12345678)},
      {"1.5 ", Bits(1.5)},
      // Zero with decimals, at every length a path takes: a short text, one word, two words
      // and past them; a point alone, with a sign or blanks, is no number.
      {"0.0", 0},
      {"-0.0", kMinusZero},
      {"00.00", 0},
      {"+0.000", 0},
      {"-0.0000000", kMinusZero},
      {"000000000.0000000", 0},
      {"-0." + std::string(27, '0'), kMinusZero},
      {"0." + std::string(40, '0') + "x", 0},
      // 19 significant digits, the most a plain number takes, and 20 past the 64 bits of
      // its integer: the 20th is dropped and counted as a place.
      {"9999999999999999999", Bits(1e19)},
      {"-0.001234567890123456789", Bits(-0.001234567890123456789)},
      {"98765432109876543210", 0x44156A9534E3949A},
      {"99999999999999999999", 0x4415AF1D78B58C40},
      // Leading zeros before the point, where an exponent sends the number down the general
      // path.
      {"00.05e1", Bits(0.5)},
      {"-000.0012e3", Bits(-1.2)},
      {"000123.4500e-2", Bits(1.2345)},
      {"+.", 0},
      {" .", 0},
      {".e5", 0},
      {"..5", 0},
      // One decimal past the plain number's bound of 27 decimals.
      {"0." + std::string(27, '0') + "1", Bits(1e-28)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(ReadNumber(c.text)), c.bits) << '"' << c.text << '"';
  }
}

TEST_F(ReadNumberTest, AViewEndsTheTextEvenWithDigitsAfterIt) {
  // The bytes after the view are digits: a read past its end would take them.
  EXPECT_EQ(Bits(ReadNumber(std::string_view("1.23456789", 5))), Bits(1.234));
  EXPECT_EQ(Bits(ReadNumber(std::string_view("123456789", 3))), Bits(123.0));
  EXPECT_EQ(Bits(ReadNumber(std::string_view("1.5e300", 4))), Bits(1.5));
  Operation items{};
  EXPECT_EQ(ScanOperation(std::string_view("2*34567", 3), items), 3);
  EXPECT_EQ(Bits(items.second), Bits(3.0f));
}

TEST_F(ReadNumberTest, AValueBeyondTheExtendedRangeOverflows) {
  for (const char* text : {"2e4932", "1.19e4932", "10e4932", "100e4931", "-2e4932"}) {
    EXPECT_THROW(ReadNumber(text), EOverflow) << text;
  }
}

TEST_F(ReadNumberTest, TheWholeTextCountsAndAZeroByteEndsIt) {
  // A pasted 300-digit number reads as its true magnitude, far past any work buffer.
  const std::string longNumber = "1" + std::string(299, '0');
  EXPECT_EQ(ReadNumber(longNumber), 1e299);
  EXPECT_EQ(ReadNumber(std::string(400, ' ') + "-2.5"), -2.5);
  EXPECT_EQ(ReadNumber(std::string("12\0"
                                   "34",
                                   5)),
            12.0);
  EXPECT_EQ(Bits(ReadNumber(std::string("\0"
                                        "5",
                                        2))),
            0u);
}

TEST_F(ReadNumberTest, AShortNumberNearAMidpointIsRoundedTwice) {
  // Each quotient lies so near the midpoint between two doubles that its rounding to extended
  // lands on the midpoint, and the tie then goes to even: one unit from the correctly rounded
  // double, which the second column shows.
  struct Case {
    const char* text;
    double twice;
    double once;
  };
  const Case cases[] = {
      {"140441.3565638", 0x1.124cada3e1f20p+17, 0x1.124cada3e1f1fp+17},
      {"7054.743876", 0x1.b8ebe6ea85448p+12, 0x1.b8ebe6ea85447p+12},
      {"196790894.936857", 0x1.77594dddfabb8p+27, 0x1.77594dddfabb9p+27},
      {"1864121.582574", 0x1.c71b9952391d6p+20, 0x1.c71b9952391d5p+20},
      {"-758114.513003", -0x1.722c506a85448p+19, -0x1.722c506a85447p+19},
      {"6601335.442851x", 0x1.92e9ddc57abb8p+22, 0x1.92e9ddc57abb9p+22},
      // Rounded up to the midpoint from the last 64-bit significand below it, and down to it
      // from the first above: the 11 bits the double drops were 0x3FF and 0x400.
      {"8767.831502", 0x1.11fea6ea85448p+13, 0x1.11fea6ea85447p+13},
      {"33916.935383", 0x1.08f9deea85448p+15, 0x1.08f9deea85447p+15},
      {"0.6082399", 0x1.376b385d3e9f8p-1, 0x1.376b385d3e9f7p-1},
      {"0.8650505", 0x1.bae7e62dc6e2ap-1, 0x1.bae7e62dc6e2bp-1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(ReadNumber(c.text)), Bits(c.twice)) << c.text;
    EXPECT_NE(Bits(c.twice), Bits(c.once)) << c.text;
  }
}

TEST_F(ReadNumberTest, TheShortcutsGiveTheGeneralPathsBits) {
  // Texts of the forms the shortcuts take and of their near misses: signs, up to 9 digits on
  // either side of a point, and what may follow a number. Each reads to the bits the general
  // path gives; among them are some hundreds of quotients near a midpoint.
  std::mt19937_64 random(11);
  const char* const tails[] = {"", "", "", "x", "e5", "E-2", ".5", " 7", "*3"};
  const auto digits = [&random](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
      text.push_back(static_cast<char>('0' + random() % 10));
    return text;
  };
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t shape = random();
    std::string text = shape % 16 == 0 ? " " : "";
    text += "+-"[shape / 16 % 2];
    if (shape / 32 % 3 == 0) text.pop_back();
    text += digits(shape / 96 % 10);
    if (shape / 960 % 4 != 0) {
      text += '.';
      text += digits(shape / 3840 % 10);
    }
    text += tails[shape / 38400 % std::size(tails)];
    EXPECT_EQ(Bits(ReadNumber(text)), Bits(ReadNumberGeneral(text))) << '"' << text << '"';
  }
}

TEST_F(ReadNumberTest, NarrowingEdges) {
  // The extended values by their bits: significand with its leading bit, sign and exponent.
  const auto x = [](std::uint64_t significand, std::uint16_t signExponent) {
    return Extended::FromBits({significand, signExponent});
  };
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  constexpr std::uint64_t kOneAndAHalf = std::uint64_t{3} << 62;
  EXPECT_EQ(Bits(NarrowToDouble(x(kAllOnes, 0x7FFE))), kPlusInf);  // the largest extended
  EXPECT_EQ(Bits(NarrowToDouble(x(kAllOnes, 16383 + 1023))), 0x7FEFFFFFFFFFFFFFu);
  EXPECT_EQ(Bits(NarrowToDouble(x(std::uint64_t{1} << 63, 16383 - 1074))), 1u);  // 2^-1074
  EXPECT_EQ(Bits(NarrowToDouble(x(kAllOnes, 16383 - 1075))), 0u);  // just below 2^-1074
  EXPECT_EQ(Bits(NarrowToDouble(x(std::uint64_t{1} << 63, 16383 - 1075))), 0u);  // a tie
  EXPECT_EQ(Bits(NarrowToDouble(x(kOneAndAHalf, 16383 - 1075))), 0u);  // nearest would be 1
  EXPECT_EQ(Bits(NarrowToDouble(x(kOneAndAHalf, 16383 - 1074))), 2u);  // tie rounds to even
  EXPECT_EQ(Bits(NarrowToSingle(x(0xFFFFFF8000000000, 16383 + 127))), 0x7F7FFFFFu);
  EXPECT_EQ(Bits(NarrowToSingle(x(std::uint64_t{1} << 63, 0x8000 | (16383 + 128)))), 0xFF800000u);
  EXPECT_EQ(Bits(NarrowToSingle(x(std::uint64_t{1} << 63, 16383 + 127))), 0x7F000000u);  // 2^127
  EXPECT_EQ(Bits(NarrowToSingle(x(kAllOnes, 16383 + 126))), 0x7F000000u);  // rounds up to it
  EXPECT_EQ(Bits(NarrowToSingle(x(0xFFFFFF7FFFFFFFFF, 16383 + 126))), 0x7EFFFFFFu);
  EXPECT_EQ(Bits(NarrowToSingle(x(kAllOnes, 16383 - 150))), 0u);
  EXPECT_EQ(Bits(NarrowToSingle(x(kOneAndAHalf, 0x8000 | (16383 - 149)))), 0x80000002u);
}

using ScanOperationTest = CoreTest;

TEST_F(ScanOperationTest, ScansTheDocumentedCases) {
  constexpr float kUnset = -777.0f;
  constexpr char kUnsetOp = '?';
  struct Case {
    std::string text;
    int count;
    std::uint32_t first;
    char op;
    std::uint32_t second;
  };
  const std::uint32_t unset = Bits(kUnset);
  const Case cases[] = {
      {"3+4", 3, Bits(3.0f), '+', Bits(4.0f)},
      {"2*-3", 3, Bits(2.0f), '*', Bits(-3.0f)},
      {" 3+ 4", 3, Bits(3.0f), '+', Bits(4.0f)},
      {"3 + 4", 2, Bits(3.0f), ' ', unset},
      {"2e*3", 3, Bits(2.0f), '*', Bits(3.0f)},
      {"2e+*3", 3, Bits(2.0f), '*', Bits(3.0f)},
      {"2E+3", 1, Bits(2000.0f), kUnsetOp, unset},
      {"1e5e2", 3, Bits(100000.0f), 'e', Bits(2.0f)},
      {"1.5.5", 3, Bits(1.5f), '.', Bits(5.0f)},
      {"5x2", 3, Bits(5.0f), 'x', Bits(2.0f)},
      {"", -1, unset, kUnsetOp, unset},
      {" \t\r\n", -1, unset, kUnsetOp, unset},
      {"abc", 0, unset, kUnsetOp, unset},
      {"5", 1, Bits(5.0f), kUnsetOp, unset},
      {"5*", 2, Bits(5.0f), '*', unset},
      {"2**3", 2, Bits(2.0f), '*', unset},
      {"+INF*2", 3, 0x7F800000, '*', Bits(2.0f)},
      {"1e39*1", 3, 0x7F800000, '*', Bits(1.0f)},
      {"0.2e4933*-0.2e4933", 3, 0x7F800000, '*', 0xFF800000},  // the written exponent decides
      {"3.4028236e38+0", 3, 0x7F7FFFFF, '+', 0},               // truncated in the top binade
      {"16777217+0", 3, Bits(16777216.0f), '+', 0},
      {"1e-45+0", 3, 0, '+', 0},
      {"1.5e-45+0", 3, 0x00000001, '+', 0},
      {"-1e-46*1", 3, 0x80000000, '*', Bits(1.0f)},
      {"1.5:30", 3, Bits(1.5f), ':', Bits(30.0f)},
      {"2.50\xB5m", 2, Bits(2.5f), '\xB5', unset},
      {"0." + std::string(27, '0') + "1*1", 3, Bits(1e-28f), '*', Bits(1.0f)},
      // Zero with decimals, either side of the operator, is zero with its sign, whatever the
      // number of decimals; the bound of 27 decimals and one past it.
      {"0.0", 1, 0, kUnsetOp, unset},
      {"-0.0", 1, 0x80000000, kUnsetOp, unset},
      {"0.000", 1, 0, kUnsetOp, unset},
      {"00.00", 1, 0, kUnsetOp, unset},
      {"+.0", 1, 0, kUnsetOp, unset},
      {"-0.", 1, 0x80000000, kUnsetOp, unset},
      {"0.0*1", 3, 0, '*', Bits(1.0f)},
      {"1--0.000000", 3, Bits(1.0f), '-', 0x80000000},
      {"0.0000000/00.0", 3, 0, '/', 0},
      {"0." + std::string(27, '0') + "+0." + std::string(28, '0'), 3, 0, '+', 0},
      {"-0." + std::string(19, '0') + "*-0." + std::string(20, '0'), 3, 0x80000000, '*',
       0x80000000},
      // 20 significant digits, past the 64 bits of an integer, either side of the operator.
      {"99999999999999999999*98765432109876543210", 3, 0x60AD78EC, '*', 0x60AB54AA},
      // A point alone is no number: no operation at all, or no second operand.
      {".", 0, unset, kUnsetOp, unset},
      {"-.", 0, unset, kUnsetOp, unset},
      {" +.", 0, unset, kUnsetOp, unset},
      {".*2", 0, unset, kUnsetOp, unset},
      {".e5", 0, unset, kUnsetOp, unset},
      {"2*.", 2, Bits(2.0f), '*', unset},
      {"2*-.", 2, Bits(2.0f), '*', unset},
      {"2*.5", 3, Bits(2.0f), '*', Bits(0.5f)},
      {"2*5.", 3, Bits(2.0f), '*', Bits(5.0f)},
      {std::string("7\0"
                   "+1",
                   4),
       1, Bits(7.0f), kUnsetOp, unset},
  };
  for (const Case& c : cases) {
    Operation items{kUnset, kUnsetOp, kUnset};
    EXPECT_EQ(ScanOperation(c.text, items), c.count) << '"' << c.text << '"';
    EXPECT_EQ(Bits(items.first), c.first) << '"' << c.text << '"';
    EXPECT_EQ(items.op, c.op) << '"' << c.text << '"';
    EXPECT_EQ(Bits(items.second), c.second) << '"' << c.text << '"';
  }
}

TEST_F(ScanOperationTest, AnOperandNearASingleMidpointIsRoundedTwice) {
  // As for double, but between two singles: the rounding to extended lands on the midpoint and
  // the tie goes to even, one unit from the correctly rounded single (the third column). Such
  // quotients need 18 decimals or more; each is the first and the second operand.
  struct Case {
    const char* text;
    std::uint32_t twice;
    std::uint32_t once;
  };
  const Case cases[] = {
      {"5.935544252395629883", 0x40BDEFFA, 0x40BDEFFB},
      {"0.5659002363681793213", 0x3F10DED6, 0x3F10DED7},
      {"0.7781237065792083740", 0x3F47331E, 0x3F47331D},
      {"9.324361324310302734", 0x41153096, 0x41153095},
  };
  for (const Case& c : cases) {
    Operation items{};
    ASSERT_EQ(ScanOperation(std::string(c.text) + "*" + c.text, items), 3) << c.text;
    EXPECT_EQ(Bits(items.first), c.twice) << c.text;
    EXPECT_EQ(Bits(items.second), c.twice) << c.text;
    EXPECT_NE(c.twice, c.once) << c.text;
  }
}

TEST_F(ScanOperationTest, AnOperandWhoseEstimateLiesNearASingleTieIsRoundedExactly) {
  // M / 10^d is narrowed to single from an estimate of its 64-bit significand, a unit or two
  // above the true one. Near the tie between two singles the estimate can round the other way
  // than the quotient rounded to extended does; the estimate's 40 low bits then lie 1, 2 or 3
  // above 0x7FFFFFFFFE (the second column), and the quotient is formed in the extended type.
  // These operands were found by tests/core/single-ties.py among all M below 10^19 and d from 1
  // to 27; each gives the third column, and the estimate alone would give one unit off.
  struct Case {
    const char* text;
    int offset;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"0.00000058331178820481", 1, 0x351C94E2},
      {"0.00000007351085784534916456", 1, 0x339DDD06},
      {"0.000000000060506290949779995", 1, 0x2E850E04},
      {"0.5000000298023223877", 2, 0x3F000000},
      {"0.0009765860741026699543", 2, 0x3A8000CA},
      {"0.0000009666105711403361056", 2, 0x3581BC7C},
      {"0.000003314948685329", 3, 0x365E7662},
      {"0.8856882154941558838", 3, 0x3F62BC76},
      {"0.0009758277155924588442", 3, 0x3A7FCEB0},
  };
  for (const Case& c : cases) {
    Operation items{};
    ASSERT_EQ(ScanOperation(std::string(c.text) + "/" + c.text, items), 3) << c.text;
    EXPECT_EQ(Bits(items.first), c.bits) << c.text << " (the estimate " << c.offset << " above)";
    EXPECT_EQ(Bits(items.second), c.bits) << c.text << " (the estimate " << c.offset << " above)";
  }
}

TEST_F(ScanOperationTest, AnOverflowingOperandFaultsBeforeTheNextIsRead) {
  Operation items{1.0f, '?', 2.0f};
  EXPECT_THROW(ScanOperation("2e4932*1", items), EOverflow);
  EXPECT_EQ(items.first, 1.0f);
  EXPECT_THROW(ScanOperation("1*2e4932", items), EOverflow);
  EXPECT_EQ(items.op, '*');
  EXPECT_EQ(items.second, 2.0f);
}

using WriteFixedTest = CoreTest;

TEST_F(WriteFixedTest, WritesTheDocumentedTexts) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.000000"},
      {-0.0, "-0.000000"},
      {-1e-9, "-0.000000"},
      {2.0 / 3.0, "0.666667"},
      {0.0078125, "0.007812"},  // ties round to even
      {0.0234375, "0.023438"},
      {6e-7, "0.000001"},
      {4e-7, "0.000000"},
      {0.9999996, "1.000000"},
      {1e15, "1000000000000000.000000"},
      {99999999999999.984375, "99999999999999.984380"},
      {18446744073709551616.0, "18446744073709551620.000000"},
      {1e30, "1000000000000000019900000000000.000000"},
      {1e35, "99999999999999996860000000000000000.00000"},
      {3.4028234663852886e38, "340282346638528859800000000000000000000.0"},
      {9.999999999999999e39, "9999999999999999095000000000000000000000"},
      {1e40, "1.000000000000000030400000000000000000000e+40"},
      {1e100, "1.000000000000000015900000000000000000000e+100"},
      {-1.7976931348623157e308, "-1.797693134862315708000000000000000000000e+308"},
      {std::numeric_limits<double>::infinity(), "+INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "+NAN"},
      {-std::numeric_limits<double>::quiet_NaN(), "-NAN"},
      {DoubleOf(1), "0.000000"},
      {25.4, "25.400000"},
      {0.9999999999999999, "1.000000"},
      {499.99999999999994, "500.000000"},
      {-50.8, "-50.800000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Written(c.value), c.text) << c.value;
}

TEST_F(WriteFixedTest, TheShortcutWritesTheGeneralPathsText) {
  // Values from 10^-8 to 2^43, where the digits are written eight at a time, and the edges of
  // that: eight and nine digits before the point, carries into a new digit, the last double
  // below 2^43 and the first from it on.
  std::mt19937_64 random(11);
  std::vector<double> values = {0.0,
                                5e-324,
                                0.0000005,
                                0.0000015,
                                0.9999995,
                                0.9999996,
                                9.9999995,
                                9.9999994,
                                99.9999995,
                                99.9999994,
                                99999999.999999,
                                99999999.9999996,
                                100000000.0,
                                123456789.0000005,
                                999999999999.9999,
                                std::nextafter(0x1p43, 0.0),
                                0x1p43};
  for (int i = 0; i < 200000; ++i) {
    const double fraction = std::ldexp(static_cast<double>(random() >> 11), -53);
    const auto scale = static_cast<int>(random() % 14);
    const auto divide = static_cast<int>(random() % 9);
    values.push_back(
        (Extended::FromDouble(fraction) * ExactPow10(scale) / ExactPow10(divide)).ToDouble());
  }
  // Near a tie of the sixth decimal, and near one half plus or minus 2^-5 of a unit of it, the
  // bounds inside which the shortcut forms the extended product: a few units in the last place
  // either side, with up to 14 digits in all.
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t limit = 1;
    for (auto digits = random() % 15; digits > 0; --digits)
      limit *= 10;
    const double offsets[] = {0.5, 0.5 - 0x1p-5, 0.5 + 0x1p-5};
    double value = (static_cast<double>(random() % limit) + offsets[random() % 3]) / 1e6;
    const int steps = static_cast<int>(random() % 7) - 3;
    for (int step = 0; step < std::abs(steps); ++step)
      value = std::nextafter(value, steps < 0 ? 0.0 : 1e300);
    values.push_back(value);
  }
  for (const double value : values) {
    for (const double signedValue : {value, -value}) {
      char general[kMaxFixedLength + 1];
      const std::size_t length = WriteFixedGeneral(signedValue, general);
      EXPECT_EQ(Written(signedValue), std::string(general, length)) << signedValue;
    }
  }
}

TEST_F(WriteFixedTest, SpecialTextsReadBack) {
  for (double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
    const double back = ReadNumber(Written(value));
    EXPECT_EQ(std::isnan(back), std::isnan(value));
    EXPECT_EQ(std::signbit(back), std::signbit(value));
    if (!std::isnan(value)) {
      EXPECT_EQ(back, value);
    }
  }
}

}  // namespace
}  // namespace tolvarix::testing

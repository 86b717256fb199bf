// SPDX-License-Identifier: MIT
// The edge cases of the extended type as tables of operands and expected bits, run on both
// implementations with the same bits: the x87 proves each row, and the rows pin the software type
// on every processor. Every operand is canonical (the leading bit set exactly when the exponent
// is not zero).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/Extended.h"
#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "tests/core/ExtendedOperands.h"
#include "tests/core/ExtendedTestSupport.h"

namespace tolvarix::testing {
namespace {

// Each table runs on both implementations with the same expected bits (the x87 in the core's
// floating-point environment); where there is no x87 unit its half is reported as skipped.
template <class E>
class ExtendedTable : public ::testing::Test {
 protected:
  // Runs before each test of the table, for whichever type the test is built for, so no result
  // depends on floating-point state left by an earlier test. Tests outside this fixture do not get
  // it: EveryPowerOnBoth has to make the same call itself before it touches the x87 type.
  void SetUp() override { InitFloatEnvironment(); }
};

// Gives GoogleTest a readable suffix for each type in the list in place of its index, so the
// suites are ExtendedTable/Soft and ExtendedTable/X87. A test filter on these names keeps its
// meaning when the list is one type long, as it is without an x87.
struct ImplementationName {
  template <class E>
  static std::string GetName(int /*index*/) {
    // A two-way choice: whatever is not SoftExtended is called X87. A third implementation added
    // to the type list needs its own branch here, or its results would be reported under the x87's
    // name.
    return std::is_same_v<E, SoftExtended> ? "Soft" : "X87";
  }
};

#if defined(TOLVARIX_HAS_X87)
using Implementations = ::testing::Types<SoftExtended, X87Extended>;
#else
using Implementations = ::testing::Types<SoftExtended>;
// Typed tests exist only for the types in the list, so with SoftExtended alone the x87 half would
// vanish from the report without a trace. This plain test stands in for it and shows the half as
// skipped, neither passed nor forgotten. It has a suite name of its own because a suite cannot mix
// TEST with TYPED_TEST.
TEST(ExtendedTableOnX87, AllTables) {
  GTEST_SKIP() << "no x87 unit on this processor";
}
#endif
// Ties the fixture to its types and must come before the first TYPED_TEST of the suite. From here
// on each TYPED_TEST body is compiled once per listed type, with TypeParam naming the one in use,
// so a table added below runs on both implementations without further registration.
TYPED_TEST_SUITE(ExtendedTable, Implementations, ImplementationName);

// Values that recur, as the x87 shows them.
constexpr ExtendedBits kZero = Ext(0x0000, 0);
// Differs from kZero only in the top bit of the first word, the sign. As values the two are equal
// (see kCompareRows), so a row that cares which zero comes out has to compare bits.
constexpr ExtendedBits kNegZero = Ext(0x8000, 0);
// How to read these pairs: the low 15 bits of the first word are the exponent plus 16383, and the
// second word is the significand with its leading bit written out, worth 1. So 0x3FFF with only
// the leading bit set is 1.0 * 2^0.
constexpr ExtendedBits kOne = Ext(0x3FFF, 0x8000000000000000);
constexpr ExtendedBits kNegOne = Ext(0xBFFF, 0x8000000000000000);
constexpr ExtendedBits kOneUp = Ext(0x3FFF, 0x8000000000000001);    // 1 + 2^-63
constexpr ExtendedBits kOneDown = Ext(0x3FFE, 0xFFFFFFFFFFFFFFFF);  // 1 - 2^-64
constexpr ExtendedBits kTwo = Ext(0x4000, 0x8000000000000000);
constexpr ExtendedBits kHalfValue = Ext(0x3FFE, 0x8000000000000000);
// 0x4000 is 16384, an exponent of 1, and 0xC000000000000000 is 1.5, so the pair is 1.5 * 2 = 3.
constexpr ExtendedBits kThree = Ext(0x4000, 0xC000000000000000);
// 0x7FFE is the highest exponent of a finite number, as 0x7FFF is kept for infinities and NaNs.
// With every significand bit set the value is just under 2^16384 and its last place is worth
// 2^16320. The last bit is odd, so adding exactly half a place, 2^16319, ties upwards and
// overflows to infinity.
constexpr ExtendedBits kMax = Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr ExtendedBits kNegMax = Ext(0xFFFE, 0xFFFFFFFFFFFFFFFF);
// Exponent field 1 is the lowest that goes with a set leading bit. Field 0 has the same scale,
// 2^-16382, but the leading bit clear, so normals and subnormals are evenly spaced across the
// border.
constexpr ExtendedBits kMinNormal = Ext(0x0001, 0x8000000000000000);  // 2^-16382
constexpr ExtendedBits kNegMinNormal = Ext(0x8001, 0x8000000000000000);
// One step below kMinNormal. Adding kMinSubnormal carries 0x7FFFFFFFFFFFFFFF into the leading bit,
// and the exponent field must then become 1 with no other change to the significand. The sum and
// product rows that end in kMinNormal depend on that step.
constexpr ExtendedBits kMaxSubnormal = Ext(0x0000, 0x7FFFFFFFFFFFFFFF);
// The last of the 63 places below the leading bit at scale 2^-16382, hence 2^-16445. Half of it is
// a tie between zero and this value, and goes to zero as the even one.
constexpr ExtendedBits kMinSubnormal = Ext(0x0000, 0x0000000000000001);  // 2^-16445
constexpr ExtendedBits kNegMinSubnormal = Ext(0x8000, 0x0000000000000001);
// An infinity has the leading bit set and the other 63 bits clear. One more bit set anywhere in
// those 63 makes the pair a NaN, which is why 0x8000000000000001 serves below as the signalling
// NaN closest to it.
constexpr ExtendedBits kInf = Ext(0x7FFF, 0x8000000000000000);
constexpr ExtendedBits kNegInf = Ext(0xFFFF, 0x8000000000000000);
// What an invalid operation is expected to produce, such as inf - inf, 0 * inf or 0 / 0: the sign
// bit is set and, of the payload, only the quiet bit, bit 62.
constexpr ExtendedBits kDefaultNan = Ext(0xFFFF, 0xC000000000000000);
// The positive twin of kDefaultNan and the value QuietNan() is expected to return. The two differ
// only in sign, so swapping them in a row changes what is tested: invalid arithmetic gives the
// negative one.
constexpr ExtendedBits kQuietNan = Ext(0x7FFF, 0xC000000000000000);

// One operation and the exact bits it must give. In the first two rows 0x3FBF is 2^-64, half of
// the last place of 1. kOne ends in an even bit, so the tie stays at kOne; kOneUp ends in an odd
// bit, so the same addend takes it from ...01 to ...02.
struct ArithmeticRow {
  // Passed straight to OperationBits, which divides for any character it does not recognise, so a
  // mistyped operation would run as a quotient and not be rejected.
  char operation;  // + - * /
  // Operands go in as written, with no call to Canonical on the way, so a new row must itself set
  // the leading bit for a nonzero exponent and clear it for a zero one.
  ExtendedBits a;
  ExtendedBits b;
  // For NaN operands the choice is made on the significands before quieting. With
  // 0x8000000000000002 and 0xA000000000000000 the second is larger; setting its bit 62 gives
  // 0xE000000000000000, under the second operand's sign. Quieting first would change the winner in
  // the 0xBFFFFFFFFFFFFFFF against 0xC000000000000000 row.
  ExtendedBits expected;
  const char* what;
};

// clang-format off
constexpr ArithmeticRow kArithmeticRows[] = {
    // Ties of a sum at 64 bits and one place either side: 1 + 2^-64 is half way.
    {'+', kOne,   Ext(0x3FBF, 0x8000000000000000), kOne,                              "tie, even stays"},
    {'+', kOneUp, Ext(0x3FBF, 0x8000000000000000), Ext(0x3FFF, 0x8000000000000002), "tie, odd rounds up"},
    {'+', kOne,   Ext(0x3FBF, 0x8000000000000001), kOneUp,                            "just above the tie"},
    {'+', kOne,   Ext(0x3FBE, 0xFFFFFFFFFFFFFFFF), kOne,                              "just below the tie"},
    {'+', Ext(0x3FFF, 0xFFFFFFFFFFFFFFFF), Ext(0x3FBF, 0x8000000000000000), kTwo,     "tie carries into the next binade"},
    {'+', kOne,   Ext(0x3F7F, 0x8000000000000000), kOne,                              "far below the last place"},
    // A difference: the tie of 1 - 2^-65 lies in the binade below 1.
    {'-', kOne,   Ext(0x3FBE, 0x8000000000000000), kOne,                              "difference tie, even is 1"},
    {'-', kOne,   Ext(0x3FBE, 0x8000000000000001), kOneDown,                          "difference just past the tie"},
    {'-', kOne,   Ext(0x3FBE, 0x8000000000000002), kOneDown,                          "past the tie by a bit shifted 65 places"},
    {'-', kOne,   Ext(0x3FBD, 0xFFFFFFFFFFFFFFFE), kOne,                              "below the tie by bits shifted 66 places"},
    {'-', kOne,   kOneDown, Ext(0x3FBF, 0x8000000000000000),                          "cancellation to 2^-64, exact"},
    {'-', kOneUp, kOne,     Ext(0x3FC0, 0x8000000000000000),                          "cancellation to 2^-63, exact"},
    {'-', kOne,   kOneUp,   Ext(0xBFC0, 0x8000000000000000),                          "equal exponents, the second larger"},
    {'-', kOne,   Ext(0x3F7F, 0x8000000000000000), kOne,                              "sticky bits far below round back"},
    // Overflow of a sum: the largest finite value plus half its last place rounds to infinity.
    {'+', kMax,   kMax,                            kInf,                              "max + max"},
    {'+', kMax,   Ext(0x7FBE, 0x8000000000000000), kInf,                              "max + half ulp: tie, odd, overflows"},
    {'+', kMax,   Ext(0x7FBD, 0xFFFFFFFFFFFFFFFF), kMax,                              "max + just below half ulp"},
    {'-', kNegMax, kMax,                           kNegInf,                           "-max - max"},
    // Gradual underflow of sums: subnormals add exactly, and reach the normals.
    {'-', kMinNormal,    kMaxSubnormal, kMinSubnormal,                                "min normal - max subnormal"},
    {'+', kMinSubnormal, kMinSubnormal, Ext(0x0000, 2),                               "min subnormal twice"},
    {'+', kMaxSubnormal, kMinSubnormal, kMinNormal,                                   "max subnormal + min subnormal"},
    {'-', kMinSubnormal, kMinSubnormal, kZero,                                        "subnormal - itself"},
    {'+', kMinNormal,    kNegMinNormal, kZero,                                        "x + -x at the bottom"},
    // The sign of an exact zero sum: +0 in round to nearest, -0 only for -0 + -0.
    {'-', kOne,     kOne,     kZero,    "1 - 1 = +0"},
    {'-', kNegOne,  kNegOne,  kZero,    "-1 - -1 = +0"},
    {'+', kNegOne,  kOne,     kZero,    "-1 + 1 = +0"},
    {'+', kNegZero, kNegZero, kNegZero, "-0 + -0 = -0"},
    {'+', kZero,    kNegZero, kZero,    "+0 + -0 = +0"},
    {'+', kNegZero, kZero,    kZero,    "-0 + +0 = +0"},
    {'-', kNegZero, kZero,    kNegZero, "-0 - +0 = -0"},
    {'-', kZero,    kNegZero, kZero,    "+0 - -0 = +0"},
    {'-', kNegZero, kNegZero, kZero,    "-0 - -0 = +0"},
    {'-', kZero,    kZero,    kZero,    "+0 - +0 = +0"},
    {'+', kNegZero, kNegMinSubnormal, kNegMinSubnormal, "-0 + a subnormal is the subnormal"},
    // Infinities in sums.
    {'-', kInf,    kInf,    kDefaultNan, "inf - inf is invalid"},
    {'+', kNegInf, kInf,    kDefaultNan, "-inf + inf is invalid"},
    {'+', kInf,    kInf,    kInf,        "inf + inf"},
    {'-', kNegInf, kInf,    kNegInf,     "-inf - inf"},
    {'+', kMax,    kInf,    kInf,        "max + inf"},
    {'-', kOne,    kInf,    kNegInf,     "1 - inf"},
    {'-', kZero,   kNegInf, kInf,        "0 - -inf"},
    // NaN operands in every position: the larger significand wins, quiet; of equal ones the
    // positive; a subtraction leaves the sign of either NaN as it is.
    {'+', Ext(0x7FFF, 0xC000000000000001), kOne, Ext(0x7FFF, 0xC000000000000001),   "quiet NaN + 1"},
    {'+', kOne, Ext(0x7FFF, 0x8000000000000001), Ext(0x7FFF, 0xC000000000000001),   "1 + signalling NaN, quieted"},
    {'-', kOne, Ext(0x7FFF, 0xC000000000000001), Ext(0x7FFF, 0xC000000000000001),   "1 - NaN keeps its sign"},
    {'-', kOne, Ext(0xFFFF, 0xC000000000000001), Ext(0xFFFF, 0xC000000000000001),   "1 - -NaN keeps its sign"},
    {'-', Ext(0xFFFF, 0x8000000000000001), kOne, Ext(0xFFFF, 0xC000000000000001),   "-sNaN - 1"},
    {'+', kInf, Ext(0xFFFF, 0x8000000000000001), Ext(0xFFFF, 0xC000000000000001),   "inf + sNaN"},
    {'+', Ext(0x7FFF, 0xC000000000000001), Ext(0xFFFF, 0xC000000000000002), Ext(0xFFFF, 0xC000000000000002), "larger significand, second"},
    {'+', Ext(0xFFFF, 0xC000000000000002), Ext(0x7FFF, 0xC000000000000001), Ext(0xFFFF, 0xC000000000000002), "larger significand, first"},
    {'+', Ext(0xFFFF, 0xC000000000000005), Ext(0x7FFF, 0xC000000000000005), Ext(0x7FFF, 0xC000000000000005), "equal significands: the positive, second"},
    {'-', Ext(0x7FFF, 0xC000000000000005), Ext(0xFFFF, 0xC000000000000005), Ext(0x7FFF, 0xC000000000000005), "equal significands: the positive, first"},
    {'+', Ext(0xFFFF, 0xC000000000000005), Ext(0xFFFF, 0xC000000000000005), Ext(0xFFFF, 0xC000000000000005), "equal negative NaNs"},
    {'+', Ext(0x7FFF, 0x8000000000000005), Ext(0xFFFF, 0xC000000000000001), Ext(0xFFFF, 0xC000000000000001), "quiet over signalling by its significand"},
    {'-', Ext(0x7FFF, 0xBFFFFFFFFFFFFFFF), Ext(0xFFFF, 0xC000000000000000), Ext(0xFFFF, 0xC000000000000000), "compared before quieting"},
    {'+', Ext(0x7FFF, 0x8000000000000002), Ext(0xFFFF, 0xA000000000000000), Ext(0xFFFF, 0xE000000000000000), "two signalling NaNs"},
    {'-', Ext(0xFFFF, 0x8000000000000001), Ext(0x7FFF, 0xC000000000000001), Ext(0x7FFF, 0xC000000000000001), "sNaN and qNaN of equal payload"},

    // Ties of a product: (1 + 2^-63) * 1.5 is 1.5 + 2^-63 + 2^-64, half way.
    {'*', kOneUp, Ext(0x3FFF, 0xC000000000000000), Ext(0x3FFF, 0xC000000000000002), "product tie, odd rounds up"},
    {'*', Ext(0x3FFF, 0x8000000000000003), Ext(0x3FFF, 0xC000000000000000), Ext(0x3FFF, 0xC000000000000004), "product tie, even stays"},
    {'*', kOneUp, Ext(0x3FFF, 0xC000000000000001), Ext(0x3FFF, 0xC000000000000003), "just above the product tie"},
    {'*', kOneUp, Ext(0x3FFF, 0xBFFFFFFFFFFFFFFF), Ext(0x3FFF, 0xC000000000000000), "just below the product tie"},
    {'*', kOneUp, kOneUp,   Ext(0x3FFF, 0x8000000000000002), "(1 + ulp)^2"},
    {'*', kOneDown, kOneDown, Ext(0x3FFE, 0xFFFFFFFFFFFFFFFE), "(1 - ulp/2)^2"},
    {'*', Ext(0x3FFF, 0xFFFFFFFFFFFFFFFF), Ext(0x3FFF, 0xFFFFFFFFFFFFFFFF), Ext(0x4000, 0xFFFFFFFFFFFFFFFE), "largest significands"},
    // Overflow and the largest finite value.
    {'*', kMax, kOne,    kMax,    "max * 1"},
    {'*', kMax, kTwo,    kInf,    "max * 2"},
    {'*', kMax, kOneUp,  kInf,    "max * (1 + ulp)"},
    {'*', Ext(0x7FFE, 0x8000000000000000), Ext(0xC000, 0x8000000000000000), kNegInf, "2^16383 * -2"},
    {'*', Ext(0x5FFF, 0x8000000000000000), Ext(0x5FFF, 0x8000000000000000), kInf, "2^8192 squared"},
    {'*', Ext(0x5FFE, 0xFFFFFFFFFFFFFFFF), Ext(0x5FFE, 0xFFFFFFFFFFFFFFFF), Ext(0x7FFE, 0xFFFFFFFFFFFFFFFE), "just below the top"},
    {'*', Ext(0x5FFE, 0xFFFFFFFFFFFFFFFF), Ext(0x5FFF, 0x8000000000000000), kMax, "the largest value, exact"},
    // Gradual underflow of products, rounded at the position of 2^-16445.
    {'*', kMinNormal,    kHalfValue, Ext(0x0000, 0x4000000000000000), "min normal / 2, exact"},
    {'*', kMinNormal,    Ext(0x3FFE, 0x8000000000000001), Ext(0x0000, 0x4000000000000000), "below the subnormal tie"},
    {'*', Ext(0x0001, 0x8000000000000001), kHalfValue, Ext(0x0000, 0x4000000000000000), "subnormal tie, even stays"},
    {'*', Ext(0x0001, 0x8000000000000003), kHalfValue, Ext(0x0000, 0x4000000000000002), "subnormal tie, odd rounds up"},
    {'*', kMinSubnormal, kHalfValue, kZero,            "min subnormal / 2: tie to zero"},
    {'*', kNegMinSubnormal, kHalfValue, kNegZero,      "-min subnormal / 2 gives -0"},
    {'*', kMinSubnormal, Ext(0x3FFE, 0x8000000000000001), kMinSubnormal, "just above half the min subnormal"},
    {'*', kMinSubnormal, Ext(0x3FFF, 0xC000000000000000), Ext(0x0000, 2), "1.5 min subnormal rounds to even"},
    {'*', Ext(0x0000, 3), kHalfValue, Ext(0x0000, 2),  "1.5 min subnormal from 3 / 2"},
    {'*', kMaxSubnormal, kOneUp, kMinNormal,           "a subnormal product rounds up to the min normal"},
    {'*', kMinNormal, kOneDown, kMinNormal,            "(1 - ulp/2) min normal rounds up to it"},
    {'*', kMinNormal, kMinNormal, kZero,               "far below the subnormals"},
    {'*', kNegMinNormal, kMinNormal, kNegZero,         "far below, negative"},
    {'*', kMinSubnormal, Ext(0x403E, 0x8000000000000000), kMinNormal, "min subnormal * 2^63"},
    {'*', kMinSubnormal, Ext(0x7FFE, 0x8000000000000000), Ext(0x3FC1, 0x8000000000000000), "min subnormal * 2^16383"},
    {'*', Ext(0x0000, 0x0000000300000000), Ext(0x3FFF, 0xAAAAAAAAAAAAAAAB), Ext(0x0000, 0x0000000400000000), "subnormal times a fraction"},
    // Signs and specials of products.
    {'*', kNegZero, kThree,   kNegZero, "-0 * 3"},
    {'*', kThree,   kNegZero, kNegZero, "3 * -0"},
    {'*', kNegZero, kNegZero, kZero,    "-0 * -0"},
    {'*', kZero,    kInf,     kDefaultNan, "0 * inf is invalid"},
    {'*', kNegInf,  kNegZero, kDefaultNan, "-inf * -0 is invalid"},
    {'*', kNegInf,  Ext(0xC000, 0x8000000000000000), kInf, "-inf * -2"},
    {'*', kMinSubnormal, kNegInf, kNegInf, "subnormal * -inf"},
    {'*', Ext(0xFFFF, 0x8000000000000001), kZero, Ext(0xFFFF, 0xC000000000000001), "sNaN * 0, quieted"},
    {'*', kInf, Ext(0x7FFF, 0xC000000000000007), Ext(0x7FFF, 0xC000000000000007), "inf * NaN"},
    {'*', Ext(0xFFFF, 0xC000000000000009), Ext(0x7FFF, 0xC000000000000009), Ext(0x7FFF, 0xC000000000000009), "equal NaNs in a product"},

    // Quotients: no tie is possible between normals, only in the subnormals.
    {'/', kOne, kThree, Ext(0x3FFD, 0xAAAAAAAAAAAAAAAB), "1/3"},
    {'/', kTwo, kThree, Ext(0x3FFE, 0xAAAAAAAAAAAAAAAB), "2/3"},
    {'/', kOne, kOneDown, kOneUp, "1/(1 - 2^-64): just above the tie"},
    {'/', Ext(0x3FFF, 0xFFFFFFFFFFFFFFFF), kOneUp, Ext(0x3FFF, 0xFFFFFFFFFFFFFFFD), "(2 - ulp)/(1 + ulp)"},
    {'/', kOneUp, Ext(0x3FFF, 0xFFFFFFFFFFFFFFFF), Ext(0x3FFE, 0x8000000000000002), "(1 + ulp)/(2 - ulp)"},
    // The remainder half a unit from half the divisor, on either side of the tie it never is.
    {'/', Ext(0x3FFF, 0x9555555555555559), Ext(0x3FFF, 0x8000000000000003), Ext(0x3FFF, 0x9555555555555555), "remainder (b-1)/2, odd stays"},
    {'/', Ext(0x3FFF, 0xAAAAAAAAAAAAAAAD), Ext(0x3FFF, 0xAAAAAAAAAAAAAAAB), kOneUp,                         "remainder (b-1)/2, odd stays, 1"},
    {'/', Ext(0x3FFF, 0xEAAAAAAAAAAAAAB0), Ext(0x3FFF, 0x8000000000000003), Ext(0x3FFF, 0xEAAAAAAAAAAAAAAB), "remainder (b+1)/2, even rounds up"},
    {'/', Ext(0x3FFF, 0xD555555555555553), Ext(0x3FFF, 0xFFFFFFFFFFFFFFFD), Ext(0x3FFE, 0xD555555555555556), "remainder (b+1)/2, below 1"},
    {'/', kMax, Ext(0x3FFE, 0xFFFFFFFFFFFFFFFF), kInf, "max / (1 - ulp/2) overflows"},
    {'/', kMax, kHalfValue, kInf, "max / 0.5"},
    {'/', kOne, kMax, Ext(0x0000, 0x2000000000000000), "1 / max is subnormal"},
    {'/', kMinNormal, kMax, kZero, "min normal / max"},
    {'/', kMinSubnormal, kTwo, kZero, "min subnormal / 2: tie to zero"},
    {'/', Ext(0x0000, 3), kTwo, Ext(0x0000, 2), "3 min subnormal / 2: tie to even"},
    {'/', Ext(0x0000, 5), kTwo, Ext(0x0000, 2), "5 min subnormal / 2: tie to even"},
    {'/', Ext(0x0000, 5), Ext(0x4000, 0xFFFFFFFFFFFFFFFF), Ext(0x0000, 1), "just below the tie at 5/4"},
    {'/', kMinSubnormal, Ext(0x3FC1, 0x8000000000000000), Ext(0x0000, 0x4000000000000000), "min subnormal / 2^-62 is 2^-16383"},
    {'/', kMinSubnormal, Ext(0x3FC2, 0x8000000000000000), Ext(0x0000, 0x2000000000000000), "min subnormal / 2^-61"},
    {'/', kMaxSubnormal, kOneDown, kMaxSubnormal, "a subnormal quotient just below the tie"},
    {'/', kMaxSubnormal, Ext(0x3FFE, 0xFFFFFFFFFFFFFFFE), kMinNormal, "max subnormal / (1 - 2^-63) is the min normal"},
    {'/', kThree, kMinSubnormal, kInf, "3 / min subnormal overflows"},
    // Zeros and infinities in quotients.
    {'/', kOne,     kZero,    kInf,        "1 / 0"},
    {'/', kNegOne,  kZero,    kNegInf,     "-1 / 0"},
    {'/', kOne,     kNegZero, kNegInf,     "1 / -0"},
    {'/', kMinSubnormal, kZero, kInf,      "subnormal / 0"},
    {'/', kZero,    kZero,    kDefaultNan, "0 / 0 is invalid"},
    {'/', kNegZero, kZero,    kDefaultNan, "-0 / 0 is invalid"},
    {'/', kInf,     kNegInf,  kDefaultNan, "inf / -inf is invalid"},
    {'/', kZero,    kInf,     kZero,       "0 / inf"},
    {'/', kOne,     kNegInf,  kNegZero,    "1 / -inf"},
    {'/', kNegZero, kThree,   kNegZero,    "-0 / 3"},
    {'/', kNegInf,  kZero,    kNegInf,     "-inf / 0"},
    {'/', kInf,     kMinSubnormal, kInf,   "inf / subnormal"},
    {'/', kZero, Ext(0x7FFF, 0x8000000000000001), Ext(0x7FFF, 0xC000000000000001), "0 / sNaN"},
    {'/', Ext(0xFFFF, 0xC000000000000003), kZero, Ext(0xFFFF, 0xC000000000000003), "NaN / 0"},
    {'/', Ext(0x7FFF, 0xC000000000000003), Ext(0xFFFF, 0xC000000000000004), Ext(0xFFFF, 0xC000000000000004), "NaN / NaN"},
};
// clang-format on

TYPED_TEST(ExtendedTable, Arithmetic) {
  using E = TypeParam;
  for (const ArithmeticRow& row : kArithmeticRows) {
    // Adds the row's description to any failure reported in this pass of the loop. The trace ends
    // with the loop body, so it cannot label the next row by mistake.
    SCOPED_TRACE(row.what);
    // The results are compared as bits, not as numbers: a NaN never equals itself, and -0 equals
    // +0, so a comparison of values would fail the NaN rows and miss a wrong zero sign. For 1/3
    // the quotient is 4/3 * 2^-2: exponent 0x3FFD, and a significand of 0xAAAAAAAAAAAAAAAA and two
    // thirds, which rounds up to ...AB.
    EXPECT_EQ(OperationBits<E>(row.operation, row.a, row.b), row.expected) << row.operation;
  }
}

// Stores to double and single: one rounding from the extended value, overflow to infinity,
// underflow to a subnormal or zero, NaNs quiet with their sign and top payload bits.
struct NarrowRow {
  // The extended operand, shared by the plain stores here and the core's narrowing rules further
  // down. The same operand can have different expected results in the two sets of tables, so rows
  // cannot be copied between them unchecked.
  ExtendedBits value;
  // The bit pattern of the double or, in the tables for singles, of the single in the low 32 bits
  // with the upper half zero. A double keeps 53 of the 64 significand bits, so 0x7FF is cut off
  // and 0x400 is half a place: 0x8000000000000400 ties down to even, while 0x8000000000000C00, one
  // and a half places, ties up to 2.
  std::uint64_t expected;
  const char* what;
};

// clang-format off
constexpr NarrowRow kToDoubleRows[] = {
    {kOne,                            0x3FF0000000000000, "1"},
    {Ext(0x3FFF, 0x8000000000000400), 0x3FF0000000000000, "tie, even stays"},
    {Ext(0x3FFF, 0x8000000000000401), 0x3FF0000000000001, "just above the tie"},
    {Ext(0x3FFF, 0x80000000000003FF), 0x3FF0000000000000, "just below the tie"},
    {Ext(0x3FFF, 0x8000000000000C00), 0x3FF0000000000002, "tie, odd rounds up"},
    {Ext(0x3FFF, 0xFFFFFFFFFFFFFC00), 0x4000000000000000, "tie carries into the exponent"},
    {Ext(0x43FE, 0xFFFFFFFFFFFFF800), 0x7FEFFFFFFFFFFFFF, "largest double"},
    {Ext(0x43FE, 0xFFFFFFFFFFFFFBFF), 0x7FEFFFFFFFFFFFFF, "just below the tie above it"},
    {Ext(0x43FE, 0xFFFFFFFFFFFFFC00), 0x7FF0000000000000, "the tie above it overflows"},
    {Ext(0x43FF, 0x8000000000000000), 0x7FF0000000000000, "2^1024"},
    {kMax,                            0x7FF0000000000000, "largest extended"},
    {kNegMax,                         0xFFF0000000000000, "-largest extended"},
    {Ext(0x3C01, 0x8000000000000000), 0x0010000000000000, "2^-1022, smallest normal"},
    {Ext(0x3C00, 0xFFFFFFFFFFFFF800), 0x0010000000000000, "subnormal tie rounds up to it"},
    {Ext(0x3C00, 0xFFFFFFFFFFFFF7FF), 0x000FFFFFFFFFFFFF, "largest subnormal"},
    {Ext(0x3C00, 0x8000000000000800), 0x0008000000000000, "subnormal tie, even stays"},
    {Ext(0x3C00, 0x8000000000001800), 0x0008000000000002, "subnormal tie, odd rounds up"},
    {Ext(0x3C00, 0x8000000000000801), 0x0008000000000001, "just above a subnormal tie"},
    {Ext(0x3BCD, 0x8000000000000000), 0x0000000000000001, "2^-1074"},
    {Ext(0x3BCD, 0xC000000000000000), 0x0000000000000002, "1.5 * 2^-1074 to even"},
    {Ext(0x3BCE, 0xA000000000000000), 0x0000000000000002, "2.5 * 2^-1074 to even"},
    {Ext(0x3BCC, 0x8000000000000000), 0x0000000000000000, "2^-1075: tie to zero"},
    {Ext(0x3BCC, 0x8000000000000001), 0x0000000000000001, "just above 2^-1075"},
    {Ext(0xBBCC, 0x8000000000000000), 0x8000000000000000, "-2^-1075 gives -0"},
    {Ext(0x3BCB, 0xFFFFFFFFFFFFFFFF), 0x0000000000000000, "below 2^-1075"},
    {kMinNormal,                      0x0000000000000000, "extended min normal"},
    {kNegMinSubnormal,                0x8000000000000000, "-min subnormal gives -0"},
    {kZero,                           0x0000000000000000, "+0"},
    {kNegZero,                        0x8000000000000000, "-0"},
    {kInf,                            0x7FF0000000000000, "inf"},
    {kNegInf,                         0xFFF0000000000000, "-inf"},
    {kDefaultNan,                     0xFFF8000000000000, "default NaN"},
    {Ext(0x7FFF, 0x8000000000000800), 0x7FF8000000000001, "sNaN: lowest payload bit kept, quieted"},
    {Ext(0x7FFF, 0xC0000000000007FF), 0x7FF8000000000000, "payload below double's dropped"},
    {Ext(0xFFFF, 0xBFFFFFFFFFFFFFFF), 0xFFFFFFFFFFFFFFFF, "full payload"},
};

// A single keeps 24 bits and cuts off 40, so half a place is 0x8000000000. The row
// 0x8000008000000001 shows that the store must round once: going through a double would first lose
// the final 1, leave an exact tie and give 0x3F800000 in place of 0x3F800001.
constexpr NarrowRow kToFloatRows[] = {
    {kOne,                            0x3F800000, "1"},
    {Ext(0x3FFF, 0x8000008000000000), 0x3F800000, "tie, even stays"},
    {Ext(0x3FFF, 0x8000008000000001), 0x3F800001, "just above the tie"},
    {Ext(0x3FFF, 0x8000007FFFFFFFFF), 0x3F800000, "just below the tie"},
    {Ext(0x3FFF, 0x8000018000000000), 0x3F800002, "tie, odd rounds up"},
    {Ext(0x3FFF, 0xFFFFFF8000000000), 0x40000000, "tie carries into the exponent"},
    {Ext(0x407E, 0xFFFFFF0000000000), 0x7F7FFFFF, "largest single"},
    {Ext(0x407E, 0xFFFFFF7FFFFFFFFF), 0x7F7FFFFF, "just below the tie above it"},
    {Ext(0x407E, 0xFFFFFF8000000000), 0x7F800000, "the tie above it overflows"},
    {Ext(0x43FE, 0x8000000000000000), 0x7F800000, "2^1023"},
    {Ext(0xC07F, 0x8000000000000000), 0xFF800000, "-2^128"},
    {Ext(0x3F81, 0x8000000000000000), 0x00800000, "2^-126, smallest normal"},
    {Ext(0x3F80, 0xFFFFFF0000000000), 0x00800000, "subnormal tie rounds up to it"},
    {Ext(0x3F80, 0xFFFFFEFFFFFFFFFF), 0x007FFFFF, "largest subnormal"},
    {Ext(0x3F6A, 0x8000000000000000), 0x00000001, "2^-149"},
    {Ext(0x3F6A, 0xC000000000000000), 0x00000002, "1.5 * 2^-149 to even"},
    {Ext(0x3F69, 0x8000000000000000), 0x00000000, "2^-150: tie to zero"},
    {Ext(0x3F69, 0x8000000000000001), 0x00000001, "just above 2^-150"},
    {Ext(0xBF69, 0x8000000000000000), 0x80000000, "-2^-150 gives -0"},
    {Ext(0x3C01, 0x8000000000000000), 0x00000000, "2^-1022"},
    {kNegMinSubnormal,                0x80000000, "-min subnormal gives -0"},
    {kNegZero,                        0x80000000, "-0"},
    {kNegInf,                         0xFF800000, "-inf"},
    {kQuietNan,                       0x7FC00000, "quiet NaN"},
    {Ext(0xFFFF, 0x8000010000000000), 0xFFC00001, "sNaN: lowest payload bit kept, quieted"},
    {Ext(0x7FFF, 0xC00000FFFFFFFFFF), 0x7FC00000, "payload below single's dropped"},
};
// clang-format on

TYPED_TEST(ExtendedTable, ToDoubleAndSingle) {
  using E = TypeParam;
  // Subnormal results lose more bits than normal ones, so the tie moves. At exponent 0x3C00, which
  // is 2^-1023, twelve bits go instead of eleven and half a place is 0x800. Each halving below
  // that moves it one bit higher, until at 2^-1075 the whole value is the tie between zero and
  // 2^-1074.
  for (const NarrowRow& row : kToDoubleRows) {
    SCOPED_TRACE(row.what);
    // Bits makes the sign of a zero and the payload of a NaN count. The signalling NaN
    // 0x8000000000000800 has its payload moved down 11 places to 1 and gains the quiet bit, giving
    // 0x7FF8000000000001. The operand is printed too, since the failed comparison itself shows
    // only the results.
    EXPECT_EQ(Bits(E::FromBits(row.value).ToDouble()), row.expected)
        << ::testing::PrintToString(row.value);
  }
  // The same checks for singles, whose range ends far inside the double's: 2^1023 is finite as a
  // double but must become infinity here, and 2^-1022, the smallest normal double, must become
  // zero.
  for (const NarrowRow& row : kToFloatRows) {
    SCOPED_TRACE(row.what);
    // The expected word is 64 bits wide, so the comparison also relies on the upper half of each
    // single's row being zero.
    EXPECT_EQ(Bits(E::FromBits(row.value).ToFloat()), row.expected)
        << ::testing::PrintToString(row.value);
  }
}

// The core's narrowing rules at their edges: 2^-1074 and 2^-149 are the last values kept (a
// value just below is a zero, where a plain store would round it up), and the top binade is
// truncated, never rounded to infinity.
// clang-format off
constexpr NarrowRow kNarrowToDoubleRows[] = {
    {Ext(0x3BCD, 0x8000000000000000), 0x0000000000000001, "2^-1074 is kept"},
    {Ext(0xBBCD, 0x8000000000000000), 0x8000000000000001, "-2^-1074 is kept"},
    {Ext(0x3BCC, 0xFFFFFFFFFFFFFFFF), 0x0000000000000000, "just below 2^-1074 is zero"},
    {Ext(0xBBCC, 0xFFFFFFFFFFFFFFFF), 0x8000000000000000, "just above -2^-1074 is -0"},
    {Ext(0x3BCD, 0xC000000000000000), 0x0000000000000002, "1.5 * 2^-1074 rounds"},
    {Ext(0x43FD, 0xFFFFFFFFFFFFFFFF), 0x7FE0000000000000, "just below 2^1023 rounds up"},
    {Ext(0x43FE, 0x8000000000000000), 0x7FE0000000000000, "2^1023"},
    {Ext(0x43FE, 0x8000000000000C00), 0x7FE0000000000001, "top binade truncates a tie"},
    {Ext(0x43FE, 0xFFFFFFFFFFFFFFFF), 0x7FEFFFFFFFFFFFFF, "just below 2^1024 truncates"},
    {Ext(0xC3FE, 0xFFFFFFFFFFFFFFFF), 0xFFEFFFFFFFFFFFFF, "negative top binade truncates"},
    {Ext(0x43FF, 0x8000000000000000), 0x7FF0000000000000, "2^1024 is infinity"},
    {kNegZero,                        0x8000000000000000, "-0"},
    {kNegInf,                         0xFFF0000000000000, "-inf"},
    {kDefaultNan,                     0xFFF8000000000000, "NaN"},
};

// These rows part from kToFloatRows at both ends. At exponent 0x3F69, between 2^-150 and 2^-149, a
// plain store rounds up to 0x00000001 but narrowing gives zero. From 0x407E, the binade of 2^127,
// the 40 low bits are simply cut: 0x8000018000000000 gives ...01, where rounding to nearest would
// give ...02. One binade lower, at 0x407D, values still round and may reach 2^127.
constexpr NarrowRow kNarrowToSingleRows[] = {
    {Ext(0x3F6A, 0x8000000000000000), 0x00000001, "2^-149 is kept"},
    {Ext(0x3F69, 0xFFFFFFFFFFFFFFFF), 0x00000000, "just below 2^-149 is zero"},
    {Ext(0xBF69, 0xFFFFFFFFFFFFFFFF), 0x80000000, "just above -2^-149 is -0"},
    {Ext(0x407D, 0xFFFFFFFFFFFFFFFF), 0x7F000000, "just below 2^127 rounds up"},
    {Ext(0x407E, 0x8000000000000000), 0x7F000000, "2^127"},
    {Ext(0x407E, 0x8000018000000000), 0x7F000001, "top binade truncates a tie"},
    {Ext(0x407E, 0xFFFFFFFFFFFFFFFF), 0x7F7FFFFF, "just below 2^128 truncates"},
    {Ext(0x407F, 0x8000000000000000), 0x7F800000, "2^128 is infinity"},
    {Ext(0xC07E, 0xFFFFFFFFFFFFFFFF), 0xFF7FFFFF, "negative top binade truncates"},
    {kNegZero,                        0x80000000, "-0"},
    {kNegInf,                         0xFF800000, "-inf"},
};
// clang-format on

TYPED_TEST(ExtendedTable, Narrowing) {
  using E = TypeParam;
  // The truncation applies by the binade of the operand, not of the result. 0x43FD with all bits
  // set lies below 2^1023, so it is rounded, up to 0x7FE0000000000000; 0x43FE with all bits set is
  // cut to the largest double, 0x7FEFFFFFFFFFFFFF.
  for (const NarrowRow& row : kNarrowToDoubleRows) {
    SCOPED_TRACE(row.what);
    // NarrowToDouble is a function over the extended type, not a member, so this line checks the
    // core's rule as built on each implementation. In the top binade 0x8000000000000C00 loses its
    // low 11 bits and leaves one unit, 0x7FE0000000000001.
    EXPECT_EQ(Bits(NarrowToDouble(E::FromBits(row.value))), row.expected);
  }
  for (const NarrowRow& row : kNarrowToSingleRows) {
    SCOPED_TRACE(row.what);
    // The signs matter as much as the magnitudes here: a negative value too small to keep must
    // come out as 0x80000000, and the negative top binade is cut towards zero to 0xFF7FFFFF, not
    // moved down to minus infinity.
    EXPECT_EQ(Bits(NarrowToSingle(E::FromBits(row.value))), row.expected);
  }
}

// Loads of doubles and singles and of integers: exact, a signalling NaN quieted.
struct WidenRow {
  // One field for four kinds of source: a double's bits, a single's bits in the low half, an
  // unsigned integer, or a signed one in two's complement. The loop that reads the table decides
  // which, so a row makes sense only in its own table.
  std::uint64_t from;
  // No rounding enters into these values. The 53 bits of a double, the 24 of a single and the 64
  // of an integer fit the significand, and a subnormal source becomes normal: the smallest double,
  // 2^-1074, is exponent 0x3BCD with only the leading bit set.
  ExtendedBits expected;
  const char* what;
};

// clang-format off
constexpr WidenRow kFromDoubleRows[] = {
    {0x3FF0000000000000, kOne,                            "1"},
    {0x0000000000000001, Ext(0x3BCD, 0x8000000000000000), "smallest subnormal"},
    {0x800FFFFFFFFFFFFF, Ext(0xBC00, 0xFFFFFFFFFFFFF000), "largest subnormal, negative"},
    {0x0010000000000000, Ext(0x3C01, 0x8000000000000000), "smallest normal"},
    {0x7FEFFFFFFFFFFFFF, Ext(0x43FE, 0xFFFFFFFFFFFFF800), "largest double"},
    {0x8000000000000000, kNegZero,                        "-0"},
    {0xFFF0000000000000, kNegInf,                         "-inf"},
    {0x7FF0000000000001, Ext(0x7FFF, 0xC000000000000800), "sNaN, quieted"},
    {0x7FF4000000000000, Ext(0x7FFF, 0xE000000000000000), "sNaN with its top payload bit"},
    {0xFFF8000000000000, kDefaultNan,                     "negative quiet NaN"},
};

// The 23 fraction bits of a single land directly below the leading bit, so its lowest bit becomes
// bit 40. That turns 0x7F800001 into 0xC000010000000000: the leading bit, the quiet bit and the
// payload's 1. The largest subnormal has only 23 significant bits and becomes 0xFFFFFE0000000000
// at exponent 0x3F80, or 2^-127.
constexpr WidenRow kFromFloatRows[] = {
    {0x3F800000, kOne,                            "1"},
    {0x00000001, Ext(0x3F6A, 0x8000000000000000), "smallest subnormal"},
    {0x807FFFFF, Ext(0xBF80, 0xFFFFFE0000000000), "largest subnormal, negative"},
    {0x7F7FFFFF, Ext(0x407E, 0xFFFFFF0000000000), "largest single"},
    {0x80000000, kNegZero,                        "-0"},
    {0x7F800000, kInf,                            "inf"},
    {0x7F800001, Ext(0x7FFF, 0xC000010000000000), "sNaN, quieted"},
    {0xFFC00000, kDefaultNan,                     "negative quiet NaN"},
};

// The integer is shifted up until its top bit is the leading bit, and the exponent records where
// that bit was. For 3 the shift is 62, giving 0xC000000000000000 with exponent 1; from 2^63
// upwards there is no shift and the significand is the integer itself.
constexpr WidenRow kFromUint64Rows[] = {
    {0,                  kZero,                           "0"},
    {1,                  kOne,                            "1"},
    {0x8000000000000000, Ext(0x403E, 0x8000000000000000), "2^63"},
    {0xFFFFFFFFFFFFFFFF, Ext(0x403E, 0xFFFFFFFFFFFFFFFF), "2^64 - 1, exact"},
    {0x0000000000000003, Ext(0x4000, 0xC000000000000000), "3"},
};

// The pattern 0x8000000000000000 stands here for -2^63, whereas the unsigned table reads it as
// 2^63. Its magnitude does not fit a signed 64-bit integer, so a conversion that negated the
// signed value first would overflow on this row. The largest positive value has 63 bits and moves
// up one place, hence the final E.
constexpr WidenRow kFromInt64Rows[] = {
    {0,                  kZero,                           "0 is +0"},
    {0xFFFFFFFFFFFFFFFF, kNegOne,                         "-1"},
    {0x8000000000000000, Ext(0xC03E, 0x8000000000000000), "-2^63"},
    {0x7FFFFFFFFFFFFFFF, Ext(0x403D, 0xFFFFFFFFFFFFFFFE), "2^63 - 1, exact"},
    {0x8000000000000001, Ext(0xC03D, 0xFFFFFFFFFFFFFFFE), "-(2^63 - 1)"},
};
// clang-format on

TYPED_TEST(ExtendedTable, Widening) {
  using E = TypeParam;
  for (const WidenRow& row : kFromDoubleRows) {
    SCOPED_TRACE(row.what);
    // The double is built from its bits, since a signalling NaN or a negative zero cannot be told
    // from its neighbours by a printed value. For 0x7FF0000000000001 the payload bit moves up 11
    // places to 0x800 and the quiet bit is added.
    EXPECT_EQ(E::FromDouble(DoubleOf(row.from)).Bits(), row.expected);
  }
  for (const WidenRow& row : kFromFloatRows) {
    SCOPED_TRACE(row.what);
    // The cast takes the low 32 bits, where this table keeps its patterns. Anything written in the
    // upper half of a row would be dropped here without a failure.
    EXPECT_EQ(E::FromFloat(SingleOf(static_cast<std::uint32_t>(row.from))).Bits(), row.expected);
  }
  for (const WidenRow& row : kFromUint64Rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(E::FromUint64(row.from).Bits(), row.expected);
  }
  for (const WidenRow& row : kFromInt64Rows) {
    SCOPED_TRACE(row.what);
    // The cast reads the same 64 bits as two's complement, so 0xFFFFFFFFFFFFFFFF arrives as -1 and
    // not as 2^64 - 1.
    EXPECT_EQ(E::FromInt64(static_cast<std::int64_t>(row.from)).Bits(), row.expected);
  }
}

// The writer's rounding to an integer, to nearest with ties to even, over 0 <= x < 2^64.
struct IntegerRow {
  // Only values from zero up to below 2^64, with -0 counted as zero, belong in this table.
  // CompareConversions keeps to the same range by taking Abs and testing the exponent before it
  // calls RoundToUint64.
  ExtendedBits value;
  std::uint64_t expected;
  const char* what;
};

// clang-format off
constexpr IntegerRow kRoundToUint64Rows[] = {
    {kZero,                           0,                  "+0"},
    {kNegZero,                        0,                  "-0"},
    {kMinSubnormal,                   0,                  "min subnormal"},
    {Ext(0x3FFD, 0xFFFFFFFFFFFFFFFF), 0,                  "just below 1/2"},
    {kHalfValue,                      0,                  "1/2 to even"},
    {Ext(0x3FFE, 0x8000000000000001), 1,                  "just above 1/2"},
    {kOneDown,                        1,                  "just below 1"},
    {Ext(0x3FFF, 0xC000000000000000), 2,                  "1.5 to even"},
    {Ext(0x4000, 0xA000000000000000), 2,                  "2.5 to even"},
    {Ext(0x4000, 0xA000000000000001), 3,                  "just above 2.5"},
    {Ext(0x4000, 0x9FFFFFFFFFFFFFFF), 2,                  "just below 2.5"},
    {Ext(0x4000, 0xE000000000000000), 4,                  "3.5 to even"},
    {Ext(0x403C, 0xFFFFFFFFFFFFFFFF), 0x4000000000000000, "2^62 - 1/4"},
    {Ext(0x403D, 0x8000000000000001), 0x4000000000000000, "2^62 + 1/2 to even"},
    {Ext(0x403D, 0x8000000000000003), 0x4000000000000002, "2^62 + 3/2 to even"},
    {Ext(0x403D, 0xFFFFFFFFFFFFFFFD), 0x7FFFFFFFFFFFFFFE, "2^63 - 3/2 to even"},
    {Ext(0x403D, 0xFFFFFFFFFFFFFFFF), 0x8000000000000000, "2^63 - 1/2 to even: 2^63"},
    {Ext(0x403E, 0x8000000000000001), 0x8000000000000001, "2^63 + 1"},
    {Ext(0x403E, 0xFFFFFFFFFFFFFFFF), 0xFFFFFFFFFFFFFFFF, "2^64 - 1"},
};
// clang-format on

TYPED_TEST(ExtendedTable, RoundToUint64) {
  using E = TypeParam;
  // The exponent decides how many significand bits are fraction. At 0x403E, or 2^63, there are
  // none and the significand is the answer; at 0x403D there is one; at 0x3FFE, or 1/2, all 64 are
  // fraction and the result can only be 0 or 1.
  for (const IntegerRow& row : kRoundToUint64Rows) {
    SCOPED_TRACE(row.what);
    // For 0x403D with all bits set the value is (2^64 - 1) / 2, or 2^63 - 1/2. The tie goes to the
    // even neighbour 2^63, so the rounding carries into a bit the shifted significand did not
    // have. For 2.5 the neighbours are 2 and 3, and 2 is even.
    EXPECT_EQ(E::FromBits(row.value).RoundToUint64(), row.expected);
  }
}

// Comparisons as IEEE orders: a NaN is unordered with everything, itself included; -0 == +0.
enum class Order { kLess, kEqual, kGreater, kUnordered };

// A row states how the first operand stands to the second, and only in that direction. The
// mirrored comparison is not derived from it, which is why the two zeros appear in both orders.
// There is no description field, so the test names the row by its operands.
struct CompareRow {
  ExtendedBits a;
  ExtendedBits b;
  // Unordered has to be an outcome of its own: with a NaN, neither a < b nor a >= b holds, so no
  // answer can be had by negating another.
  Order order;
};

// clang-format off
constexpr CompareRow kCompareRows[] = {
    {kZero,          kNegZero,         Order::kEqual},
    {kNegZero,       kZero,            Order::kEqual},
    {kOne,           kOne,             Order::kEqual},
    {kOne,           kOneUp,           Order::kLess},
    {kOneDown,       kOne,             Order::kLess},
    {kNegOne,        kOne,             Order::kLess},
    {kNegOne,        Ext(0xC000, 0x8000000000000000), Order::kGreater},
    {kMinSubnormal,  kZero,            Order::kGreater},
    {kNegMinSubnormal, kNegZero,       Order::kLess},
    {kNegMinSubnormal, kZero,          Order::kLess},
    {kMaxSubnormal,  kMinNormal,       Order::kLess},
    {Ext(0x8000, 0x7FFFFFFFFFFFFFFF),  kNegMinNormal, Order::kGreater},
    {kMax,           kInf,             Order::kLess},
    {kNegInf,        kNegMax,          Order::kLess},
    {kInf,           kInf,             Order::kEqual},
    {kNegInf,        kInf,             Order::kLess},
    {kQuietNan,      kOne,             Order::kUnordered},
    {kZero,          kDefaultNan,      Order::kUnordered},
    {kQuietNan,      kQuietNan,        Order::kUnordered},
    {kInf,           Ext(0x7FFF, 0x8000000000000001), Order::kUnordered},
};
// clang-format on

TYPED_TEST(ExtendedTable, Comparisons) {
  using E = TypeParam;
  for (const CompareRow& row : kCompareRows) {
    // Built anew for each row from the two operands, as the row has no text of its own.
    SCOPED_TRACE(::testing::PrintToString(row.a) + " vs " + ::testing::PrintToString(row.b));
    const E a = E::FromBits(row.a);
    const E b = E::FromBits(row.b);
    // One stated order fixes the results of the six operators, so each row tests them all.
    // Equality is of values here: the zeros of opposite sign must be equal although their bits
    // differ, and a NaN must differ from itself although its bits agree.
    EXPECT_EQ(a == b, row.order == Order::kEqual);
    // The one operator of the six that holds for an unordered pair.
    EXPECT_EQ(a != b, row.order != Order::kEqual);
    // For negative numbers the larger magnitude is the smaller value: -1 against -2 is expected to
    // be greater, although its exponent field is the lower one.
    EXPECT_EQ(a < b, row.order == Order::kLess);
    // Spelled out as less or equal, not as "not greater", because for a NaN both a <= b and a > b
    // must be false.
    EXPECT_EQ(a <= b, row.order == Order::kLess || row.order == Order::kEqual);
    EXPECT_EQ(a > b, row.order == Order::kGreater);
    EXPECT_EQ(a >= b, row.order == Order::kGreater || row.order == Order::kEqual);
  }
}

// The sign operations and classes, on zeros, NaNs and infinities.
TYPED_TEST(ExtendedTable, SignsAndClasses) {
  using E = TypeParam;
  // Negative zero and the negative NaN serve as the operands whose sign a numeric comparison
  // cannot see: neither is less than zero.
  const E negZero = E::FromBits(kNegZero);
  const E nan = E::FromBits(kDefaultNan);
  // The unary minus must flip the sign bit. Computing it as 0 - x would give +0 here, as the row
  // for +0 - +0 in the arithmetic table shows.
  EXPECT_EQ((-E::FromBits(kZero)).Bits(), kNegZero);
  EXPECT_EQ(Abs(negZero).Bits(), kZero);
  // The magnitude comes from the first argument and the sign from the second, so a zero takes the
  // minus of -1, and on the next line -inf takes the plus of 1.
  EXPECT_EQ(CopySign(E::FromBits(kZero), E::FromBits(kNegOne)).Bits(), kNegZero);
  EXPECT_EQ(CopySign(E::FromBits(kNegInf), E::FromBits(kOne)).Bits(), kInf);
  // Negation changes the sign of a NaN too, unlike a subtraction, which passes the NaN's own sign
  // through. Both this line and Abs turn the default NaN into the positive one without touching
  // its payload.
  EXPECT_EQ((-nan).Bits(), kQuietNan);
  EXPECT_EQ(Abs(nan).Bits(), kQuietNan);
  EXPECT_EQ(E::QuietNan().Bits(), kQuietNan);
  EXPECT_EQ(E::Infinity().Bits(), kInf);
  EXPECT_TRUE(SignBit(negZero));
  EXPECT_TRUE(SignBit(nan));
  EXPECT_FALSE(SignBit(E::FromBits(kZero)));
  EXPECT_TRUE(IsNan(nan));
  // A signalling NaN only one bit away from infinity: a test that looked at the quiet bit alone
  // would miss it, and one that looked at the exponent alone would also accept the infinity on the
  // next line.
  EXPECT_TRUE(IsNan(E::FromBits(Ext(0x7FFF, 0x8000000000000001))));
  EXPECT_FALSE(IsNan(E::FromBits(kInf)));
  EXPECT_TRUE(IsInf(E::FromBits(kNegInf)));
  EXPECT_FALSE(IsInf(nan));
  // The neighbour just below infinity, to show that the test needs the exponent at its maximum and
  // not merely large.
  EXPECT_FALSE(IsInf(E::FromBits(kMax)));
  EXPECT_TRUE(IsFinite(E::FromBits(kMax)));
  EXPECT_TRUE(IsFinite(E::FromBits(kMinSubnormal)));
  // A NaN is neither infinite nor finite, so IsFinite cannot be written as the opposite of IsInf.
  EXPECT_FALSE(IsFinite(nan));
  EXPECT_FALSE(IsFinite(E::FromBits(kNegInf)));
}

// The powers of ten as the reader and the writer form them, pinned at the ends of the exact table,
// at the first rounded products and at the top.
struct PowerRow {
  // The decimal exponent. Negative powers have no rows here, and the comparison of both types
  // below likewise starts at zero.
  int n;
  ExtendedBits expected;
};

// 10^27 is 5^27 * 2^27, and 5^27 is below 2^64, so it fits the significand exactly. 5^28 is odd
// and above 2^64, so 10^28 is the first power that must be rounded. 10^4932 has exponent 0x7FFE,
// the top finite binade, and the next power would be out of range. Since rounded factors can make
// the result depend on the order of multiplication, a change in how Pow10 forms its products may
// alter the upper rows.
constexpr PowerRow kPowerRows[] = {
    {0, kOne},
    {27, Ext(0x4058, 0xCECB8F27F4200F3A)},
    {28, Ext(0x405C, 0x813F3978F8940984)},
    {308, Ext(0x43FE, 0x8E679C2F5E44FF90)},
    {4931, Ext(0x7FFB, 0xAC23C22116CBF8A4)},
    {4932, Ext(0x7FFE, 0xD72CB2A95C7EF6CD)},
};

TYPED_TEST(ExtendedTable, PowersOfTen) {
  using E = TypeParam;
  for (const PowerRow& row : kPowerRows) {
    // The exponent goes into the message in place of a scoped trace, as the rows carry no
    // description.
    EXPECT_EQ(Pow10<E>(row.n).Bits(), row.expected) << "10^" << row.n;
  }
}

#if defined(TOLVARIX_HAS_X87)
// Every power of ten the reader and the writer use: the two types give the same bits.
TEST(ExtendedPowersOfTen, EveryPowerOnBoth) {
  // This is a plain test without the fixture, so nothing has prepared the floating-point
  // environment for it. The call has to come before the first x87 power is formed.
  InitFloatEnvironment();
  // The upper bound is included, so the largest power is compared as well.
  for (int n = 0; n <= kMaxDecimalExponent; ++n) {
    // Stops at the first difference, so the report names the lowest power on which the types
    // disagree. Agreement alone does not show that the value is right, since both types go through
    // the same Pow10 template; the fixed bits in kPowerRows cover that at selected powers.
    ASSERT_EQ(Pow10<SoftExtended>(n).Bits(), Pow10<X87Extended>(n).Bits()) << "10^" << n;
  }
}
#else
// Carries the same suite and test name as the real comparison, so the list of tests is the same on
// every processor and only the outcome changes to skipped.
TEST(ExtendedPowersOfTen, EveryPowerOnBoth) {
  GTEST_SKIP() << "no x87 unit on this processor";
}
#endif

}  // namespace
}  // namespace tolvarix::testing

// SPDX-License-Identifier: MIT
// WriteFixed: a double in fixed notation with six decimals, with a shortcut in double arithmetic
// for the common magnitudes, and the general path in the extended type.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/DecimalPowers.h"
#include "core/Extended.h"
#include "core/FloatBits.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"

namespace tolvarix {
namespace {

using number_text_detail::kPow10Integer;

constexpr int kDecimals = 6;
constexpr int kMaxSignificant = 19;
constexpr int kMaxDigitPositions = 40;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// ceil(a / b) for b > 0.
constexpr int CeilDiv(int a, int b) {
  return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// Writes the `count` lowest decimal digits of `n` into out[0 .. count).
void WriteDigits(std::uint64_t n, int count, char* out) {
  char* p = out + count;
  while (p - out >= 2) {
    const unsigned pair = static_cast<unsigned>(n % 100);
    n /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + std::size_t{2} * pair, 2);
  }
  if (p != out) *--p = static_cast<char>('0' + n % 10);
}

std::size_t WriteSpecial(const char* word, char* out) {
  std::memcpy(out, word, 5);
  return 4;
}

// The two digits of n < 100 as text, the first in the lower byte.
inline std::uint64_t DigitPairText(std::uint32_t n) {
  std::uint16_t text;
  std::memcpy(&text, kDigitPairs + std::size_t{2} * n, sizeof text);
  return text;
}

// The eight decimal digits of n < 10^8 as text, the first digit in the lowest byte: four pairs
// of digits looked up. The quotients of n by 10^2, 10^4 and 10^6 are each a multiplication by a
// reciprocal of n itself, so that they, the pairs and the lookups do not wait for one another.
inline std::uint64_t EightDigitsText(std::uint32_t n) {
  const std::uint32_t hundreds = n / 100;
  const std::uint32_t tenThousands = n / 10000;
  const std::uint32_t millions = n / 1000000;
  return DigitPairText(millions) | DigitPairText(tenThousands - millions * 100) << 16 |
         DigitPairText(hundreds - tenThousands * 100) << 32 |
         DigitPairText(n - hundreds * 100) << 48;
}

// The six decimal digits of n < 10^6 as text, the first digit in the lowest byte, in the same way.
inline std::uint64_t SixDigitsText(std::uint32_t n) {
  const std::uint32_t hundreds = n / 100;
  const std::uint32_t tenThousands = n / 10000;
  return DigitPairText(tenThousands) | DigitPairText(hundreds - tenThousands * 100) << 16 |
         DigitPairText(n - hundreds * 100) << 32;
}

inline void Store64(char* p, std::uint64_t word) {
  std::memcpy(p, &word, sizeof word);
}

// Writes n < 10^8 without leading zeros (0 as one digit) and returns the end of its digits. All
// eight bytes at `p` are written. The length comes from comparisons, not from the digits: where
// it is predicted, what follows need not wait for the digits.
inline char* WriteLeadingDigits(std::uint32_t n, char* p) {
  int length = 1;
  while (length < 8 && n >= kPow10Integer[length])
    ++length;
  Store64(p, EightDigitsText(n) >> (8 * (8 - length)));
  return p + length;
}

// |value| * 10^6 rounded to extended and then to an integer (ties to even), for a magnitude below
// 2^43, so that the integer is below 10^19: the digits of fixed notation with six decimals.
inline std::uint64_t MicroUnits(double magnitude) {
  return (WriterExtended::FromDouble(magnitude) * ExactPow10<WriterExtended>(kDecimals))
      .RoundToUint64();
}

}  // namespace

std::size_t WriteFixedGeneral(double value, char* out) {
  const std::uint64_t bits = Bits(value);
  const bool negative = (bits >> 63) != 0;
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    const bool nan = (bits << 12) != 0;
    return WriteSpecial(nan ? (negative ? "-NAN" : "+NAN") : (negative ? "-INF" : "+INF"), out);
  }

  char* p = out;
  if (negative) *p++ = '-';

  // Below 2^43 (about 8.8e12) all digits are those of one integer, |value| * 10^6 rounded to
  // extended and then to an integer: its quotient by 10^6 before the point, the remainder after.
  // This is what the general path below gives for K <= 13, without the estimate of K.
  const double magnitude = DoubleOf(bits & ~(std::uint64_t{1} << 63));
  if (magnitude < 0x1p43) {
    const std::uint64_t scaled = MicroUnits(magnitude);
    const std::uint64_t whole = scaled / kPow10Integer[kDecimals];
    int length = 1;
    while (length < 13 && whole >= kPow10Integer[length])
      ++length;
    WriteDigits(whole, length, p);
    p += length;
    *p++ = '.';
    WriteDigits(scaled % kPow10Integer[kDecimals], kDecimals, p);
    p += kDecimals;
    *p = '\0';
    return static_cast<std::size_t>(p - out);
  }

  // From 2^43 up there are at least 13 digits before the point, so 19 significant digits are
  // wanted: the digits, and K, the number of digits before the point. At most 20 digits come from
  // the rounded integer; zeros fill up the rest.
  const WriterExtended a = WriterExtended::FromDouble(magnitude);
  // Estimate K from the binary exponent and the seven bits after the leading one: log10(2) is
  // about 19728 / 65536. The estimate is the true digit count or one off either way, and at
  // least 13 here. The bits are taken from the double, not from `a`: reading an extended value's
  // bits from integer registers costs a store and a reload that the processor cannot forward.
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const int topBits = static_cast<int>((bits >> 45) & 0x7F);
  int k = CeilDiv(19728 * binaryExponent + 154 * topBits, 65536);
  int n = kMaxSignificant;
  WriterExtended x = a;
  if (n > k) {
    x = a * Pow10<WriterExtended>(n - k);
  } else if (k > n) {
    x = a / Pow10<WriterExtended>(k - n);
  }
  if (x > Pow10<WriterExtended>(n)) {
    ++k;
    ++n;
  } else if (x < Pow10<WriterExtended>(n - 1)) {
    --k;
    --n;
  }
  char digits[kMaxDigitPositions];
  int count = n;
  const std::uint64_t rounded = x.RoundToUint64();
  if (n < 20 && rounded == kPow10Integer[n]) {
    digits[0] = '1';
    std::memset(digits + 1, '0', static_cast<std::size_t>(n));
    count = n + 1;
    ++k;
  } else {
    WriteDigits(rounded, n, digits);
  }
  const int total = k + kDecimals < kMaxDigitPositions ? k + kDecimals : kMaxDigitPositions;
  if (total > count) {
    std::memset(digits + count, '0', static_cast<std::size_t>(total - count));
    count = total;
  }

  if (k > kMaxDigitPositions) {
    *p++ = digits[0];
    *p++ = '.';
    std::memcpy(p, digits + 1, kMaxDigitPositions - 1);
    p += kMaxDigitPositions - 1;
    *p++ = 'e';
    *p++ = '+';
    const int shown = k - 1;
    if (shown >= 100) *p++ = static_cast<char>('0' + shown / 100);
    std::memcpy(p, kDigitPairs + std::size_t{2} * static_cast<std::size_t>(shown % 100), 2);
    p += 2;
  } else {
    std::memcpy(p, digits, static_cast<std::size_t>(k));
    p += k;
    if (count > k) {
      *p++ = '.';
      std::memcpy(p, digits + k, static_cast<std::size_t>(count - k));
      p += count - k;
    }
  }
  *p = '\0';
  return static_cast<std::size_t>(p - out);
}

std::size_t WriteFixed(double value, char* out) {
  // |value| * 10^6 in double. Below 10^14 its unit in the last place is at most 2^-6, so it lies
  // within 2^-6 of the exact product, in any rounding mode, and within 2^-5 of the product
  // rounded to extended. Unless its fraction is that near one half, it therefore rounds to the
  // same integer as the extended product, which is what the digits are made of; near one half
  // the extended product is formed. From 10^14 up (10^8 before the point), and for infinities
  // and NaNs, the general path writes.
  const double magnitude = std::fabs(value);
  const double approximate = magnitude * 1e6;
  if (!(approximate < 1e14)) return WriteFixedGeneral(value, out);
  const auto truncated = static_cast<std::int64_t>(approximate);
  const double fraction = approximate - static_cast<double>(truncated);
  // Rounded half up from twice the product: one conversion, without waiting for the fraction.
  auto scaled =
      static_cast<std::uint64_t>((static_cast<std::int64_t>(approximate + approximate) + 1) >> 1);
  if (!(std::fabs(fraction - 0.5) > 0x1p-5)) scaled = MicroUnits(magnitude);
  if (scaled >= kPow10Integer[8 + kDecimals]) return WriteFixedGeneral(value, out);

  // The sign without a branch: a '-' that the digits of a positive number write over.
  *out = '-';
  char* p = out + (Bits(value) >> 63);
  const std::uint64_t whole = scaled / kPow10Integer[kDecimals];
  const auto decimals = static_cast<std::uint32_t>(scaled - whole * kPow10Integer[kDecimals]);
  // Lengths in millimetres and inches mostly have one or two digits before the point: one
  // lookup, without the eight-digit conversion.
  if (whole < 100) {
    const int length = whole < 10 ? 1 : 2;
    Store64(p, DigitPairText(static_cast<std::uint32_t>(whole)) >> (8 * (2 - length)));
    p += length;
  } else {
    p = WriteLeadingDigits(static_cast<std::uint32_t>(whole), p);
  }
  // The point, six decimals and the zero byte that ends the text, in one store.
  Store64(p, '.' | SixDigitsText(decimals) << 8);
  return static_cast<std::size_t>(p + 1 + kDecimals - out);
}

}  // namespace tolvarix

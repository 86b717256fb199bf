// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Extended.h"
#include "core/NumberTextGeneral.h"
#include "rtl/SysUtils.h"

namespace tolvarix {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading

// 10^0 .. 10^19 as integers: the weights of decimal places, and the carry test of the rounded
// digits.
constexpr std::uint64_t kPow10Integer[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

constexpr int kMaxReadDigits = 19;

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of a text: its first zero byte, or the end of the view.
const char* TextEnd(std::string_view text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero != nullptr ? static_cast<const char*>(zero) : text.data() + text.size();
}

// The bits of a double, and the double of bits, without <bit> (which not every standard library
// of the supported systems has complete).
inline std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double DoubleMagnitude(double value) {
  const std::uint64_t bits = DoubleBits(value) & ~(std::uint64_t{1} << 63);
  double magnitude;
  std::memcpy(&magnitude, &bits, sizeof magnitude);
  return magnitude;
}

struct Reading {
  enum Outcome { kEndOfText, kNoNumber, kNumber } outcome;
  Extended value;    // the number, for kNumber
  const char* next;  // the first byte not consumed
};

// The value of a decimal number read: M * 10^e or M / 10^-e in extended, where M holds the first
// 19 of `significant` digits, `pointShift` places the point relative to the first significant
// digit and `exponent` is the written exponent. A product beyond the extended range raises
// EOverflow; a quotient below it becomes subnormal or zero.
Extended DecimalValue(std::uint64_t mantissa, std::int64_t significant, std::int64_t pointShift,
                      std::int64_t exponent) {
  // No non-zero digit: zero, whatever the exponent. A written exponent beyond the largest decides
  // alone, before the position of the point is taken into account.
  if (significant == 0 || exponent < -kMaxDecimalExponent) return Extended();
  if (exponent > kMaxDecimalExponent) return Extended::Infinity();
  const std::int64_t e =
      exponent + pointShift - std::min<std::int64_t>(significant, kMaxReadDigits);
  if (e > kMaxDecimalExponent) return Extended::Infinity();
  if (e < -kMaxDecimalExponent) return Extended();
  const Extended m = Extended::FromUint64(mantissa);  // exact: at most 19 digits
  if (e < 0) return m / Pow10(static_cast<int>(-e));
  const Extended product = m * Pow10(static_cast<int>(e));
  if (IsInf(product)) throw EOverflow();
  return product;
}

// The common case of a number, read without going through memory in the extended format:
// blanks, an optional sign, 1 to 19 significant digits with at most one point among them, and no
// exponent. A text of any other form (no digit, INF or NAN, an exponent letter after the digits,
// 20 digits or more) is not taken; ReadExtended reads it. The scan stops at the end of the view or
// at the first byte that continues no number, a zero byte included, so the end of the text need
// not be found first.
struct PlainNumber {
  std::uint64_t mantissa;  // the digits without the leading zeros
  int exponent;            // the value is mantissa * 10^exponent; exponent <= 0
  bool negative;
  const char* next;  // the first byte not consumed
};

inline bool ReadPlain(const char* p, const char* end, PlainNumber& number) {
  while (p != end && IsBlank(*p))
    ++p;
  number.negative = false;
  if (p != end && (*p == '-' || *p == '+')) number.negative = *p++ == '-';
  const char* const start = p;
  std::uint64_t mantissa = 0;
  while (p != end && *p == '0')
    ++p;
  const char* digits = p;
  while (p != end && IsDigit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');  // wraps only past 19 digits
    ++p;
  }
  std::ptrdiff_t significant = p - digits;
  int exponent = 0;
  if (p != end && *p == '.') {
    const char* fraction = ++p;
    if (significant == 0) {
      while (p != end && *p == '0')
        ++p;
    }
    digits = p;
    while (p != end && IsDigit(*p)) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      ++p;
    }
    significant += p - digits;
    if (p - start == 1) return false;  // a point alone is no number
    exponent = -static_cast<int>(p - fraction);
  } else if (p == start) {
    return false;
  }
  if (significant > kMaxReadDigits || (p != end && (*p == 'e' || *p == 'E'))) return false;
  number.mantissa = mantissa;
  number.exponent = exponent;
  number.next = p;
  return true;
}

// ceil(2^k / divisor) for a quotient below 2^64, at compile time without a 128-bit integer: one
// bit at a time.
constexpr std::uint64_t CeilPowerOfTwoQuotient(int k, std::uint64_t divisor) {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 1;  // 2^0, doubled k times
  for (int bit = 0; bit < k; ++bit) {
    remainder *= 2;
    quotient *= 2;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
  }
  return quotient + (remainder != 0 ? 1 : 0);
}

// The reciprocal of 10^d, 1 <= d <= 27, as a 64-bit number with its top bit set:
// ceil(2^(64 + w) / 10^d) for 2^w <= 10^d < 2^(w + 1). As 10^d = 2^d * 5^d and 5^27 < 2^63, it
// is ceil(2^(64 + w - d) / 5^d).
struct DecimalReciprocal {
  std::uint64_t reciprocal;
  int bits;  // w
};

constexpr DecimalReciprocal MakeDecimalReciprocal(int d) {
  std::uint64_t power = 1;  // 5^d
  for (int i = 0; i < d; ++i)
    power *= 5;
  int bits = 0;
  while (bits < 63 && (std::uint64_t{2} << bits) <= power)
    ++bits;
  return {CeilPowerOfTwoQuotient(64 + bits, power), d + bits};
}

constexpr auto kDecimalReciprocals = [] {
  std::array<DecimalReciprocal, 28> table{};
  for (int d = 1; d < 28; ++d)
    table[static_cast<std::size_t>(d)] = MakeDecimalReciprocal(d);
  return table;
}();

// M / 10^d, for M below 2^64 and 1 <= d <= 27, scaled by a power of two: M shifted to its top bit
// times the reciprocal of 10^d, less than one unit too large, a 128-bit product at most 2^64 above
// the exact one. Its top 64 bits, or the 64 below its top bit when it is below 2^127, are the
// quotient's 64-bit significand S or at most two units above it.
struct ScaledQuotient {
  soft_extended_detail::Wide product;
  int shift;  // of M
};

inline ScaledQuotient ScaleByReciprocal(std::uint64_t mantissa, int decimals) {
  const int shift = std::countl_zero(mantissa | 1);
  return {
      soft_extended_detail::MultiplyWide(
          mantissa << shift, kDecimalReciprocals[static_cast<std::size_t>(decimals)].reciprocal),
      shift};
}

// The estimate of S in a scaled quotient's product: its top 64 bits when its top bit is set,
// else the 64 below its top bit.
inline std::uint64_t EstimatedSignificand(const soft_extended_detail::Wide& product) {
  return static_cast<std::int64_t>(product.high) < 0 ? product.high
                                                     : product.high << 1 | product.low >> 63;
}

// M / 10^d rounded to extended and then to single, for M != 0 below 2^64 and 1 <= d <= 27, so
// that the quotient is a normal single: from the estimate of its 64-bit significand S, whose top
// 24 bits rounded by the 40 below them are the single's. The two roundings in a row round S or
// S + 1; both, and the estimate, lie within three units, which give one single unless they reach
// the tie between two singles (40 bits 0x8000000000). Only then is the quotient formed in the
// extended type.
inline float QuotientToSingle(std::uint64_t mantissa, int decimals) {
  const ScaledQuotient quotient = ScaleByReciprocal(mantissa, decimals);
  const auto top = static_cast<int>(quotient.product.high >> 63);
  const std::uint64_t significand = EstimatedSignificand(quotient.product);
  constexpr std::uint64_t kLow40 = (std::uint64_t{1} << 40) - 1;
  // The window, by the offset k of the estimate's 40 low bits above 0x7FFFFFFFFE, with T the tie
  // 0x8000000000 and R the quotient's S rounded to extended: the estimate is at most R + 1 when
  // the product's top bit is set, R + 2 otherwise, and never below R - 1. It rounds otherwise
  // than R only for k = 1 (R = T, the lower single odd), k = 2 (R = T with it even, or R = T - 1
  // or T - 2) and k = 3 (R = T with it even, or R = T - 1). k = 4 would need R = T, the lower
  // single even, the exact S at most half a unit above T and the estimate's error 1.5 units or
  // more; tests/core/single-ties.py tries every quotient so near such a tie and finds none. So
  // k < 4 is the exact window; k = 4 and k = 5 are a margin.
  if (((significand - 0x7FFFFFFFFE) & kLow40) < 6) [[unlikely]] {
    return (Extended::FromUint64(mantissa) / ExactPow10(decimals)).ToFloat();
  }
  // The quotient is S * 2^(e - 63) with e = 62 - shift - w + top; the leading bit of S's top 24
  // adds the last 1 to the biased exponent.
  const int powerBits = kDecimalReciprocals[static_cast<std::size_t>(decimals)].bits;
  const auto exponent = static_cast<std::uint32_t>(62 - quotient.shift - powerBits + top + 127 - 1);
  const auto bits = (exponent << 23) + static_cast<std::uint32_t>(significand >> 40) +
                    static_cast<std::uint32_t>(significand >> 39 & 1);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A plain number of at most 27 decimals, as DecimalValue forms it: the value is zero or lies
// between 10^-27 and 10^19, far from the edges of the double range, so the plain rounding to
// double narrows it exactly as NarrowToDouble would. An integer needs no extended step at all:
// its one rounding is that of the conversion.
inline bool PlainToDouble(const PlainNumber& number, double& result) {
  if (number.exponent < -27) return false;
  const double magnitude =
      number.exponent == 0
          ? static_cast<double>(number.mantissa)
          : (Extended::FromUint64(number.mantissa) / ExactPow10(-number.exponent)).ToDouble();
  result = number.negative ? -magnitude : magnitude;
  return true;
}

// The same for single: below 10^19 the value is short of the top binade of single as well. An
// integer of more than 24 bits is rounded to extended first, which for 19 digits can differ from
// rounding it to single at once.
inline bool PlainToSingle(const PlainNumber& number, float& result) {
  if (number.exponent < -27) return false;
  const float magnitude = number.exponent == 0 || number.mantissa == 0
                              ? Extended::FromUint64(number.mantissa).ToFloat()
                              : QuotientToSingle(number.mantissa, -number.exponent);
  result = number.negative ? -magnitude : magnitude;
  return true;
}

// The shortcuts for the common number: an optional sign, digits, and optionally a point and up
// to 7 more digits, 15 digits at most, with no exponent. A whole text of 4 to 16 bytes of that
// form, as the user types it or the commands write it, is read eight bytes at a time (SIMD within
// a register): the bytes are loaded as one 64-bit word, the bytes that are no digit are found by
// carry-free byte arithmetic, and the value of the digits comes out of three multiplications. The
// bytes are loaded from inside the text only: a word of a text shorter than eight bytes is put
// together from two overlapping loads. A shorter text, or a number that more text follows, is
// read a byte at a time (ReadShort).
inline std::uint64_t Load64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline std::uint32_t Load32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The `size` bytes at `p`, 4 <= size <= 8, the first byte lowest; the bytes beyond the text are
// zero.
inline std::uint64_t LoadWord(const char* p, std::size_t size) {
  if (size >= 8) return Load64(p);
  return Load32(p) | static_cast<std::uint64_t>(Load32(p + size - 4)) << (8 * (size - 4));
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// The top bit of every byte that is no digit, in a word whose bytes had '0' taken from them. A
// byte is no digit when its value is 10 or more: adding 0x76 to it, or its own top bit, shows that
// in its top bit. A byte of 0x8A or more carries into the next one, but it is no digit itself, and
// a carry can only make a digit after it look like none: no byte that is no digit is ever taken
// for a digit.
inline std::uint64_t NoDigitBytes(std::uint64_t values) {
  return ((values + kEveryByte * 0x76) | values) & (kEveryByte * 0x80);
}

// The decimal value of digits in the top bytes of a word, the first digit most significant, with
// zero bytes below them.
inline std::uint64_t ValueOfTop(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);  // pairs of digits in every other byte
  return ((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
          ((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
         32;
}

// 10^0 .. 10^7 as doubles (exact), for ShortToDouble, positive and negative: a quotient by one of
// them takes the number's sign without a branch on it, the sign being known long before the
// quotient.
constexpr double kShortPowers[2][8] = {{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7},
                                       {-1e0, -1e1, -1e2, -1e3, -1e4, -1e5, -1e6, -1e7}};

// The value of a number a shortcut took, M with d decimals, the same bits as PlainToDouble gives:
// M / 10^d rounded to extended and then to double. An integer (d = 0) below 2^63 is rounded
// once, by its conversion, as PlainToDouble rounds it. Otherwise M is below 10^15 and 10^d at
// most 10^7, both exact as doubles, so the double division gives the quotient rounded once,
// correctly. The two roundings give another double only when the rounding to extended lands on
// the midpoint between two doubles: when the quotient's 64-bit significand S ends, in the 11 bits
// that the double drops, in 0x3FF (rounding up to the midpoint) or 0x400. S is estimated beside
// the division, without waiting for it (ScaleByReciprocal, EstimatedSignificand). An estimate
// ending in 0x3FF to 0x402 makes the shortcut give up (return false), leaving the number to the
// general path. Where the estimate reaches 2^127 and the exact product does not, the exact S ends
// in 0x7FE or 0x7FF and the estimate in 0 or 1: both are clear of the midpoint, so the reading
// chosen by the estimate's top bit decides alike.
//
// With at most five decimals that never happens. Scaled so that the double's last place is 1,
// the quotient lies k / (2 * 5^d) from the midpoint V + 1/2 between two doubles, where
// k = |M * 2^(t + 1 - d) - (2V + 1) * 5^d| for the scale 2^t; t >= 6 as M < 10^15 keeps the
// quotient below 2^47. The rounding to extended, to a multiple of 2^-11, lands on the midpoint
// only from within 2^-12 of it: k <= 5^d / 2^11, which no k >= 1 meets while 5^d < 2^11, and only
// k = 1 for d = 5. As the first term is a multiple of 4 and 5^d is 1 modulo 4, k = 1 makes V odd
// when the quotient lies above the midpoint and even when it lies below: the tie then goes to
// even on the side the quotient lies on anyway.
inline bool ShortToDouble(std::uint64_t mantissa, int decimals, bool negative, double& value) {
  // An integer is divided by one, which changes nothing but its sign, and so is zero.
  value =
      static_cast<double>(static_cast<std::int64_t>(mantissa)) / kShortPowers[negative][decimals];
  if (decimals <= 5) return true;
  const std::uint64_t significand =
      EstimatedSignificand(ScaleByReciprocal(mantissa, decimals).product);
  return ((significand - 0x3FF) & 0x7FC) != 0;
}

// Reads the common number at `p` a byte at a time into `value`, or takes nothing and returns
// false. The scan stops at the end of the view or at the first byte that continues no number.
inline bool ReadShort(const char* p, const char* end, double& value) {
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const start = p;
  std::uint64_t mantissa = 0;
  // The first digit starts the mantissa without a multiplication on its way.
  if (p != end && static_cast<unsigned char>(*p) - 48u < 10) {
    mantissa = static_cast<unsigned char>(*p++) - 48u;
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p)
      mantissa = mantissa * 10 + digit;
  }
  int decimals = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p)
      mantissa = mantissa * 10 + digit;
    if (p - fraction > 7 || p - start == 1) return false;  // a point alone is no number
    decimals = static_cast<int>(p - fraction);
  } else if (p == start) {
    return false;
  }
  if (p - start > 15 || (p != end && (*p | 0x20) == 'e')) return false;
  return ShortToDouble(mantissa, decimals, negative, value);
}

// The word paths. The bytes of the text are moved to the top of their word, with zero digits
// below them; the sign's byte becomes a leading zero, the point's is taken out by moving the
// bytes before it up one place, and the digits left come out of one ValueOfTop per word.

// Takes the sign out of the word that holds the first bytes of the text, if the text starts with
// one: its byte, the lowest that is no digit, becomes a leading zero. Returns whether the sign is
// a minus.
inline bool TakeSign(char first, std::uint64_t& values, std::uint64_t& noDigit) {
  if (first != '-' && first != '+') return false;
  const std::uint64_t sign = noDigit & (0 - noDigit);
  noDigit ^= sign;
  values &= ~((sign << 1) - 1);
  return first == '-';
}

// The digits of a word whose one byte that is no digit has the top bit `point`: the bytes before
// that byte move up one place over it, leaving a leading zero.
inline std::uint64_t WithoutPoint(std::uint64_t values, std::uint64_t point) {
  return (values & ~((point << 1) - 1)) | (values & ((point >> 7) - 1)) << 8;
}

// A whole text of 4 to 8 bytes, as one word, or false.
inline bool ReadWord(const char* p, std::size_t size, double& value) {
  std::uint64_t values = (LoadWord(p, size) ^ (kEveryByte * '0')) << (64 - 8 * size);
  std::uint64_t noDigit = NoDigitBytes(values);
  const bool negative = TakeSign(*p, values, noDigit);
  if ((noDigit & (noDigit - 1)) != 0) return false;  // two bytes or more that are no digit
  if (noDigit == 0) return ShortToDouble(ValueOfTop(values), 0, negative, value);
  const int point = std::countr_zero(noDigit) / 8;  // the bytes above it are the decimals
  if (p[point - 8 + static_cast<int>(size)] != '.') return false;
  return ShortToDouble(ValueOfTop(WithoutPoint(values, noDigit)), 7 - point, negative, value);
}

// A whole text of 9 to 16 bytes, as two words: its first size - 8 bytes and its last eight,
// which hold the point if there is one, or false.
inline bool ReadWords(const char* p, std::size_t size, double& value) {
  std::uint64_t lead = (Load64(p) ^ (kEveryByte * '0')) << (128 - 8 * size);
  std::uint64_t noLeadDigit = NoDigitBytes(lead);
  const bool negative = TakeSign(*p, lead, noLeadDigit);
  const std::uint64_t tail = Load64(p + size - 8) ^ (kEveryByte * '0');
  const std::uint64_t noTailDigit = NoDigitBytes(tail);
  if (noLeadDigit != 0 || (noTailDigit & (noTailDigit - 1)) != 0) return false;
  if (noTailDigit == 0) {
    return ShortToDouble(ValueOfTop(lead) * kPow10Integer[8] + ValueOfTop(tail), 0, negative,
                         value);
  }
  const int point = std::countr_zero(noTailDigit) / 8;
  if (p[point - 8 + static_cast<int>(size)] != '.') return false;
  return ShortToDouble(
      ValueOfTop(lead) * kPow10Integer[7] + ValueOfTop(WithoutPoint(tail, noTailDigit)), 7 - point,
      negative, value);
}

// Reads one number starting at `p`: blanks, an optional sign, then either one of the special
// words INF or NAN (only directly after a sign) or a decimal mantissa with an optional exponent.
// The value is M * 10^e or M / 10^-e in extended, where M holds the first 19 significant digits;
// a product beyond the extended range raises EOverflow.
Reading ReadExtended(const char* p, const char* end) {
  while (p != end && IsBlank(*p))
    ++p;
  if (p == end) return {Reading::kEndOfText, Extended(), p};

  bool negative = false;
  const bool hasSign = *p == '+' || *p == '-';
  if (hasSign) negative = *p++ == '-';

  if (hasSign && p != end && (*p == 'I' || *p == 'N')) {
    const char* word = *p == 'I' ? "INF" : "NAN";
    if (end - p < 3 || std::memcmp(p, word, 3) != 0) return {Reading::kNoNumber, Extended(), p};
    const Extended magnitude = *p == 'I' ? Extended::Infinity() : Extended::QuietNan();
    return {Reading::kNumber, negative ? -magnitude : magnitude, p + 3};
  }

  // Mantissa: digits with at most one point among them.
  std::uint64_t mantissa = 0;        // M: the first 19 significant digits
  std::int64_t significant = 0;      // c: all significant digits
  std::int64_t beforePoint = 0;      // significant digits before the point
  std::int64_t zerosAfterPoint = 0;  // zeros between the point and the first significant digit
  bool anyDigit = false;
  bool seenPoint = false;
  for (; p != end; ++p) {
    const char c = *p;
    if (IsDigit(c)) {
      anyDigit = true;
      if (significant == 0 && c == '0') {
        if (seenPoint) ++zerosAfterPoint;
        continue;
      }
      if (significant < kMaxReadDigits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      ++significant;
      if (!seenPoint) ++beforePoint;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return {Reading::kNoNumber, Extended(), p};

  // Exponent: the letter and a sign are consumed even when no digit follows (exponent 0). Its
  // magnitude saturates just above the largest one that reads as a finite number.
  constexpr std::int64_t kExponentCap = kMaxDecimalExponent + 1;
  std::int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p != end && IsDigit(*p); ++p) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
    }
    if (exponent > kExponentCap) exponent = kExponentCap;
    if (negativeExponent) exponent = -exponent;
  }

  const std::int64_t pointShift = beforePoint > 0 ? beforePoint : -zerosAfterPoint;
  const Extended value = DecimalValue(mantissa, significant, pointShift, exponent);
  return {Reading::kNumber, negative ? -value : value, p};
}

// ---------------------------------------------------------------------------------------------
// Writing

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

namespace {

// The paths of ReadNumber by the length of the text, each a function of its own so that each
// keeps its values in registers that need not be saved; a text that one does not take goes on to
// the next, ReadShort and then the general path.
double ReadNumberShort(std::string_view text) {
  double value;
  if (ReadShort(text.data(), text.data() + text.size(), value)) return value;
  return ReadNumberGeneral(text);
}

[[gnu::noinline]] double ReadNumberWord(std::string_view text) {
  double value;
  if (ReadWord(text.data(), text.size(), value)) return value;
  return ReadNumberShort(text);
}

[[gnu::noinline]] double ReadNumberWords(std::string_view text) {
  double value;
  if (ReadWords(text.data(), text.size(), value)) return value;
  return ReadNumberShort(text);
}

}  // namespace

double ReadNumber(std::string_view text) {
  if (text.size() - 4 <= 4) return ReadNumberWord(text);
  if (text.size() - 9 <= 7) return ReadNumberWords(text);
  return ReadNumberShort(text);
}

double ReadNumberGeneral(std::string_view text) {
  PlainNumber plain;
  double result;
  if (ReadPlain(text.data(), text.data() + text.size(), plain) && PlainToDouble(plain, result)) {
    return result;
  }
  const char* end = TextEnd(text);
  const Reading reading = ReadExtended(text.data(), end);
  if (reading.outcome != Reading::kNumber) {
    const char* p = text.data();
    while (p != end && IsBlank(*p))
      ++p;
    return p != end && *p == '-' ? -0.0 : 0.0;
  }
  return NarrowToDouble(reading.value);
}

int ScanOperation(std::string_view text, Operation& items) {
  const char* const viewEnd = text.data() + text.size();
  PlainNumber plain;
  if (ReadPlain(text.data(), viewEnd, plain) && PlainToSingle(plain, items.first)) {
    const char* const after = plain.next;
    if (after == viewEnd || *after == '\0') return 1;
    items.op = *after;
    if (ReadPlain(after + 1, viewEnd, plain) && PlainToSingle(plain, items.second)) return 3;
    const Reading second = ReadExtended(after + 1, TextEnd(text));
    if (second.outcome != Reading::kNumber) return 2;
    items.second = NarrowToSingle(second.value);
    return 3;
  }
  const char* end = TextEnd(text);
  const Reading first = ReadExtended(text.data(), end);
  if (first.outcome == Reading::kEndOfText) return -1;
  if (first.outcome == Reading::kNoNumber) return 0;
  items.first = NarrowToSingle(first.value);
  if (first.next == end) return 1;
  items.op = *first.next;
  const Reading second = ReadExtended(first.next + 1, end);
  if (second.outcome != Reading::kNumber) return 2;
  items.second = NarrowToSingle(second.value);
  return 3;
}

std::size_t WriteFixedGeneral(double value, char* out) {
  const std::uint64_t bits = DoubleBits(value);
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
  const double magnitude = DoubleMagnitude(value);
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
  char* p = out + (DoubleBits(value) >> 63);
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

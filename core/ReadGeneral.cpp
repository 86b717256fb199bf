// SPDX-License-Identifier: MIT
// The general path of ReadNumber, and ScanOperation: any text, read through the extended type,
// with a shortcut for the plain number (no exponent, at most 19 significant digits) that skips
// the extended value in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/DecimalPowers.h"
#include "core/Extended.h"
#include "core/FloatBits.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"
#include "rtl/SysUtils.h"

namespace tolvarix {
namespace {

using number_text_detail::EstimatedSignificand;
using number_text_detail::kDecimalReciprocals;
using number_text_detail::ScaleByReciprocal;
using number_text_detail::ScaledQuotient;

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
  return SingleOf(bits);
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

}  // namespace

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

}  // namespace tolvarix

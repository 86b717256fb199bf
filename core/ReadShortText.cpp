// SPDX-License-Identifier: MIT
// ReadNumber and its shortcuts for the common number: an optional sign, digits, and optionally a
// point and up to 7 more digits, 15 digits at most, with no exponent. A whole text of 4 to 16
// bytes of that form, as the user types it or the commands write it, is read eight bytes at a
// time (ReadWord, ReadWords); a shorter text, or a number that more text follows, a byte at a
// time (ReadShort). Every other text goes on to the general path, core/ReadGeneral.cpp, whose
// bits each shortcut gives.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/DecimalPowers.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"

namespace tolvarix {
namespace {

using number_text_detail::EstimatedSignificand;
using number_text_detail::kPow10Integer;
using number_text_detail::ScaleByReciprocal;

// 10^0 .. 10^7 as doubles (exact), for ShortToDouble, positive and negative: a quotient by one of
// them takes the number's sign without a branch on it, the sign being known long before the
// quotient.
constexpr double kShortPowers[2][8] = {{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7},
                                       {-1e0, -1e1, -1e2, -1e3, -1e4, -1e5, -1e6, -1e7}};

// The value of a number a shortcut took, M with d decimals, the same bits as the general path's
// PlainToDouble gives: M / 10^d rounded to extended and then to double. An integer (d = 0) below
// 2^63 is rounded once, by its conversion, as PlainToDouble rounds it. Otherwise M is below 10^15
// and 10^d at most 10^7, both exact as doubles, so the double division gives the quotient rounded
// once, correctly. The two roundings give another double only when the rounding to extended lands
// on the midpoint between two doubles: when the quotient's 64-bit significand S ends, in the 11
// bits that the double drops, in 0x3FF (rounding up to the midpoint) or 0x400. S is estimated
// beside the division, without waiting for it (ScaleByReciprocal, EstimatedSignificand). An
// estimate ending in 0x3FF to 0x402 makes the shortcut give up (return false), leaving the number
// to the general path. Where the estimate reaches 2^127 and the exact product does not, the exact S
// ends in 0x7FE or 0x7FF and the estimate in 0 or 1: both are clear of the midpoint, so the reading
// chosen by the estimate's top bit decides alike.
inline bool ShortToDouble(std::uint64_t mantissa, int decimals, bool negative, double& value) {
  // An integer is divided by one, which changes nothing but its sign, and so is zero.
  value =
      static_cast<double>(static_cast<std::int64_t>(mantissa)) / kShortPowers[negative][decimals];
  // With at most five decimals the two roundings agree. Scaled so that the double's last place
  // is 1, the quotient lies k / (2 * 5^d) from the midpoint V + 1/2 between two doubles, where
  // k = |M * 2^(t + 1 - d) - (2V + 1) * 5^d| for the scale 2^t; t >= 6 as M < 10^15 keeps the
  // quotient below 2^47. The rounding to extended, to a multiple of 2^-11, lands on the midpoint
  // only from within 2^-12 of it: k <= 5^d / 2^11, which no k >= 1 meets while 5^d < 2^11, and
  // only k = 1 for d = 5. As the first term is a multiple of 4 and 5^d is 1 modulo 4, k = 1 makes
  // V odd when the quotient lies above the midpoint and even when it lies below: the tie then
  // goes to even on the side the quotient lies on anyway.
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

// The word paths, SIMD within a register: the bytes are loaded as one 64-bit word, the bytes that
// are no digit are found by carry-free byte arithmetic, and the value of the digits comes out of
// three multiplications. The bytes are loaded from inside the text only: a word of a text shorter
// than eight bytes is put together from two overlapping loads. The bytes of the text are moved to
// the top of their word, with zero digits below them; the sign's byte becomes a leading zero, the
// point's is taken out by moving the bytes before it up one place, and the digits left come out
// of one ValueOfTop per word.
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

}  // namespace tolvarix

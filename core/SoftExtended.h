// SPDX-License-Identifier: MIT
// The extended type in integer arithmetic, for every processor: the x87's 80-bit format (a sign,
// a 15-bit biased exponent and a 64-bit significand with its explicit leading bit), rounded as
// the x87 rounds with a 64-bit significand and round to nearest, ties to even, with its
// subnormals, infinities and NaN rules. See core/Extended.h for the interface, which X87Extended
// shares; the tests hold the two to the same bits, operation by operation.
//
// Only canonical values are made or taken: the leading bit is set exactly when the exponent is
// not zero. The x87's unnormals, pseudo-infinities and pseudo-NaNs never arise in the core.
//
// The rules of the x87 this type copies:
//   - every result is the exact result rounded once: to 64 bits when it is normal, at the
//     position of 2^-16445 when it is below 2^-16382 (gradual underflow; a subnormal that rounds
//     up to 2^-16382 is the smallest normal), to infinity when it reaches 2^16384;
//   - an exact zero sum of two operands of opposite signs is +0; -0 + -0 is -0; a product or
//     quotient has the exclusive or of the operands' signs, zeros and infinities included;
//   - an invalid operation (0 * inf, inf - inf, 0 / 0, inf / inf) gives the negative quiet NaN
//     with significand 0xC000000000000000; a finite non-zero x / 0 gives an infinity;
//   - of two NaN operands the one with the larger significand, compared as 64-bit integers with
//     the quiet bit, wins; of two with equal significands, the positive one; a single NaN wins
//     over any number; the NaN that wins comes out quiet (bit 62 set), with its sign and payload;
//     subtraction never flips a NaN's sign;
//   - loading a double or single (fld) is exact and sets the quiet bit of a NaN; storing one
//     (fstp, exceptions masked) rounds once from the extended value, to an infinity from the top
//     of the range, to a subnormal or zero at the bottom, and keeps a NaN's sign and the top bits
//     of its payload, quiet.
//
// The common cases (normal operands and a normal result) run inline without a branch on the
// values beyond the range checks; zeros, subnormals, infinities, NaNs and results outside the
// normal range go through the out-of-line functions of core/SoftExtended.cpp.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "core/ExtendedBits.h"
#include "core/FloatBits.h"

namespace tolvarix {

namespace soft_extended_detail {

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// The weight of the highest of the 64 bits below the last kept bit: one half of the last place.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
constexpr unsigned kMaxExponent = kExtendedExponentMask;  // infinities and NaNs

// A 128-bit unsigned number in two halves.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

// The 128-bit product of two 64-bit numbers.
inline Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
  __extension__ using Uint128 = unsigned __int128;
  const Uint128 product = static_cast<Uint128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  // Four 32x32 products (GCC has no 128-bit integer on 32-bit x86).
  constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
  const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
  const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kLow32);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kLow32)};
#endif
}

struct Division {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor, for a divisor with its top bit set and high < divisor, so that
// the quotient fits in 64 bits.
inline Division DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // One divq; the compilers' 128-bit division is a library call that ends in the same.
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return {quotient, remainder};
#elif defined(__SIZEOF_INT128__)
  __extension__ using Uint128 = unsigned __int128;
  const std::uint64_t quotient =
      static_cast<std::uint64_t>(((static_cast<Uint128>(high) << 64) | low) / divisor);
  return {quotient, low - quotient * divisor};  // the remainder, exact modulo 2^64
#else
  // Long division in 32-bit digits, each quotient digit estimated from the divisor's top digit
  // and corrected at most twice (the divisor is normalised).
  constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
  const std::uint64_t divisorHigh = divisor >> 32;
  const std::uint64_t divisorLow = divisor & (kDigit - 1);
  const std::uint64_t lowHigh = low >> 32;
  const std::uint64_t lowLow = low & (kDigit - 1);
  std::uint64_t digitHigh = high / divisorHigh;
  std::uint64_t estimate = high - digitHigh * divisorHigh;
  while (digitHigh >= kDigit || digitHigh * divisorLow > ((estimate << 32) | lowHigh)) {
    --digitHigh;
    estimate += divisorHigh;
    if (estimate >= kDigit) break;
  }
  const std::uint64_t partial = ((high << 32) | lowHigh) - digitHigh * divisor;
  std::uint64_t digitLow = partial / divisorHigh;
  estimate = partial - digitLow * divisorHigh;
  while (digitLow >= kDigit || digitLow * divisorLow > ((estimate << 32) | lowLow)) {
    --digitLow;
    estimate += divisorHigh;
    if (estimate >= kDigit) break;
  }
  return {(digitHigh << 32) + digitLow, ((partial << 32) | lowLow) - digitLow * divisor};
#endif
}

// x >> distance with every bit shifted out ORed into bit 0 (the sticky bit), for any distance.
// Below 64 places, the common case, without a branch: the shifts left by 64 - distance are made
// of two, so that a distance of 0 shifts nothing out.
inline Wide ShiftRightJam(Wide x, unsigned distance) {
  if (distance < 64) [[likely]] {
    const unsigned back = 63 - distance;
    const std::uint64_t lost = (x.low << 1) << back;
    return {x.high >> distance,
            ((x.high << 1) << back) | (x.low >> distance) | static_cast<std::uint64_t>(lost != 0)};
  }
  if (distance < 128) {
    const std::uint64_t lost = ((x.high << 1) << (127 - distance)) | x.low;
    return {0, (x.high >> (distance - 64)) | static_cast<std::uint64_t>(lost != 0)};
  }
  return {0, static_cast<std::uint64_t>((x.high | x.low) != 0)};
}

// x << distance, for distance 0..127; below 64 without a branch.
inline Wide ShiftLeft(Wide x, unsigned distance) {
  if (distance < 64) [[likely]] {
    return {(x.high << distance) | ((x.low >> 1) >> (63 - distance)), x.low << distance};
  }
  return {x.low << (distance - 64), 0};
}

inline unsigned CountLeadingZeros(Wide x) {
  return x.high != 0 ? static_cast<unsigned>(std::countl_zero(x.high))
                     : 64 + static_cast<unsigned>(std::countl_zero(x.low));
}

// Whether a last kept bit `odd` and the bits below it, `rest` (its top bit worth one half of the
// last place), round up: above one half, or exactly one half with an odd last bit.
constexpr bool RoundsUp(std::uint64_t odd, std::uint64_t rest) {
  return rest > kHalf - (odd & 1);
}

}  // namespace soft_extended_detail

class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    return SoftExtended(bits.significand, bits.signExponent);
  }
  constexpr ExtendedBits Bits() const { return {significand_, signExponent_}; }

  static SoftExtended FromUint64(std::uint64_t value) {
    if (value == 0) return {};
    const int shift = std::countl_zero(value);
    return SoftExtended(value << shift, static_cast<unsigned>(kExtendedBias + 63 - shift));
  }
  static SoftExtended FromInt64(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    SoftExtended result = FromUint64(magnitude);
    if (negative) result.signExponent_ |= kExtendedSignBit;
    return result;
  }
  static SoftExtended FromDouble(double value) {
    const std::uint64_t bits = tolvarix::Bits(value);
    const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
    if (exponent - 1 >= 0x7FE) [[unlikely]] {
      return FromDoubleOutside(bits);
    }
    const unsigned sign = static_cast<unsigned>(bits >> 48) & kExtendedSignBit;
    return SoftExtended(soft_extended_detail::kLeadingBit | (bits << 11),
                        sign | (exponent + kExtendedBias - 1023));
  }
  static SoftExtended FromFloat(float value) {
    const std::uint32_t bits = tolvarix::Bits(value);
    const unsigned exponent = (bits >> 23) & 0xFF;
    if (exponent - 1 >= 0xFE) [[unlikely]] {
      return FromFloatOutside(bits);
    }
    const unsigned sign = (bits >> 16) & kExtendedSignBit;
    return SoftExtended(soft_extended_detail::kLeadingBit | (std::uint64_t{bits} << 40),
                        sign | (exponent + kExtendedBias - 127));
  }
  static constexpr SoftExtended Infinity() {
    return SoftExtended(std::uint64_t{1} << 63, kExtendedExponentMask);
  }
  static constexpr SoftExtended QuietNan() {
    return SoftExtended(std::uint64_t{3} << 62, kExtendedExponentMask);
  }

  // Double's normal exponents are extended's 15361..17406: the 53 bits kept are rounded by the
  // 11 below them, and the sum of the biased exponent and the kept significand (its leading bit
  // adding the last 1 to the exponent field) carries a rounding up into the exponent, and from
  // the largest binade into the infinity's bits.
  double ToDouble() const {
    const unsigned exponent = signExponent_ & kExtendedExponentMask;
    if (exponent - 15361 >= 2046) [[unlikely]] {
      return ToDoubleOutside(significand_, signExponent_);
    }
    const std::uint64_t kept = significand_ >> 11;
    const std::uint64_t rest = significand_ << 53;
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(signExponent_ & kExtendedSignBit) << 48) +
        (std::uint64_t{exponent - 15361} << 52) + kept + soft_extended_detail::RoundsUp(kept, rest);
    return DoubleOf(bits);
  }
  // The same for single: normal exponents 16257..16510, 24 bits kept, 40 below.
  float ToFloat() const {
    const unsigned exponent = signExponent_ & kExtendedExponentMask;
    if (exponent - 16257 >= 254) [[unlikely]] {
      return ToFloatOutside(significand_, signExponent_);
    }
    const auto kept = static_cast<std::uint32_t>(significand_ >> 40);
    const std::uint64_t rest = significand_ << 24;
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(signExponent_ & kExtendedSignBit) << 16) +
        ((exponent - 16257) << 23) + kept + soft_extended_detail::RoundsUp(kept, rest);
    return SingleOf(bits);
  }

  // For 0 <= x < 2^64. From 2^63 up x is an integer whose significand is the result; below 1/2
  // the result is 0; in between the significand is shifted right by 1..64 places and rounded.
  std::uint64_t RoundToUint64() const {
    const unsigned exponent = signExponent_ & kExtendedExponentMask;
    if (exponent >= kExtendedBias + 63) return significand_;
    if (exponent < kExtendedBias - 1) return 0;
    const unsigned shift = kExtendedBias + 63 - exponent;
    const std::uint64_t integer = (significand_ >> 1) >> (shift - 1);
    return integer + soft_extended_detail::RoundsUp(integer, significand_ << (64 - shift));
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Sum(a, b, 0); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Sum(a, b, kExtendedSignBit);
  }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const unsigned exponentA = a.signExponent_ & kExtendedExponentMask;
    const unsigned exponentB = b.signExponent_ & kExtendedExponentMask;
    if ((exponentA - 1 >= kExtendedExponentMask - 1) | (exponentB - 1 >= kExtendedExponentMask - 1))
        [[unlikely]] {
      return MultiplyOutside(a, b);
    }
    return MultiplySignificands((a.signExponent_ ^ b.signExponent_) & kExtendedSignBit,
                                static_cast<int>(exponentA + exponentB) - kExtendedBias,
                                a.significand_, b.significand_);
  }
  friend SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const unsigned exponentA = a.signExponent_ & kExtendedExponentMask;
    const unsigned exponentB = b.signExponent_ & kExtendedExponentMask;
    if ((exponentA - 1 >= kExtendedExponentMask - 1) | (exponentB - 1 >= kExtendedExponentMask - 1))
        [[unlikely]] {
      return DivideOutside(a, b);
    }
    return DivideSignificands((a.signExponent_ ^ b.signExponent_) & kExtendedSignBit,
                              static_cast<int>(exponentA) - static_cast<int>(exponentB),
                              a.significand_, b.significand_);
  }
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return SoftExtended(a.significand_, a.signExponent_ ^ kExtendedSignBit);
  }

  // Canonical values are equal when their bits are, or when both are zeros (the significand of a
  // canonical value is zero only for a zero).
  friend bool operator==(SoftExtended a, SoftExtended b) {
    if (IsNan(a) || IsNan(b)) return false;
    return (a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_) ||
           (a.significand_ | b.significand_) == 0;
  }
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator<(SoftExtended a, SoftExtended b) {
    if (IsNan(a) || IsNan(b)) return false;
    const bool negativeA = SignBit(a);
    if (negativeA != SignBit(b)) return negativeA && (a.significand_ | b.significand_) != 0;
    return negativeA ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
  }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    if (IsNan(a) || IsNan(b)) return false;
    const bool negativeA = SignBit(a);
    if (negativeA != SignBit(b)) return negativeA || (a.significand_ | b.significand_) == 0;
    return negativeA ? !MagnitudeLess(a, b) : !MagnitudeLess(b, a);
  }
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

  friend constexpr SoftExtended Abs(SoftExtended x) {
    return SoftExtended(x.significand_, x.signExponent_ & kExtendedExponentMask);
  }
  friend constexpr SoftExtended CopySign(SoftExtended magnitude, SoftExtended sign) {
    return SoftExtended(magnitude.significand_, (magnitude.signExponent_ & kExtendedExponentMask) |
                                                    (sign.signExponent_ & kExtendedSignBit));
  }
  friend constexpr bool SignBit(SoftExtended x) {
    return (x.signExponent_ & kExtendedSignBit) != 0;
  }
  friend constexpr bool IsNan(SoftExtended x) {
    return (x.signExponent_ & kExtendedExponentMask) == kExtendedExponentMask &&
           (x.significand_ << 1) != 0;
  }
  friend constexpr bool IsInf(SoftExtended x) {
    return (x.signExponent_ & kExtendedExponentMask) == kExtendedExponentMask &&
           (x.significand_ << 1) == 0;
  }
  friend constexpr bool IsFinite(SoftExtended x) {
    return (x.signExponent_ & kExtendedExponentMask) != kExtendedExponentMask;
  }

 private:
  constexpr SoftExtended(std::uint64_t significand, unsigned signExponent)
      : significand_(significand), signExponent_(static_cast<std::uint16_t>(signExponent)) {}

  // |a| < |b| for canonical values that are not NaNs: the exponent, then the significand.
  static bool MagnitudeLess(SoftExtended a, SoftExtended b) {
    const unsigned exponentA = a.signExponent_ & kExtendedExponentMask;
    const unsigned exponentB = b.signExponent_ & kExtendedExponentMask;
    return exponentA < exponentB || (exponentA == exponentB && a.significand_ < b.significand_);
  }

  // The value (significand + rest / 2^64) * 2^(exponent - bias - 63), with the significand's top
  // bit set, rounded to nearest, ties to even. A normal exponent is rounded here; a rounding up
  // from all ones carries into the exponent, and from the largest binade into the infinity's
  // bits. Any other exponent goes to the underflow and overflow rules.
  static SoftExtended RoundAndPack(unsigned sign, int exponent, std::uint64_t significand,
                                   std::uint64_t rest) {
    if (static_cast<unsigned>(exponent - 1) >= kExtendedExponentMask - 1) [[unlikely]] {
      return RoundAndPackOutside(sign, exponent, significand, rest);
    }
    const std::uint64_t rounded = significand + soft_extended_detail::RoundsUp(significand, rest);
    if (rounded == 0) [[unlikely]] {
      return SoftExtended(soft_extended_detail::kLeadingBit,
                          sign | (static_cast<unsigned>(exponent) + 1));
    }
    return SoftExtended(rounded, sign | static_cast<unsigned>(exponent));
  }

  // The product of two significands with their top bits set, in [2^126, 2^128): its top 64 bits
  // after one left shift when it is below 2^127. `exponent` is the sum of the biased exponents
  // less the bias.
  static SoftExtended MultiplySignificands(unsigned sign, int exponent, std::uint64_t a,
                                           std::uint64_t b) {
    const soft_extended_detail::Wide product = soft_extended_detail::MultiplyWide(a, b);
    const unsigned top = static_cast<unsigned>(product.high >> 63);
    const std::uint64_t high = (product.high << (1 - top)) | ((product.low >> 63) & (1 - top));
    return RoundAndPack(sign, exponent + static_cast<int>(top), high, product.low << (1 - top));
  }

  // The quotient of two significands with their top bits set: a * 2^64 / b when a < b, otherwise
  // a * 2^63 / b, so that it is in [2^63, 2^64). The remainder against half the divisor decides
  // the rounding. `exponent` is the difference of the biased exponents.
  static SoftExtended DivideSignificands(unsigned sign, int exponent, std::uint64_t a,
                                         std::uint64_t b) {
    const unsigned notBelow = a >= b ? 1 : 0;
    const soft_extended_detail::Division division = soft_extended_detail::DivideWide(
        a >> notBelow, (a << 63) & (0 - std::uint64_t{notBelow}), b);
    const int biased = exponent + kExtendedBias - 1 + static_cast<int>(notBelow);
    const std::uint64_t quotient = division.quotient;
    const std::uint64_t remainder = division.remainder;
    if (static_cast<unsigned>(biased - 1) >= kExtendedExponentMask - 1) [[unlikely]] {
      return RoundQuotientOutside(sign, biased, quotient, remainder);
    }
    // Twice the remainder against the divisor, without the overflow of doubling it. The exact
    // quotient is below 2^64 - 1/2 (a <= b - 1 gives a * 2^64 / b <= 2^64 - 2^64 / b, and
    // a <= 2b - 1 gives a * 2^63 / b <= 2^64 - 2^63 / b), so the rounding never carries out of
    // the significand.
    const std::uint64_t rounded = quotient + ((remainder + (quotient & 1)) > b - remainder);
    return SoftExtended(rounded, sign | static_cast<unsigned>(biased));
  }

  // a + b, or a - b when `negateB` is the sign bit. The operand of the larger magnitude is
  // aligned at bits 126..63 of a 128-bit number, the other shifted right by the difference of
  // the exponents with the bits it loses ORed into bit 0: 63 bits below the last place keep that
  // sticky bit clear of the rounding of a difference, which moves the result by at most two
  // places. Zeros and subnormals have the exponent 1 of the smallest normals, whose unit they
  // share, so every finite operand takes this path.
  static SoftExtended Sum(SoftExtended a, SoftExtended b, unsigned negateB) {
    using soft_extended_detail::Wide;
    const unsigned signExponentA = a.signExponent_;
    const unsigned signExponentB = b.signExponent_ ^ negateB;
    const unsigned exponentA = signExponentA & kExtendedExponentMask;
    const unsigned exponentB = signExponentB & kExtendedExponentMask;
    if (exponentA == kExtendedExponentMask || exponentB == kExtendedExponentMask) [[unlikely]] {
      return SumOutside(a, b, negateB);
    }
    // The larger magnitude first, chosen by masks rather than a branch that random signs and
    // magnitudes would mispredict.
    const bool swap =
        (exponentA < exponentB) | ((exponentA == exponentB) & (a.significand_ < b.significand_));
    const std::uint64_t swapMask = 0 - static_cast<std::uint64_t>(swap);
    const std::uint64_t significandLarge =
        a.significand_ ^ ((a.significand_ ^ b.significand_) & swapMask);
    const std::uint64_t significandSmall = a.significand_ ^ b.significand_ ^ significandLarge;
    const auto swapBits = static_cast<unsigned>(swapMask);
    const unsigned signExponentLarge = signExponentA ^ ((signExponentA ^ signExponentB) & swapBits);
    const unsigned signLarge = signExponentLarge & kExtendedSignBit;
    const unsigned exponentLarge = signExponentLarge & kExtendedExponentMask;
    const unsigned exponentSmall = exponentA ^ exponentB ^ exponentLarge;
    const unsigned distance =
        exponentLarge + (exponentLarge == 0 ? 1 : 0) - exponentSmall - (exponentSmall == 0 ? 1 : 0);
    const Wide large{significandLarge >> 1, significandLarge << 63};
    const Wide small = soft_extended_detail::ShiftRightJam(
        Wide{significandSmall >> 1, significandSmall << 63}, distance);
    // A difference adds the two's complement of the smaller: all ones in `negate` complement
    // both halves, and its lowest bit adds the 1 (carried into the high half when the low is 0).
    const std::uint64_t negate =
        0 - static_cast<std::uint64_t>(((signExponentA ^ signExponentB) & kExtendedSignBit) != 0);
    const std::uint64_t addendLow = (small.low ^ negate) - negate;
    const std::uint64_t addendHigh =
        (small.high ^ negate) + (negate & static_cast<std::uint64_t>(small.low == 0));
    Wide sum;
    sum.low = large.low + addendLow;
    sum.high = large.high + addendHigh + static_cast<std::uint64_t>(sum.low < large.low);
    if ((sum.high | sum.low) == 0) {
      // Exact zero: -0 only for two negative operands (both zeros).
      return SoftExtended(0, signExponentA & signExponentB & kExtendedSignBit);
    }
    const unsigned shift = soft_extended_detail::CountLeadingZeros(sum);
    sum = soft_extended_detail::ShiftLeft(sum, shift);
    const int exponent = static_cast<int>(exponentLarge + (exponentLarge == 0 ? 1 : 0)) + 1 -
                         static_cast<int>(shift);
    return RoundAndPack(signLarge, exponent, sum.high, sum.low);
  }

  // The out-of-line cases (core/SoftExtended.cpp).
  static SoftExtended FromDoubleOutside(std::uint64_t bits);
  static SoftExtended FromFloatOutside(std::uint32_t bits);
  static double ToDoubleOutside(std::uint64_t significand, unsigned signExponent);
  static float ToFloatOutside(std::uint64_t significand, unsigned signExponent);
  static SoftExtended RoundAndPackOutside(unsigned sign, int exponent, std::uint64_t significand,
                                          std::uint64_t rest);
  static SoftExtended RoundQuotientOutside(unsigned sign, int exponent, std::uint64_t quotient,
                                           std::uint64_t remainder);
  static SoftExtended MultiplyOutside(SoftExtended a, SoftExtended b);
  static SoftExtended DivideOutside(SoftExtended a, SoftExtended b);
  static SoftExtended SumOutside(SoftExtended a, SoftExtended b, unsigned negateB);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace tolvarix

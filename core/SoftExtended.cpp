// SPDX-License-Identifier: MIT
// The out-of-line cases of SoftExtended: operands that are zeros, subnormals, infinities or NaNs,
// and results beyond the normal range. See core/SoftExtended.h for the rules they follow.
#include "core/SoftExtended.h"

#include <bit>
#include <cstdint>

#include "core/FloatBits.h"

namespace tolvarix {
namespace {

using soft_extended_detail::kHalf;
using soft_extended_detail::kLeadingBit;
using soft_extended_detail::kMaxExponent;
using soft_extended_detail::kQuietBit;
using soft_extended_detail::RoundsUp;

// The significand with its top bit set and the biased exponent (below 1 for a subnormal) of a
// finite non-zero value.
struct Normalized {
  std::uint64_t significand;
  int exponent;
};

Normalized Normalize(ExtendedBits bits) {
  const int exponent = bits.signExponent & kExtendedExponentMask;
  if (exponent != 0) return {bits.significand, exponent};
  const int shift = std::countl_zero(bits.significand);
  return {bits.significand << shift, 1 - shift};
}

// value / 2^distance rounded to nearest, ties to even, for distance >= 1.
std::uint64_t RoundShiftRight(std::uint64_t value, unsigned distance) {
  if (distance > 64) return 0;  // below a quarter of the last place
  if (distance == 64) return value > kHalf ? 1 : 0;
  const std::uint64_t integer = value >> distance;
  return integer + RoundsUp(integer, value << (64 - distance));
}

// The x87's choice of a NaN result: a NaN operand over a number; of two NaNs the larger
// significand, and of equal significands the positive one. The NaN chosen comes out quiet.
SoftExtended ChooseNan(SoftExtended a, SoftExtended b) {
  const ExtendedBits bitsA = a.Bits();
  const ExtendedBits bitsB = b.Bits();
  ExtendedBits chosen = bitsA;
  if (!IsNan(a) || (IsNan(b) && (bitsB.significand > bitsA.significand ||
                                 (bitsB.significand == bitsA.significand && !SignBit(b))))) {
    chosen = bitsB;
  }
  chosen.significand |= kQuietBit;
  return SoftExtended::FromBits(chosen);
}

// The default NaN of an invalid operation: negative and quiet.
SoftExtended DefaultNan() {
  return -SoftExtended::QuietNan();
}

}  // namespace

SoftExtended SoftExtended::FromDoubleOutside(std::uint64_t bits) {
  const unsigned sign = static_cast<unsigned>(bits >> 48) & kExtendedSignBit;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if ((bits & 0x7FF0000000000000) != 0) {
    if (fraction == 0) return SoftExtended(kLeadingBit, sign | kMaxExponent);
    return SoftExtended(kLeadingBit | kQuietBit | (fraction << 11), sign | kMaxExponent);
  }
  if (fraction == 0) return SoftExtended(0, sign);
  // A subnormal double, fraction * 2^-1074, becomes a normal extended value.
  const int shift = std::countl_zero(fraction);
  return SoftExtended(fraction << shift, sign | static_cast<unsigned>(15372 - shift));
}

SoftExtended SoftExtended::FromFloatOutside(std::uint32_t bits) {
  const unsigned sign = (bits >> 16) & kExtendedSignBit;
  const std::uint64_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  if ((bits & 0x7F800000) != 0) {
    if (fraction == 0) return SoftExtended(kLeadingBit, sign | kMaxExponent);
    return SoftExtended(kLeadingBit | kQuietBit | (fraction << 40), sign | kMaxExponent);
  }
  if (fraction == 0) return SoftExtended(0, sign);
  // A subnormal single, fraction * 2^-149.
  const int shift = std::countl_zero(fraction);
  return SoftExtended(fraction << shift, sign | static_cast<unsigned>(16297 - shift));
}

// Beyond double's normal range: a NaN keeps its sign and the 51 payload bits below its quiet
// bit, quiet; from 2^1024 up the result is infinity; below 2^-1022 the value is rounded once at
// the position of 2^-1074, and a rounding up to 2^-1022 carries into the exponent field.
double SoftExtended::ToDoubleOutside(std::uint64_t significand, unsigned signExponent) {
  const std::uint64_t sign = static_cast<std::uint64_t>(signExponent & kExtendedSignBit) << 48;
  const unsigned exponent = signExponent & kExtendedExponentMask;
  constexpr std::uint64_t kInfinity = 0x7FF0000000000000;
  if (exponent == kMaxExponent && (significand << 1) != 0) {
    return DoubleOf(sign | kInfinity | (std::uint64_t{1} << 51) |
                    ((significand >> 11) & ((std::uint64_t{1} << 52) - 1)));
  }
  if (exponent > 17406) return DoubleOf(sign | kInfinity);
  // The value in units of 2^-1074 is significand * 2^(exponent - 15372) (an extended subnormal,
  // far below, gives zero all the same).
  return DoubleOf(sign | RoundShiftRight(significand, 15372 - exponent));
}

// The same for single: 22 payload bits, infinity from 2^128, units of 2^-149 below 2^-126.
float SoftExtended::ToFloatOutside(std::uint64_t significand, unsigned signExponent) {
  const std::uint32_t sign = static_cast<std::uint32_t>(signExponent & kExtendedSignBit) << 16;
  const unsigned exponent = signExponent & kExtendedExponentMask;
  constexpr std::uint32_t kInfinity = 0x7F800000;
  if (exponent == kMaxExponent && (significand << 1) != 0) {
    return SingleOf(
        sign | kInfinity | (std::uint32_t{1} << 22) |
        (static_cast<std::uint32_t>(significand >> 40) & ((std::uint32_t{1} << 23) - 1)));
  }
  if (exponent > 16510) return SingleOf(sign | kInfinity);
  return SingleOf(sign |
                  static_cast<std::uint32_t>(RoundShiftRight(significand, 16297 - exponent)));
}

// An exponent from the top of the range up overflows to infinity (rounding to nearest never
// stops at the largest finite value). One below 1 makes a subnormal: the significand and its rest
// are shifted right to the position of 2^-16445 and rounded there once; a rounding up into the
// leading bit gives the smallest normal, exponent 1.
SoftExtended SoftExtended::RoundAndPackOutside(unsigned sign, int exponent,
                                               std::uint64_t significand, std::uint64_t rest) {
  if (exponent >= static_cast<int>(kMaxExponent))
    return SoftExtended(kLeadingBit, sign | kMaxExponent);
  const unsigned distance = exponent <= -127 ? 128 : static_cast<unsigned>(1 - exponent);
  const soft_extended_detail::Wide shifted =
      soft_extended_detail::ShiftRightJam({significand, rest}, distance);
  const std::uint64_t rounded = shifted.high + RoundsUp(shifted.high, shifted.low);
  return SoftExtended(rounded, sign | static_cast<unsigned>(rounded >> 63));
}

// A quotient beyond the normal range: infinity, or shifted right to the subnormals, where the
// remainder only tells whether anything is below the last place (a quotient of two 64-bit
// significands is never exactly half way at 64 bits, so shifted right it never makes a tie).
SoftExtended SoftExtended::RoundQuotientOutside(unsigned sign, int exponent, std::uint64_t quotient,
                                                std::uint64_t remainder) {
  return RoundAndPackOutside(sign, exponent, quotient, remainder != 0 ? 1 : 0);
}

SoftExtended SoftExtended::MultiplyOutside(SoftExtended a, SoftExtended b) {
  if (IsNan(a) || IsNan(b)) return ChooseNan(a, b);
  const unsigned sign = (a.signExponent_ ^ b.signExponent_) & kExtendedSignBit;
  const bool zero = a.significand_ == 0 || b.significand_ == 0;
  if (IsInf(a) || IsInf(b))
    return zero ? DefaultNan() : SoftExtended(kLeadingBit, sign | kMaxExponent);
  if (zero) return SoftExtended(0, sign);
  const Normalized normalA = Normalize(a.Bits());
  const Normalized normalB = Normalize(b.Bits());
  return MultiplySignificands(sign, normalA.exponent + normalB.exponent - kExtendedBias,
                              normalA.significand, normalB.significand);
}

SoftExtended SoftExtended::DivideOutside(SoftExtended a, SoftExtended b) {
  if (IsNan(a) || IsNan(b)) return ChooseNan(a, b);
  const unsigned sign = (a.signExponent_ ^ b.signExponent_) & kExtendedSignBit;
  const SoftExtended infinity(kLeadingBit, sign | kMaxExponent);
  const SoftExtended zero(0, sign);
  if (IsInf(a)) return IsInf(b) ? DefaultNan() : infinity;
  if (IsInf(b)) return zero;
  if (b.significand_ == 0) return a.significand_ == 0 ? DefaultNan() : infinity;
  if (a.significand_ == 0) return zero;
  const Normalized normalA = Normalize(a.Bits());
  const Normalized normalB = Normalize(b.Bits());
  return DivideSignificands(sign, normalA.exponent - normalB.exponent, normalA.significand,
                            normalB.significand);
}

// An infinity or NaN operand. The NaN rule sees the operands as given: a subtraction does not
// flip the sign of a NaN subtrahend.
SoftExtended SoftExtended::SumOutside(SoftExtended a, SoftExtended b, unsigned negateB) {
  if (IsNan(a) || IsNan(b)) return ChooseNan(a, b);
  const SoftExtended addend(b.significand_, b.signExponent_ ^ negateB);
  if (IsInf(a)) return IsInf(addend) && SignBit(a) != SignBit(addend) ? DefaultNan() : a;
  return addend;
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The extended type in integer arithmetic, for every processor: the x87's 80-bit format (a sign,
// a 15-bit biased exponent and a 64-bit significand with its explicit leading bit), rounded as
// the x87 rounds with a 64-bit significand and round to nearest, ties to even, with its
// subnormals, infinities and NaN rules. See core/Extended.h for the interface, which X87Extended
// shares; the tests hold the two to the same bits, operation by operation.
//
// Only canonical values are made or taken: the leading bit is set exactly when the exponent is
// not zero. The x87's unnormals, pseudo-infinities and pseudo-NaNs never arise in the core.
#pragma once

#include <cstdint>

#include "core/ExtendedBits.h"

namespace tolvarix {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    return SoftExtended(bits.significand, bits.signExponent);
  }
  constexpr ExtendedBits Bits() const { return {significand_, signExponent_}; }

  static SoftExtended FromUint64(std::uint64_t value);
  static SoftExtended FromInt64(std::int64_t value);
  static SoftExtended FromDouble(double value);
  static SoftExtended FromFloat(float value);
  static constexpr SoftExtended Infinity() {
    return SoftExtended(std::uint64_t{1} << 63, kExtendedExponentMask);
  }
  static constexpr SoftExtended QuietNan() {
    return SoftExtended(std::uint64_t{3} << 62, kExtendedExponentMask);
  }

  double ToDouble() const;
  float ToFloat() const;
  std::uint64_t RoundToUint64() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return SoftExtended(a.significand_, a.signExponent_ ^ kExtendedSignBit);
  }

  friend bool operator==(SoftExtended a, SoftExtended b);
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator<(SoftExtended a, SoftExtended b);
  friend bool operator<=(SoftExtended a, SoftExtended b);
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

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace tolvarix

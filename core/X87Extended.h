// SPDX-License-Identifier: MIT
// The extended type on the x87 unit: a `long double`, on x86 builds with GCC or Clang. Every
// operation is one x87 instruction (or a load or store) in the environment the program sets: a
// 64-bit significand, rounding to nearest and every exception masked, so that an invalid
// operation gives the default NaN and an overflow an infinity; the core tests for them itself.
// See core/Extended.h for the interface, which SoftExtended shares.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/ExtendedBits.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 extended format");
static_assert(sizeof(long double) >= 10);

namespace tolvarix {

class X87Extended {
 public:
  constexpr X87Extended() = default;

  // A constant's bits become its value at compile time by exact scaling (normal values only);
  // at run time any bits are copied as they are.
  static constexpr X87Extended FromBits(ExtendedBits bits) {
    if (std::is_constant_evaluated()) {
      const int exponent = (bits.signExponent & kExtendedExponentMask) - kExtendedBias - 63;
      long double factor = exponent < 0 ? 0.5L : 2.0L;
      long double value = static_cast<long double>(bits.significand);
      for (int steps = exponent < 0 ? -exponent : exponent; steps != 0;) {
        if (steps & 1) value *= factor;
        steps >>= 1;
        if (steps != 0) factor *= factor;
      }
      return X87Extended((bits.signExponent & kExtendedSignBit) != 0 ? -value : value);
    }
    long double value = 0.0L;  // clears the padding bytes too
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signExponent, sizeof bits.signExponent);
    return X87Extended(value);
  }
  ExtendedBits Bits() const {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value_, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value_) + 8,
                sizeof bits.signExponent);
    return bits;
  }

  static X87Extended FromUint64(std::uint64_t value) {
    return X87Extended(static_cast<long double>(value));
  }
  static X87Extended FromInt64(std::int64_t value) {
    return X87Extended(static_cast<long double>(value));
  }
  static X87Extended FromDouble(double value) { return X87Extended(value); }
  static X87Extended FromFloat(float value) { return X87Extended(value); }
  static constexpr X87Extended Infinity() {
    return X87Extended(std::numeric_limits<long double>::infinity());
  }
  static constexpr X87Extended QuietNan() {
    return X87Extended(std::numeric_limits<long double>::quiet_NaN());
  }

  double ToDouble() const { return static_cast<double>(value_); }
  float ToFloat() const { return static_cast<float>(value_); }

  // Below 2^62 that is llrint, a single fistp in the mode in force, with no switch of the
  // rounding mode around it (a cast would truncate and need one). Above, adding 2^63 to a smaller
  // x leaves a sum whose last significand bit is worth 1, so the addition itself does the
  // rounding and the significand holds 2^63 + N; from 2^63 up x is already an integer.
  std::uint64_t RoundToUint64() const {
    if (value_ < 0x1p62L) return static_cast<std::uint64_t>(std::llrint(value_));
    constexpr long double kTwo63 = 0x1p63L;
    if (value_ >= kTwo63) return Bits().significand;
    const ExtendedBits sum = X87Extended(value_ + kTwo63).Bits();
    if ((sum.signExponent & kExtendedExponentMask) == kExtendedBias + 64) {
      return std::uint64_t{1} << 63;
    }
    return sum.significand - (std::uint64_t{1} << 63);
  }

  friend X87Extended operator+(X87Extended a, X87Extended b) {
    return X87Extended(a.value_ + b.value_);
  }
  friend X87Extended operator-(X87Extended a, X87Extended b) {
    return X87Extended(a.value_ - b.value_);
  }
  friend X87Extended operator*(X87Extended a, X87Extended b) {
    return X87Extended(a.value_ * b.value_);
  }
  friend X87Extended operator/(X87Extended a, X87Extended b) {
    return X87Extended(a.value_ / b.value_);
  }
  friend X87Extended operator-(X87Extended a) { return X87Extended(-a.value_); }

  friend bool operator==(X87Extended a, X87Extended b) { return a.value_ == b.value_; }
  friend bool operator!=(X87Extended a, X87Extended b) { return a.value_ != b.value_; }
  friend bool operator<(X87Extended a, X87Extended b) { return a.value_ < b.value_; }
  friend bool operator<=(X87Extended a, X87Extended b) { return a.value_ <= b.value_; }
  friend bool operator>(X87Extended a, X87Extended b) { return a.value_ > b.value_; }
  friend bool operator>=(X87Extended a, X87Extended b) { return a.value_ >= b.value_; }

  friend X87Extended Abs(X87Extended x) { return X87Extended(std::fabs(x.value_)); }
  friend X87Extended CopySign(X87Extended magnitude, X87Extended sign) {
    return X87Extended(std::copysign(magnitude.value_, sign.value_));
  }
  friend bool SignBit(X87Extended x) { return std::signbit(x.value_); }
  friend bool IsNan(X87Extended x) { return std::isnan(x.value_); }
  friend bool IsInf(X87Extended x) { return std::isinf(x.value_); }
  friend bool IsFinite(X87Extended x) { return std::isfinite(x.value_); }

 private:
  constexpr explicit X87Extended(long double value) : value_(value) {}

  long double value_ = 0.0L;
};

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The 80-bit extended format: access to its bits, the powers of ten built in it, and the
// narrowing of an extended value to double and to single.
//
// All intermediate arithmetic of the core is done in this format. On x86 it is the compiler's
// `long double` (the x87 unit); every extended step is written as an explicit `long double`
// operation and every narrowing as an explicit call below, so that no step depends on how the
// compiler happens to keep temporaries.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#if !(defined(__i386__) || defined(__x86_64__)) || !(defined(__GNUC__) || defined(__clang__))
#error "Tolvarix needs the x87 80-bit extended format: build with GCC or Clang for x86 or x86-64"
#endif
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 extended format");
static_assert(sizeof(long double) >= 10);

namespace tolvarix {

// The two parts of an extended value as they lie in memory: the 64-bit significand with its
// explicit leading bit, and the sign bit with the 15-bit biased exponent.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

inline ExtendedBits BitsOf(long double x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + 8,
              sizeof bits.sign_exponent);
  return bits;
}

inline long double FromBits(ExtendedBits bits) {
  long double x = 0.0L;  // clears the padding bytes too
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.sign_exponent, sizeof bits.sign_exponent);
  return x;
}

constexpr int kExtendedBias = 16383;

// Largest decimal exponent that reading accepts and that the powers of ten reach.
constexpr int kMaxDecimalExponent = 4932;

// 10^0 .. 10^27: every one is exact in a 64-bit significand (5^27 < 2^64).
inline constexpr long double kExactPow10[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

// 10^n for 28 <= n <= 4932; see Pow10.
long double Pow10Large(int n);

// 10^n for 0 <= n <= 4932, as the reader and the writer form it: 10^(n mod 8), then 10^8 if bit
// 3 of n is set, then 10^16 ... 10^4096 for bits 4 to 12, each partial product rounded to
// extended. Up to 10^27 every such product is exact, so those come from a table.
inline long double Pow10(int n) {
  return n < 28 ? kExactPow10[n] : Pow10Large(n);
}

// Narrowing of an extended number to double: zero, infinity and NaN keep their sign; from
// 2^1024 up the result is infinity; in [2^1023, 2^1024) the significand is truncated toward
// zero to 53 bits (never infinity); in [2^-1074, 2^1023) it is rounded to nearest, ties to even;
// below 2^-1074 it is a zero of the same sign.
double NarrowToDouble(long double x);

// The same rule for single: the top binade is [2^127, 2^128), the bottom edge 2^-149.
float NarrowToSingle(long double x);

}  // namespace tolvarix

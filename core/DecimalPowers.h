// SPDX-License-Identifier: MIT
// What the number text's readers and its writer share: the powers of ten as integers, and the
// quotient of an integer by a power of ten through a reciprocal, which gives the quotient's
// significand without waiting for a division. Private to the number text sources.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/SoftExtended.h"

namespace tolvarix::number_text_detail {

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

}  // namespace tolvarix::number_text_detail

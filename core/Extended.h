// SPDX-License-Identifier: MIT
// The 80-bit extended format, in which all intermediate arithmetic of the core is formed: the
// value type `Extended`, the powers of ten built in it, and the narrowing of an extended value to
// double and to single.
//
// The type has two implementations with one interface and the same bits for every operation:
// X87Extended, the x87 unit's own 80-bit registers (x86 only), and SoftExtended, the same format in
// integer arithmetic (every processor). `Extended` is the one the core computes with: the x87 on
// x86 unless TOLVARIX_SOFT_EXTENDED is defined, the software one everywhere else. The routines of
// this header are templates over the type, so that the tests run both through the same rules.
//
// The operations of either type:
//   E::FromBits(ExtendedBits), x.Bits()             the bits, as the x87 keeps them in memory
//   E::FromUint64, E::FromInt64                       exact
//   E::FromDouble, E::FromFloat                       exact (a signalling NaN comes out quiet)
//   x.ToDouble(), x.ToFloat()                         rounded once, to nearest, ties to even, as
//                                                     the x87 stores it: beyond the range an
//                                                     infinity, below it a subnormal or a zero
//   x.RoundToUint64()                                 for 0 <= x < 2^64: to nearest, ties to even
//   + - * / and unary -                               rounded to 64 bits, to nearest, ties to
//                                                     even, with gradual underflow
//   == != < <= > >=                                   IEEE comparisons: a NaN is unordered
//   Abs, CopySign, SignBit, IsNan, IsInf, IsFinite
//   E::Infinity(), E::QuietNan()                      positive
// An invalid operation (0 * inf, inf - inf, 0 / 0, inf / inf) gives the x87's default NaN, the
// negative quiet NaN; of two NaN operands the one with the larger significand wins, quieted; a
// single NaN passes quieted. No operation raises or records a fault: the core tests its operands
// and results where a fault is reported.
#pragma once

#include <cstdint>

#include "core/SoftExtended.h"

#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
#define TOLVARIX_HAS_X87 1
#include "core/X87Extended.h"
#endif

namespace tolvarix {

#if defined(TOLVARIX_HAS_X87) && !defined(TOLVARIX_SOFT_EXTENDED)
using Extended = X87Extended;
#else
using Extended = SoftExtended;
#endif

// The type WriteFixed computes with. Its one multiply-and-round per number is faster in integers
// than through the x87's load, multiply, store and integer store (on AMD EPYC 3.5 ns against
// 5.6 ns), so the writer uses the software type on every processor; the reader's division and
// the evaluation's sums are faster on the x87.
using WriterExtended = SoftExtended;

// Largest decimal exponent that reading accepts and that the powers of ten reach.
constexpr int kMaxDecimalExponent = 4932;

namespace extended_detail {

// 10^0 .. 10^27: every one is exact in a 64-bit significand (5^27 < 2^64).
inline constexpr ExtendedBits kExactPow10Bits[28] = {
    {0x8000000000000000, 16383},  // 10^0
    {0xA000000000000000, 16386},  // 10^1
    {0xC800000000000000, 16389},  // 10^2
    {0xFA00000000000000, 16392},  // 10^3
    {0x9C40000000000000, 16396},  // 10^4
    {0xC350000000000000, 16399},  // 10^5
    {0xF424000000000000, 16402},  // 10^6
    {0x9896800000000000, 16406},  // 10^7
    {0xBEBC200000000000, 16409},  // 10^8
    {0xEE6B280000000000, 16412},  // 10^9
    {0x9502F90000000000, 16416},  // 10^10
    {0xBA43B74000000000, 16419},  // 10^11
    {0xE8D4A51000000000, 16422},  // 10^12
    {0x9184E72A00000000, 16426},  // 10^13
    {0xB5E620F480000000, 16429},  // 10^14
    {0xE35FA931A0000000, 16432},  // 10^15
    {0x8E1BC9BF04000000, 16436},  // 10^16
    {0xB1A2BC2EC5000000, 16439},  // 10^17
    {0xDE0B6B3A76400000, 16442},  // 10^18
    {0x8AC7230489E80000, 16446},  // 10^19
    {0xAD78EBC5AC620000, 16449},  // 10^20
    {0xD8D726B7177A8000, 16452},  // 10^21
    {0x878678326EAC9000, 16456},  // 10^22
    {0xA968163F0A57B400, 16459},  // 10^23
    {0xD3C21BCECCEDA100, 16462},  // 10^24
    {0x84595161401484A0, 16466},  // 10^25
    {0xA56FA5B99019A5C8, 16469},  // 10^26
    {0xCECB8F27F4200F3A, 16472},  // 10^27
};

// 10^(2^k) for k = 4 .. 12, each the extended value nearest to its power (ties to even).
inline constexpr ExtendedBits kBinaryPow10Bits[9] = {
    {0x8E1BC9BF04000000, 16436},  // 10^16 (exact)
    {0x9DC5ADA82B70B59E, 16489},  // 10^32
    {0xC2781F49FFCFA6D5, 16595},  // 10^64
    {0x93BA47C980E98CE0, 16808},  // 10^128
    {0xAA7EEBFB9DF9DE8E, 17233},  // 10^256
    {0xE319A0AEA60E91C7, 18083},  // 10^512
    {0xC976758681750C17, 19784},  // 10^1024
    {0x9E8B3B5DC53D5DE5, 23186},  // 10^2048
    {0xC46052028A20979B, 29989},  // 10^4096
};

template <class E>
struct Pow10Table {
  static constexpr E kExact[28] = {
      E::FromBits(kExactPow10Bits[0]),  E::FromBits(kExactPow10Bits[1]),
      E::FromBits(kExactPow10Bits[2]),  E::FromBits(kExactPow10Bits[3]),
      E::FromBits(kExactPow10Bits[4]),  E::FromBits(kExactPow10Bits[5]),
      E::FromBits(kExactPow10Bits[6]),  E::FromBits(kExactPow10Bits[7]),
      E::FromBits(kExactPow10Bits[8]),  E::FromBits(kExactPow10Bits[9]),
      E::FromBits(kExactPow10Bits[10]), E::FromBits(kExactPow10Bits[11]),
      E::FromBits(kExactPow10Bits[12]), E::FromBits(kExactPow10Bits[13]),
      E::FromBits(kExactPow10Bits[14]), E::FromBits(kExactPow10Bits[15]),
      E::FromBits(kExactPow10Bits[16]), E::FromBits(kExactPow10Bits[17]),
      E::FromBits(kExactPow10Bits[18]), E::FromBits(kExactPow10Bits[19]),
      E::FromBits(kExactPow10Bits[20]), E::FromBits(kExactPow10Bits[21]),
      E::FromBits(kExactPow10Bits[22]), E::FromBits(kExactPow10Bits[23]),
      E::FromBits(kExactPow10Bits[24]), E::FromBits(kExactPow10Bits[25]),
      E::FromBits(kExactPow10Bits[26]), E::FromBits(kExactPow10Bits[27]),
  };
  static constexpr E kBinary[9] = {
      E::FromBits(kBinaryPow10Bits[0]), E::FromBits(kBinaryPow10Bits[1]),
      E::FromBits(kBinaryPow10Bits[2]), E::FromBits(kBinaryPow10Bits[3]),
      E::FromBits(kBinaryPow10Bits[4]), E::FromBits(kBinaryPow10Bits[5]),
      E::FromBits(kBinaryPow10Bits[6]), E::FromBits(kBinaryPow10Bits[7]),
      E::FromBits(kBinaryPow10Bits[8]),
  };
};

// 2^exponent, for a normal extended value.
template <class E>
constexpr E PowerOfTwo(int exponent) {
  return E::FromBits({std::uint64_t{1} << 63, static_cast<std::uint16_t>(16383 + exponent)});
}

// x with the `dropped` lowest bits of its significand cleared: truncation toward zero.
template <class E>
E TruncateSignificand(E x, std::uint64_t dropped) {
  ExtendedBits bits = x.Bits();
  bits.significand &= ~dropped;
  return E::FromBits(bits);
}

}  // namespace extended_detail

// 10^n for 0 <= n <= 27, exact.
template <class E = Extended>
constexpr E ExactPow10(int n) {
  return extended_detail::Pow10Table<E>::kExact[n];
}

// 10^n for 0 <= n <= 4932, as the reader and the writer form it: 10^(n mod 8), then 10^8 if bit
// 3 of n is set, then 10^16 ... 10^4096 for bits 4 to 12, each partial product rounded to
// extended. Up to 10^27 every such product is exact, so those come from a table.
template <class E = Extended>
E Pow10(int n) {
  using Table = extended_detail::Pow10Table<E>;
  if (n < 28) return Table::kExact[n];
  E power = Table::kExact[n & 15];  // 10^(n mod 8) times 10^8 when bit 3 is set: exact
  for (int bit = 4; bit <= 12; ++bit) {
    if ((n >> bit) & 1) power = power * Table::kBinary[bit - 4];
  }
  return power;
}

// Narrowing of an extended number to double: zero, infinity and NaN keep their sign; from
// 2^1024 up the result is infinity; in [2^1023, 2^1024) the significand is truncated toward
// zero to 53 bits (never infinity); in [2^-1074, 2^1023) it is rounded to nearest, ties to even;
// below 2^-1074 it is a zero of the same sign.
template <class E = Extended>
double NarrowToDouble(E x) {
  using extended_detail::PowerOfTwo;
  const E magnitude = Abs(x);
  if (magnitude < PowerOfTwo<E>(-1074)) return SignBit(x) ? -0.0 : 0.0;
  if (magnitude >= PowerOfTwo<E>(1023) && magnitude < PowerOfTwo<E>(1024)) {
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 11) - 1;  // 64 - 53 bits
    return extended_detail::TruncateSignificand(x, kDropped).ToDouble();
  }
  return x.ToDouble();  // rounds to nearest; from 2^1024 up it gives infinity
}

// The same rule for single: the top binade is [2^127, 2^128), the bottom edge 2^-149.
template <class E = Extended>
float NarrowToSingle(E x) {
  using extended_detail::PowerOfTwo;
  const E magnitude = Abs(x);
  if (magnitude < PowerOfTwo<E>(-149)) return SignBit(x) ? -0.0f : 0.0f;
  if (magnitude >= PowerOfTwo<E>(127) && magnitude < PowerOfTwo<E>(128)) {
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 40) - 1;  // 64 - 24 bits
    return extended_detail::TruncateSignificand(x, kDropped).ToFloat();
  }
  return x.ToFloat();
}

}  // namespace tolvarix

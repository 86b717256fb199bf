// SPDX-License-Identifier: MIT
#include "core/Extended.h"

#include <cmath>

namespace tolvarix {
namespace {

// 10^(2^k) for k = 4 .. 12, each the extended value nearest to its power (ties to even),
// written as the 64-bit integer significand times a power of two.
constexpr long double kBinaryPow10[9] = {
    0x8E1BC9BF04000000p-10L,     // 10^16 (exact)
    0x9DC5ADA82B70B59Ep+43L,     // 10^32
    0xC2781F49FFCFA6D5p+149L,    // 10^64
    0x93BA47C980E98CE0p+362L,    // 10^128
    0xAA7EEBFB9DF9DE8Ep+787L,    // 10^256
    0xE319A0AEA60E91C7p+1637L,   // 10^512
    0xC976758681750C17p+3338L,   // 10^1024
    0x9E8B3B5DC53D5DE5p+6740L,   // 10^2048
    0xC46052028A20979Bp+13543L,  // 10^4096
};

constexpr std::uint64_t kDoubleDroppedBits = (std::uint64_t{1} << 11) - 1;  // 64 - 53
constexpr std::uint64_t kSingleDroppedBits = (std::uint64_t{1} << 40) - 1;  // 64 - 24

long double TruncateSignificand(long double x, std::uint64_t dropped_bits) {
  ExtendedBits bits = BitsOf(x);
  bits.significand &= ~dropped_bits;
  return FromBits(bits);
}

}  // namespace

long double Pow10Large(int n) {
  long double power = kExactPow10[n & 15];  // 10^(n mod 8) times 10^8 when bit 3 is set: exact
  for (int bit = 4; bit <= 12; ++bit) {
    if ((n >> bit) & 1) power = power * kBinaryPow10[bit - 4];
  }
  return power;
}

double NarrowToDouble(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude < 0x1p-1074L) return std::signbit(x) ? -0.0 : 0.0;
  if (magnitude >= 0x1p1023L && magnitude < 0x1p1024L) {
    return static_cast<double>(TruncateSignificand(x, kDoubleDroppedBits));
  }
  return static_cast<double>(x);  // rounds to nearest; from 2^1024 up it gives infinity
}

float NarrowToSingle(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude < 0x1p-149L) return std::signbit(x) ? -0.0f : 0.0f;
  if (magnitude >= 0x1p127L && magnitude < 0x1p128L) {
    return static_cast<float>(TruncateSignificand(x, kSingleDroppedBits));
  }
  return static_cast<float>(x);
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// Extended bits as the x87 shows them, and edge-biased operands for comparing the two extended
// types: random words shaped into values where the rules of the format meet (ties, binade and
// subnormal edges, the edges of double and single, the ends of the range, NaN payloads and signs),
// and partners for them that make sums cancel, products and quotients land at the ends of the
// range, and NaNs meet equal significands. Every operand is canonical: the bits are brought to that
// form before either type sees them. The differential test draws the words from a fixed
// pseudo-random stream, the fuzz target from the fuzzer's bytes.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/ExtendedBits.h"

namespace tolvarix::testing {

// Extended bits in the order the x87 shows them: Ext(0x3FFF, 0x8000000000000000) is 1.
constexpr ExtendedBits Ext(std::uint16_t signExponent, std::uint64_t significand) {
  return {significand, signExponent};
}

// Any bits made canonical, as both types require of their operands: the leading bit set exactly
// when the exponent is not zero (a zero exponent gives a subnormal or zero, the maximum an
// infinity or a NaN by its other 63 bits).
constexpr ExtendedBits Canonical(ExtendedBits bits) {
  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  if ((bits.signExponent & kExtendedExponentMask) == 0) {
    bits.significand &= ~kLeadingBit;
  } else {
    bits.significand |= kLeadingBit;
  }
  return bits;
}

// The bits of `a op b` for op one of + - * / (any other character divides), in the type E.
template <class E>
ExtendedBits OperationBits(char operation, ExtendedBits a, ExtendedBits b) {
  const E x = E::FromBits(a);
  const E y = E::FromBits(b);
  switch (operation) {
    case '+':
      return (x + y).Bits();
    case '-':
      return (x - y).Bits();
    case '*':
      return (x * y).Bits();
    default:
      return (x / y).Bits();
  }
}

namespace operands_detail {

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr unsigned kTop = kExtendedExponentMask;

// Biased exponents where something changes: the ends of extended's range and of its normals,
// double's and single's smallest subnormal, smallest normal, largest binade and overflow, 1/2
// to 2, and the binades of 2^62 to 2^64 where the rounding to an integer changes its way.
constexpr unsigned kEdgeExponents[] = {
    0,     1,     2,     0x7FFD, 0x7FFE, 15309, 15360, 15361, 17406, 17407,
    16234, 16256, 16257, 16510,  16511,  16382, 16383, 16384, 16445, 16446,
};

// Significands where something changes: the ends of a binade, ties of the stores to double and
// single and of the integer rounding, and one place either side of each.
constexpr std::uint64_t kEdgeSignificands[] = {
    0x8000000000000000, 0xFFFFFFFFFFFFFFFF, 0x8000000000000001, 0xFFFFFFFFFFFFFFFE,
    0x8000000000000400, 0x8000000000000C00, 0xFFFFFFFFFFFFFC00, 0xFFFFFFFFFFFFF800,
    0x8000008000000000, 0x8000018000000000, 0xFFFFFF8000000000, 0xFFFFFF0000000000,
    0xC000000000000000, 0xA000000000000000, 0xC000000000000001, 0xBFFFFFFFFFFFFFFF,
};

constexpr ExtendedBits kSmallValues[] = {
    {0, 0},
    {0x8000000000000000, 0x3FFF},  // 1
    {0x8000000000000000, 0x4000},  // 2
    {0xC000000000000000, 0x4000},  // 3
    {0xA000000000000000, 0x4002},  // 10
    {0x8000000000000000, 0x3FFE},  // 1/2
    {0x8000000000000000, 0x7FFF},  // infinity
    {0xC000000000000000, 0x7FFF},  // the quiet NaN
};

inline unsigned Sign(std::uint64_t word) {
  return (word >> 63) != 0 ? kExtendedSignBit : 0;
}

// An exponent moved by -2..+2 and kept within 0..top.
inline unsigned Nudge(unsigned exponent, std::uint64_t word) {
  const int moved = static_cast<int>(exponent) + static_cast<int>(word % 5) - 2;
  return moved < 0 ? 0 : moved > static_cast<int>(kTop) ? kTop : static_cast<unsigned>(moved);
}

inline unsigned Clamp(int exponent) {
  return exponent < 0                        ? 0
         : exponent > static_cast<int>(kTop) ? kTop
                                             : static_cast<unsigned>(exponent);
}

inline ExtendedBits Make(unsigned sign, unsigned exponent, std::uint64_t significand) {
  return Canonical({significand, static_cast<std::uint16_t>(sign | exponent)});
}

}  // namespace operands_detail

// One operand from three random words: `choice` picks the distribution, `x` and `y` fill it.
inline ExtendedBits ShapeOperand(std::uint64_t choice, std::uint64_t x, std::uint64_t y) {
  using namespace operands_detail;
  const unsigned sign = Sign(x);
  switch (choice % 16) {
    case 0:
    case 1:
    case 2:  // any bits
      return Make(sign, static_cast<unsigned>(x >> 32) & kTop, y);
    case 3:
    case 4: {  // near a power of two, at any exponent
      const std::uint64_t offset = y & 7;
      const std::uint64_t significand = (y & 8) != 0 ? kLeadingBit + offset : ~offset;
      return Make(sign, static_cast<unsigned>(x >> 32) % kTop, significand);
    }
    case 5:
    case 6: {  // an edge exponent with an edge or random significand
      const unsigned exponent = Nudge(kEdgeExponents[(x >> 8) % std::size(kEdgeExponents)], x);
      const std::uint64_t significand =
          (y & 1) != 0 ? kEdgeSignificands[(y >> 1) % std::size(kEdgeSignificands)] : y;
      return Make(sign, exponent == kTop ? kTop - 1 : exponent, significand);
    }
    case 7:
    case 8:  // a subnormal of any size
      return Make(sign, 0, y >> (x & 63));
    case 9: {  // an infinity or a NaN, quiet or signalling, any payload
      if ((x & 3) == 0) return Make(sign, kTop, kLeadingBit);
      std::uint64_t significand = kLeadingBit | (y >> ((x >> 2) & 63));
      if ((x & 4) != 0) significand ^= std::uint64_t{1} << 62;
      if ((significand << 1) == 0) significand |= 1;
      return Make(sign, kTop, significand);
    }
    case 10: {  // a double, normal or subnormal
      const unsigned exponent = 15309 + static_cast<unsigned>((x >> 8) % (17406 - 15309 + 1));
      return Make(sign, exponent, y & ~std::uint64_t{0x7FF});
    }
    case 11: {  // a single
      const unsigned exponent = 16234 + static_cast<unsigned>((x >> 8) % (16510 - 16234 + 1));
      return Make(sign, exponent, y & ~((std::uint64_t{1} << 40) - 1));
    }
    case 12: {  // zeros, small integers, 1/2, infinity, the quiet NaN
      ExtendedBits small = kSmallValues[y % std::size(kSmallValues)];
      small.signExponent = static_cast<std::uint16_t>(small.signExponent | sign);
      return small;
    }
    default:  // ordinary numbers, within 2^-64 .. 2^64
      return Make(sign, kExtendedBias - 64 + static_cast<unsigned>((x >> 8) % 129), y);
  }
}

// A partner for `a` from three random words: an independent operand, or one made for `a`.
inline ExtendedBits ShapePartner(ExtendedBits a, std::uint64_t choice, std::uint64_t x,
                                 std::uint64_t y) {
  using namespace operands_detail;
  const unsigned exponentA = a.signExponent & kTop;
  const unsigned signA = a.signExponent & kExtendedSignBit;
  switch (choice % 10) {
    case 0: {  // a itself, -a, or a a few places away (sums that cancel)
      const std::uint64_t delta = y & 3;
      const std::uint64_t significand =
          (y & 4) != 0 ? a.significand + delta : a.significand - delta;
      const unsigned sign = (x & 1) != 0 ? signA ^ kExtendedSignBit : signA;
      return Make(sign, exponentA, (x & 2) != 0 ? a.significand : significand);
    }
    case 1: {  // an exponent near a's (sums whose shifted bits decide the rounding), often
               // 62..66 places below, where they meet the round bit
      const unsigned distance = (x & 8) != 0 ? 62 + (x >> 4) % 5 : (x >> 4) % 70;
      const int exponent = static_cast<int>(exponentA) - static_cast<int>(distance);
      const std::uint64_t significand = (y & 1) != 0 ? kLeadingBit + ((y >> 1) & 7) : y;
      return Make(Sign(x), Clamp(exponent == static_cast<int>(kTop) ? kTop - 1 : exponent),
                  significand);
    }
    case 2: {  // a product or quotient at the bottom or the top of the range
      const int target = (x & 2) != 0 ? static_cast<int>(x % 130) - 66
                                      : static_cast<int>(kTop) - 3 + static_cast<int>(x % 5);
      const int exponent = (x & 1) != 0
                               ? target + kExtendedBias - static_cast<int>(exponentA)   // a * b
                               : static_cast<int>(exponentA) + kExtendedBias - target;  // a / b
      const unsigned clamped = Clamp(exponent);
      return Make(Sign(y), clamped == kTop ? kTop - 1 : clamped, y);
    }
    case 3: {  // a NaN of a's significand, either sign, or a's significand quieted
      std::uint64_t significand = a.significand | kLeadingBit;
      if ((x & 2) != 0) significand |= std::uint64_t{1} << 62;
      if ((significand << 1) == 0) significand |= 1;
      return Make(Sign(x), kTop, significand);
    }
    default:
      return ShapeOperand(choice / 10, x, y);
  }
}

// A fixed stream of operands (splitmix64), with a few of the results kept to come back as
// operands: values as the core makes them, products of products.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }

  ExtendedBits Operand() {
    const std::uint64_t choice = Next();
    if (choice % 8 == 0) return Kept();
    return ShapeOperand(choice >> 3, Next(), Next());
  }
  ExtendedBits Partner(ExtendedBits a) {
    const std::uint64_t choice = Next();
    return ShapePartner(a, choice, Next(), Next());
  }

  // A result to come back later, and one kept earlier.
  void Keep(ExtendedBits result) { kept_[next_++ % kKept] = result; }
  ExtendedBits Kept() { return kept_[Next() % kKept]; }

  // The bits of a double or single, often at an edge: a subnormal, a NaN, the top binade.
  static std::uint64_t DoubleBitsNearEdges(std::uint64_t word) {
    switch (word & 3) {
      case 0:
        return word & 0x800FFFFFFFFFFFFF;  // zero or subnormal
      case 1:
        return word | 0x7FF0000000000000;  // infinity or NaN
      case 2:
        return (word & 0x800FFFFFFFFFFFFF) | 0x7FE0000000000000;  // the top binade
      default:
        return word;
    }
  }
  static std::uint32_t SingleBitsNearEdges(std::uint64_t word) {
    const auto bits = static_cast<std::uint32_t>(word >> 32);
    switch (word & 3) {
      case 0:
        return bits & 0x807FFFFF;
      case 1:
        return bits | 0x7F800000;
      case 2:
        return (bits & 0x807FFFFF) | 0x7F000000;
      default:
        return bits;
    }
  }

 private:
  static constexpr std::uint64_t kKept = 64;
  std::uint64_t state_;
  ExtendedBits kept_[kKept] = {};
  std::uint64_t next_ = 0;
};

}  // namespace tolvarix::testing

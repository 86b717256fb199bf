// SPDX-License-Identifier: MIT
// Every operation of the extended type through both implementations, for the differential test
// and the fuzz target: each result is handed to a `compare(operation, a, b, soft, x87)` callback
// as the two types' bits (or doubles', singles', integers' or comparisons' bits), which decides
// what a difference does. x86 only: the x87 is the oracle.
#pragma once

#include <cstdint>

#include "core/Extended.h"
#include "core/FloatBits.h"
#include "tests/core/ExtendedOperands.h"

#if defined(TOLVARIX_HAS_X87)

namespace tolvarix::testing {

namespace agreement_detail {

// Which of the six comparisons hold, one bit each.
template <class E>
unsigned Comparisons(ExtendedBits a, ExtendedBits b) {
  const E x = E::FromBits(a);
  const E y = E::FromBits(b);
  return (x == y ? 1u : 0u) | (x != y ? 2u : 0u) | (x < y ? 4u : 0u) | (x <= y ? 8u : 0u) |
         (x > y ? 16u : 0u) | (x >= y ? 32u : 0u);
}

}  // namespace agreement_detail

// + - * / and the comparisons of two canonical operands. The sum, difference, product and
// quotient of the software type go to `keep`, to come back as operands.
template <class Compare, class Keep>
void CompareOperations(ExtendedBits a, ExtendedBits b, Compare&& compare, Keep&& keep) {
  static constexpr const char* kNames[] = {"+", "-", "*", "/"};
  static constexpr char kOperations[] = {'+', '-', '*', '/'};
  for (int i = 0; i < 4; ++i) {
    const ExtendedBits soft = OperationBits<SoftExtended>(kOperations[i], a, b);
    compare(kNames[i], a, b, soft, OperationBits<X87Extended>(kOperations[i], a, b));
    keep(soft);
  }
  compare("comparisons", a, b, agreement_detail::Comparisons<SoftExtended>(a, b),
          agreement_detail::Comparisons<X87Extended>(a, b));
}

// Everything of one canonical value: its stores to double and single, plain and narrowed by the
// core's rules, the unary minus, and its rounding to an integer where that is defined.
template <class Compare>
void CompareConversions(ExtendedBits a, Compare&& compare) {
  const SoftExtended soft = SoftExtended::FromBits(a);
  const X87Extended x87 = X87Extended::FromBits(a);
  const ExtendedBits none{};
  compare("ToDouble", a, none, Bits(soft.ToDouble()), Bits(x87.ToDouble()));
  compare("ToFloat", a, none, Bits(soft.ToFloat()), Bits(x87.ToFloat()));
  compare("NarrowToDouble", a, none, Bits(NarrowToDouble(soft)), Bits(NarrowToDouble(x87)));
  compare("NarrowToSingle", a, none, Bits(NarrowToSingle(soft)), Bits(NarrowToSingle(x87)));
  compare("unary -", a, none, (-soft).Bits(), (-x87).Bits());
  if ((a.signExponent & kExtendedExponentMask) < kExtendedBias + 64) {  // |a| < 2^64
    compare("RoundToUint64", a, none, Abs(soft).RoundToUint64(), Abs(x87).RoundToUint64());
  }
}

// The loads of a double and a single of the given bits, and of an integer, unsigned and signed.
template <class Compare>
void CompareLoads(std::uint64_t doubleBits, std::uint32_t singleBits, std::uint64_t integer,
                  Compare&& compare) {
  const ExtendedBits none{};
  const double asDouble = DoubleOf(doubleBits);
  compare("FromDouble", none, none, SoftExtended::FromDouble(asDouble).Bits(),
          X87Extended::FromDouble(asDouble).Bits());
  const float asSingle = SingleOf(singleBits);
  compare("FromFloat", none, none, SoftExtended::FromFloat(asSingle).Bits(),
          X87Extended::FromFloat(asSingle).Bits());
  compare("FromUint64", none, none, SoftExtended::FromUint64(integer).Bits(),
          X87Extended::FromUint64(integer).Bits());
  const auto asSigned = static_cast<std::int64_t>(integer);
  compare("FromInt64", none, none, SoftExtended::FromInt64(asSigned).Bits(),
          X87Extended::FromInt64(asSigned).Bits());
}

}  // namespace tolvarix::testing

#endif

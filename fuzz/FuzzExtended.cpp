// SPDX-License-Identifier: MIT
// libFuzzer target for the software extended type: every operation of SoftExtended against the
// x87's X87Extended on operands made from the fuzzer's bytes, bit for bit (the x87 is the
// oracle). A first byte with its low bit set takes the next 20 bytes as the raw bits of two
// operands (10 bytes each, little-endian significand then sign and exponent, brought to the
// canonical form both types require) and the 8 after them as the bits of a double, a single and
// an integer to load; otherwise the bytes after it are read as 64-bit words (zero-padded) and
// shaped into edge-biased operands by the rules of tests/core/ExtendedOperands.h. Beyond the two
// operands' + - * / and comparisons, each operand's and each result's stores to double and single,
// narrowing and rounding to an integer are compared too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "fuzz/FuzzSupport.h"
#include "tests/core/ExtendedAgreement.h"
#include "tests/core/ExtendedOperands.h"

#if !defined(TOLVARIX_HAS_X87)
#error "the extended fuzz target compares with the x87: build it for x86"
#endif

namespace {

using tolvarix::ExtendedBits;

// The little-endian 64-bit word of `data` at byte `at`, zero beyond its end.
std::uint64_t Load64(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint64_t word = 0;
  for (std::size_t byte = 0; byte < 8 && at + byte < size; ++byte) {
    word |= std::uint64_t{data[at + byte]} << (8 * byte);
  }
  return word;
}

// The `index`th word after the first byte.
std::uint64_t Word(const std::uint8_t* data, std::size_t size, std::size_t index) {
  return Load64(data, size, 1 + 8 * index);
}

// Raw operand bits from 10 bytes at `at`, zero beyond the end of the input.
ExtendedBits RawOperand(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint8_t bytes[10] = {};
  if (at < size) std::memcpy(bytes, data + at, size - at < 10 ? size - at : 10);
  ExtendedBits bits{};
  std::memcpy(&bits.significand, bytes, 8);
  bits.signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  return tolvarix::testing::Canonical(bits);
}

void Print(const char* name, ExtendedBits bits) {
  std::fprintf(stderr, "%s = %04x:%016llx\n", name, static_cast<unsigned>(bits.signExponent),
               static_cast<unsigned long long>(bits.significand));
}

// Stops the run at the first difference, with the operands and both results.
struct StopAtDifference {
  template <class T>
  void operator()(const char* operation, ExtendedBits a, ExtendedBits b, T soft, T x87) const {
    if (soft == x87) return;
    std::fprintf(stderr, "%s differs\n", operation);
    Print("a", a);
    Print("b", b);
    if constexpr (std::is_same_v<T, ExtendedBits>) {
      Print("soft", soft);
      Print("x87", x87);
    } else {
      std::fprintf(stderr, "soft %llx, x87 %llx\n", static_cast<unsigned long long>(soft),
                   static_cast<unsigned long long>(x87));
    }
    fuzz::Check(false, "the software extended type differs from the x87");
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvarix::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvarix::testing;
  const bool raw = size > 0 && (data[0] & 1) != 0;
  ExtendedBits a;
  ExtendedBits b;
  std::uint64_t load;
  if (raw) {
    a = RawOperand(data, size, 1);
    b = RawOperand(data, size, 11);
    load = Load64(data, size, 21);
  } else {
    a = ShapeOperand(Word(data, size, 0), Word(data, size, 1), Word(data, size, 2));
    b = ShapePartner(a, Word(data, size, 3), Word(data, size, 4), Word(data, size, 5));
    load = Word(data, size, 6);
  }
  const StopAtDifference compare;
  CompareOperations(a, b, compare,
                    [&](ExtendedBits result) { CompareConversions(result, compare); });
  CompareConversions(a, compare);
  CompareConversions(b, compare);
  CompareLoads(load, static_cast<std::uint32_t>(load >> 32), load, compare);
  CompareLoads(OperandSource::DoubleBitsNearEdges(load), OperandSource::SingleBitsNearEdges(load),
               load >> (load & 63), compare);
  return 0;
}

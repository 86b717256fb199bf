// SPDX-License-Identifier: MIT
// The software extended type against the x87, operation by operation, on a fixed pseudo-random
// stream of operand pairs drawn from edge-biased distributions (tests/core/ExtendedOperands.h).
// The x87 is the oracle: any difference in the bits is a fault of the software type. Where there
// is no x87 unit the test is reported as skipped.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "tests/core/ExtendedAgreement.h"
#include "tests/core/ExtendedOperands.h"
#include "tests/core/ExtendedTestSupport.h"

namespace tolvarix::testing {
namespace {

#if defined(TOLVARIX_HAS_X87)

// The build sets the number of pairs (tests/core/CMakeLists.txt): a few million in an optimised
// native build, fewer where each costs tens of times as much (the sanitizers' build, qemu).
#ifndef TOLVARIX_DIFFERENTIAL_PAIRS
#define TOLVARIX_DIFFERENTIAL_PAIRS 150000
#endif
constexpr int kPairs = TOLVARIX_DIFFERENTIAL_PAIRS;

// Counts the differences and reports the first few in full.
class Differences {
 public:
  template <class T>
  void operator()(const char* operation, ExtendedBits a, ExtendedBits b, T soft, T x87) {
    if (soft == x87) return;
    if (++count_ <= kReported) {
      ADD_FAILURE() << operation << " of " << ::testing::PrintToString(a) << " and "
                    << ::testing::PrintToString(b) << ": soft " << ::testing::PrintToString(soft)
                    << ", x87 " << ::testing::PrintToString(x87);
    }
  }
  int Count() const { return count_; }

 private:
  static constexpr int kReported = 20;
  int count_ = 0;
};

TEST(ExtendedDifferential, SoftEqualsX87) {
  InitFloatEnvironment();
  OperandSource source(0x5EED0F7E57ED0001);
  Differences differences;
  for (int pair = 0; pair < kPairs; ++pair) {
    const ExtendedBits a = source.Operand();
    const ExtendedBits b = source.Partner(a);
    CompareOperations(a, b, differences, [&](ExtendedBits result) { source.Keep(result); });
    CompareConversions(a, differences);
    CompareConversions(source.Kept(), differences);
    const std::uint64_t word = source.Next();
    CompareLoads(OperandSource::DoubleBitsNearEdges(word), OperandSource::SingleBitsNearEdges(word),
                 word >> (word & 63), differences);
  }
  EXPECT_EQ(differences.Count(), 0) << "differences in " << kPairs << " pairs";
}

#else

TEST(ExtendedDifferential, SoftEqualsX87) {
  GTEST_SKIP() << "no x87 unit on this processor";
}

#endif

}  // namespace
}  // namespace tolvarix::testing

// SPDX-License-Identifier: MIT
// Helpers shared by the core's tests: bit patterns, and a fixture that starts every test in the
// environment and state a front end starts in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/Commands.h"
#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "core/NumberText.h"
#include "tests/core/StartingUnit.h"

namespace tolvarix::testing {

// WriteFixed's text for `value`, checked to be zero-terminated at the length it returns.
inline std::string Written(double value) {
  char out[kMaxFixedLength + 1];
  std::memset(out, 'X', sizeof out);
  const std::size_t length = WriteFixed(value, out);
  EXPECT_EQ(std::strlen(out), length);
  return std::string(out, length);
}

// The x87 control word without its reserved bit 6, which some processors read back as 1
// whatever was loaded.
inline std::uint16_t X87ControlBits(std::uint16_t word) {
  return static_cast<std::uint16_t>(word & ~0x40u);
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFloatEnvironment();
    StartFromUnit();
  }
};

}  // namespace tolvarix::testing

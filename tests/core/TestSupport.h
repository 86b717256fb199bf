// Helpers shared by the core's tests: bit patterns, and a fixture that starts every test in the
// environment and state a front end starts in.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"

namespace tolvarix::testing {

inline std::uint64_t Bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}
inline std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}
inline double DoubleOf(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}
inline float SingleOf(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFloatEnvironment();
    CurrentUnit = LengthUnit::INCH;
  }
};

}  // namespace tolvarix::testing

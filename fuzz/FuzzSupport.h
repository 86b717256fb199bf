// SPDX-License-Identifier: MIT
// What every fuzz target shares: a check that stops the run with the input kept, and the test
// that the floating-point environment is still the one the core runs in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/FloatEnvironment.h"

namespace fuzz {

// Stops the run: libFuzzer reports the abort with its stack and keeps the input that caused it.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// True when the floating-point environment is the one InitFloatEnvironment() sets: its x87
// control word, an empty x87 register stack (TOP = 0) and the SSE control bits (the six SSE
// status flags may be set by any computation and are not compared).
inline bool EnvironmentIntact() {
  std::uint16_t status = 0;
  std::uint32_t sse = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("stmxcsr %0" : "=m"(sse));
  return tolvarix::CurrentX87ControlWord() == tolvarix::kX87ControlWord &&
         ((status >> 11) & 7) == 0 && (sse & ~std::uint32_t{0x3F}) == tolvarix::kSseControlWord;
}

// What holds for every reading of a text: the same text gives the same `outcome` again, the text
// ends at its first zero byte, and a blank in front (which of the six depends on the size) changes
// nothing.
template <typename Outcome, typename Reader>
void CheckTextReading(std::string_view text, const Outcome& outcome, Reader read) {
  Check(read(text) == outcome, "two outcomes for one text");
  const std::string_view effective = text.substr(0, text.find('\0'));
  if (effective.size() != text.size()) {
    Check(read(effective) == outcome, "the reading looked past the first zero byte");
  }
  std::string withBlank(1, " \t\n\v\f\r"[text.size() % 6]);
  withBlank.append(text);
  Check(read(withBlank) == outcome, "a leading blank changed the outcome");
}

}  // namespace fuzz

// SPDX-License-Identifier: MIT
#include "rtl/FloatEnvironment.h"

namespace tolvarix {
namespace {

FloatEnvironment current{0x037F, 0x1F80};

}  // namespace

void SetFloatEnvironment(const FloatEnvironment& environment) {
  current = environment;
  RestoreFloatEnvironment();
}

void RestoreFloatEnvironment() {
  const std::uint16_t x87 = current.x87ControlWord;
  std::uint32_t sse = current.sseControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87));
  asm volatile("ldmxcsr %0" : : "m"(sse));
}

std::uint16_t CurrentX87ControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

}  // namespace tolvarix

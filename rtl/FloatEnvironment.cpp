// SPDX-License-Identifier: MIT
#include "rtl/FloatEnvironment.h"

#if !(defined(__i386__) || defined(__x86_64__))
#include <cfenv>
#endif

namespace tolvarix {
namespace {

FloatEnvironment current{0x037F, 0x1F80};

}  // namespace

void SetFloatEnvironment(const FloatEnvironment& environment) {
  current = environment;
  RestoreFloatEnvironment();
}

#if defined(__i386__) || defined(__x86_64__)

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

#else

// No x87 and no SSE: the two words are kept, and only what the C library reaches on every
// processor is brought back, rounding to nearest and every flag clear (a processor with a single
// rounding mode, such as WebAssembly, has nothing to bring back). Nothing depends on it: the
// extended arithmetic is done in integers, and every fault is found by an explicit test.
void RestoreFloatEnvironment() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// There is no x87: the word last set stands for it.
std::uint16_t CurrentX87ControlWord() {
  return current.x87ControlWord;
}

#endif

}  // namespace tolvarix

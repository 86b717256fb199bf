/*
 * Loads both floating-point control words and reads the x87 one back.
 */
#include "core/FloatEnvironment.h"

namespace tolvarix {

void InitFloatEnvironment() {
  const std::uint16_t x87 = kX87ControlWord;
  std::uint32_t sse = kSseControlWord;
  // fninit must precede fldcw because it resets the control word.
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87));
  asm volatile("ldmxcsr %0" : : "m"(sse));
}

std::uint16_t CurrentX87ControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

}  // namespace tolvarix

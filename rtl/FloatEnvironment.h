// SPDX-License-Identifier: MIT
// Setting and restoring the floating-point environment: the x87 control word and SSE's control
// and status register. The values are the caller's; this is only the mechanism. On a processor
// without them (aarch64, WebAssembly) the words are only kept, and a restore brings back rounding
// to nearest with every flag clear, which is all the C library reaches there.
//
// Faults are found by explicit tests of operands and results where they are reported, never by
// hardware traps or status flags. A program sets its environment once at start; whoever catches
// an error restores it, so that no flag or mode of a failed command survives into the next one.
#pragma once

#include <cstdint>

namespace tolvarix {

struct FloatEnvironment {
  std::uint16_t x87ControlWord;
  std::uint32_t sseControlWord;
};

// Empties the x87 register stack, clears every flag, loads the two control words and keeps them
// as the environment RestoreFloatEnvironment loads.
void SetFloatEnvironment(const FloatEnvironment& environment);

// Loads the environment last set again: the processor's own defaults (x87 0x037F, SSE 0x1F80)
// until SetFloatEnvironment is called.
void RestoreFloatEnvironment();

// The x87 control word now in force; without an x87, the word last set (0x037F until then).
std::uint16_t CurrentX87ControlWord();

}  // namespace tolvarix

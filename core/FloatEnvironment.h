// The floating-point environment every computation of Tolvarix runs in: the x87 unit with a
// 64-bit significand and rounding to nearest (ties to even), and SSE with rounding to nearest,
// no flush-to-zero and no denormals-are-zero.
//
// Faults are found by explicit tests of operands and results where they are reported, never by
// hardware traps or status flags, so every exception stays masked. Each front end calls
// InitFloatEnvironment() before anything else, and again after every fault, so that no flag or
// mode of a failed command survives into the next one.
#pragma once

#include <cstdint>

namespace tolvarix {

// x87 control word: 64-bit precision, round to nearest, all exceptions masked.
constexpr std::uint16_t kX87ControlWord = 0x037F;
// SSE control and status: round to nearest, all exceptions masked, flags clear.
constexpr std::uint32_t kSseControlWord = 0x1F80;

// Empties the x87 register stack, clears every flag and loads the two control words.
void InitFloatEnvironment();

// The x87 control word now in force (for tests).
std::uint16_t CurrentX87ControlWord();

}  // namespace tolvarix

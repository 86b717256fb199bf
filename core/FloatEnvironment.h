// SPDX-License-Identifier: MIT
// The floating-point environment every computation of Tolvarix runs in: the x87 unit with a
// 64-bit significand and rounding to nearest (ties to even), and SSE with rounding to nearest,
// no flush-to-zero and no denormals-are-zero. The values are the core's; setting and restoring
// them is the runtime's (rtl/FloatEnvironment.h).
//
// Every exception stays masked: faults are found by explicit tests where they are reported. Each
// front end calls InitFloatEnvironment() before anything else; after a fault the environment is
// restored (RestoreFloatEnvironment, or RecoverCaughtError in rtl/SysUtils.h).
#pragma once

#include <cstdint>

#include "rtl/FloatEnvironment.h"

namespace tolvarix {

// x87 control word: 64-bit precision, round to nearest, all exceptions masked.
constexpr std::uint16_t kX87ControlWord = 0x037F;
// SSE control and status: round to nearest, all exceptions masked, flags clear.
constexpr std::uint32_t kSseControlWord = 0x1F80;

// Sets the core's environment and keeps it as the one every restore loads.
inline void InitFloatEnvironment() {
  SetFloatEnvironment({kX87ControlWord, kSseControlWord});
}

}  // namespace tolvarix

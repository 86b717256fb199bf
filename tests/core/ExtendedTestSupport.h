// SPDX-License-Identifier: MIT
// Extended bits printed in a GoogleTest failure as the x87 shows them: 3fff:8000000000000000.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/ExtendedBits.h"

namespace tolvarix {

// Found by GoogleTest through the argument's namespace.
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4)
    *out << kDigits[(bits.signExponent >> shift) & 15];
  *out << ':';
  for (int shift = 60; shift >= 0; shift -= 4)
    *out << kDigits[(bits.significand >> shift) & 15];
}

}  // namespace tolvarix

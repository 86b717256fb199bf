// SPDX-License-Identifier: MIT
// Length units and the conversion between them.
#pragma once

#include <cstdint>

namespace tolvarix {

// The code of a length unit. The codes do not follow the order of the buttons on screen.
enum class LengthUnit : std::uint8_t {
  MM = 0,
  INCH = 1,
  MICRON = 2,
  MIL = 3,
};

// The unit of the number in the text field at start.
inline constexpr LengthUnit kStartingUnit = LengthUnit::INCH;

// The unit of the number in the text field: kStartingUnit at start, changed only by a successful
// conversion to another unit. It is the core's one global; core/Commands.h, the core's chief
// header, brings it to the front ends with the two commands.
extern LengthUnit CurrentUnit;

// Converts a length through inches: the from-stage multiplies by the unit's factor to inches,
// the to-stage by the factor from inches, each product formed in extended and rounded to double.
// Equal units return `value` unchanged. On success, with different units, CurrentUnit becomes
// `to`. A to-stage product beyond the double range raises EOverflow and leaves CurrentUnit as it
// was. Infinities and NaNs pass through without a fault.
double ConvertLength(double value, LengthUnit from, LengthUnit to);

}  // namespace tolvarix

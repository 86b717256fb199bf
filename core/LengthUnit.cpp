// SPDX-License-Identifier: MIT
#include "core/LengthUnit.h"

#include <cmath>

#include "core/Extended.h"
#include "rtl/SysUtils.h"

namespace tolvarix {

LengthUnit CurrentUnit = kStartingUnit;

namespace {

// Factors to inches and from inches, indexed by the unit's code. Inch has neither. The
// from-factors are the doubles nearest to 1/25.4, 1/25400 and 1/1000, used as they are rather
// than recomputed from the to-factors.
struct UnitFactors {
  double from;
  double to;
};
constexpr UnitFactors kFactors[4] = {
    {0.03937007874015748, 25.4},        // MM
    {1.0, 1.0},                         // INCH: no multiplication is done
    {0.00003937007874015748, 25400.0},  // MICRON
    {0.001, 1000.0},                    // MIL
};

// One conversion stage: the product formed in extended, then rounded to double.
double Scale(double value, double factor) {
  return (Extended::FromDouble(value) * Extended::FromDouble(factor)).ToDouble();
}

}  // namespace

double ConvertLength(double value, LengthUnit from, LengthUnit to) {
  if (from == to) return value;
  if (from != LengthUnit::INCH) {
    // A from-factor is below 1: the product is smaller than the value and cannot overflow.
    value = Scale(value, kFactors[static_cast<int>(from)].from);
  }
  if (to != LengthUnit::INCH) {
    const double scaled = Scale(value, kFactors[static_cast<int>(to)].to);
    // An infinite product of a finite length is an overflow of the double it is stored to. The
    // unit is not changed then: the number left in the field keeps the unit it was typed in.
    if (std::isinf(scaled) && std::isfinite(value)) throw EOverflow();
    value = scaled;
  }
  CurrentUnit = to;
  return value;
}

}  // namespace tolvarix

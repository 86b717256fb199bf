// SPDX-License-Identifier: MIT
// The one way the tests, the fuzz targets and the benchmarks choose the unit a command starts
// from. CurrentUnit is the core's one global and outlives every test, input and benchmark: each
// of them starts from a unit it names here, never from the one the last left behind. (The window's
// tests reach a unit through the form's own click instead; they start a new window from here.)
#pragma once

#include "core/Commands.h"

namespace tolvarix::testing {

// Makes `unit` the current unit, as the program's start leaves kStartingUnit and a successful
// conversion leaves its target.
inline void StartFromUnit(LengthUnit unit = kStartingUnit) {
  CurrentUnit = unit;
}

}  // namespace tolvarix::testing

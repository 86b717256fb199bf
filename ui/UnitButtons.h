// SPDX-License-Identifier: MIT
// The window's facts of each unit button, written once: its field in TWinForm (its name in the
// form description), its caption, its full name and the digit that Ctrl clicks it with. The
// window binds its shortcuts from these rows; the build writes each button's Caption and Hint
// ("<full name> (Ctrl+<digit>)") into the form description from them (cmake/UnitButtons.cmake
// reads the rows as they are written, one to a line); the tests, and through
// tolvarix-window-facts the runs on Xvfb and the page's, read them through
// tests/scenarios/WindowDesign.h. A unit's conversion factors are the core's, a different fact.
#pragma once

#include <string_view>

#include "core/LengthUnit.h"

namespace tolvarix {

// The fields lie in the order a row of the table reads, not in the order that packs them best.
struct TUnitButtonFacts {  // NOLINT(clang-analyzer-optin.performance.Padding)
  LengthUnit unit;
  std::string_view field;     // the button's field in TWinForm, and its name in the form
  std::string_view caption;   // UTF-8
  std::string_view fullName;  // what the caption stands for
  char digit;                 // Ctrl with this digit, of the top row or the number pad, clicks it
};

// The unit buttons in their order on the bar, left to right.
// clang-format off
inline constexpr TUnitButtonFacts kUnitButtonFacts[] = {
    {LengthUnit::MICRON, "toMICRON", "µm",   "Micrometres",                  '1'},
    {LengthUnit::MM,     "toMM",     "mm",   "Millimetres",                  '2'},
    {LengthUnit::INCH,   "toINCH",   "inch", "Inches",                       '3'},
    {LengthUnit::MIL,    "toMIL",    "mil",  "Mils, thousandths of an inch", '4'},
};
// clang-format on

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The window's behaviour as one table: the unit current before, the text typed into the field,
// what the user then does, and what the window shows afterwards. The window's Qt Test suite and
// the Windows program's driver under Wine both run every row, each through its own window system,
// as a person would: the unit's button clicked to start from, the text typed, the button clicked,
// Enter pressed. The keyboard suite runs each shortcut row once more by a click and compares; the
// run of the real program on Xvfb runs the rows it names, read through `tolvarix-window-facts`.
#pragma once

#include <string_view>

#include "core/Commands.h"
#include "core/LengthUnit.h"
#include "tests/scenarios/WindowDesign.h"

namespace tolvarix::scenarios {

enum class ActionKind {
  kClick,     // a click on a unit button
  kShortcut,  // Ctrl with the digit of the button (UnitButton::digit)
  kEnter,     // the Enter key in the field
  kNone,      // nothing: the typed text is left as it is
};

struct Action {
  ActionKind kind = ActionKind::kNone;
  LengthUnit button = LengthUnit::INCH;  // the button clicked, for kClick and kShortcut
  bool numberPad = false;                // the digit of the number pad, for kShortcut
};

constexpr Action Click(LengthUnit button) {
  return {ActionKind::kClick, button};
}
constexpr Action Shortcut(LengthUnit button) {
  return {ActionKind::kShortcut, button};
}
constexpr Action NumberPadShortcut(LengthUnit button) {
  return {ActionKind::kShortcut, button, true};
}
inline constexpr Action kEnter{ActionKind::kEnter};
inline constexpr Action kNoAction{ActionKind::kNone};

// The fields lie in the order a row of the table reads, not in the order that packs them best.
struct WindowScenario {  // NOLINT(clang-analyzer-optin.performance.Padding)
  std::string_view name;
  LengthUnit before;       // CurrentUnit, and the button down, before the text is typed
  std::string_view typed;  // typed in place of the field's whole text
  Action action;
  std::string_view field;    // the field's text afterwards: selected after a command that
                             // changed it, unselected and as typed after an error
  std::string_view message;  // the error box's text; empty when no box shows
  LengthUnit down;           // CurrentUnit, and the one button down, afterwards
};

inline constexpr std::string_view kOverflow = "Floating point overflow.";
inline constexpr std::string_view kZeroDivide = "Floating point division by zero.";
inline constexpr std::string_view kInvalidOp = "Invalid floating point operation.";
inline constexpr std::string_view kNotAnOperation =
    "Not an operation: type a number, one of + - * / and a second number, such as 12.5*4.";
// The box shows the command's message with the full stop of the display rule.
static_assert(kNotAnOperation.substr(0, kNotAnOperation.size() - 1) == kNotAnOperationMessage &&
              kNotAnOperation.back() == '.');

using enum LengthUnit;

// clang-format off
inline constexpr WindowScenario kWindowScenarios[] = {
  // name                                   before  typed        action                   field            message          down
  {"1 inch to mm",                          INCH,   "1",         Click(MM),               "25.400000",     "",              MM},
  {"the down button again",                 INCH,   "5",         Click(INCH),             "5.000000",      "",              INCH},
  {"mm, the down button again",             MM,     "25.4",      Click(MM),               "25.400000",     "",              MM},
  {"mm to mm keeps all 18 digits",          MM,     "123456789012345678", Click(MM),      "123456789012345680.000000", "", MM},
  {"25.4 mm to inch",                       MM,     "25.4",      Click(INCH),             "1.000000",      "",              INCH},
  {"5 inch to micrometres",                 INCH,   "5",         Click(MICRON),           "127000.000000", "",              MICRON},
  {"5 inch to mm",                          INCH,   "5",         Click(MM),               "127.000000",    "",              MM},
  {"5 inch to mil",                         INCH,   "5",         Click(MIL),              "5000.000000",   "",              MIL},
  {"1 mil to micrometres",                  MIL,    "1",         Click(MICRON),           "25.400000",     "",              MICRON},
  {"1e400 reads as infinity",               INCH,   "1e400",     Click(MM),               "+INF",          "",              MM},
  {"text after the number",                 INCH,   "2 apples",  Click(MIL),              "2000.000000",   "",              MIL},
  {"to-stage overflow",                     INCH,   "7.08e303",  Click(MICRON),           "7.08e303",      kOverflow,       INCH},
  {"to-stage overflow, inch to mil",        INCH,   "1e308",     Click(MIL),              "1e308",         kOverflow,       INCH},
  {"to-stage overflow, mm to micrometres",  MM,     "1e306",     Click(MICRON),           "1e306",         kOverflow,       MM},
  {"negative to-stage overflow",            MM,     "-1e306",    Click(MICRON),           "-1e306",        kOverflow,       MM},
  {"overflow while reading",                MIL,    "10e4932",   Click(MICRON),           "10e4932",       kOverflow,       MIL},
  {"overflow while reading, inch to mm",    INCH,   "2e4932",    Click(MM),               "2e4932",        kOverflow,       INCH},
  {"Ctrl+2 on 1 inch",                      INCH,   "1",         Shortcut(MM),            "25.400000",     "",              MM},
  {"Ctrl+3 on 25.4 mm",                     MM,     "25.4",      Shortcut(INCH),          "1.000000",      "",              INCH},
  {"number pad Ctrl+3 on 25.4 mm",          MM,     "25.4",      NumberPadShortcut(INCH), "1.000000",      "",              INCH},
  {"Ctrl+1 on 1 inch",                      INCH,   "1",         Shortcut(MICRON),        "25400.000000",  "",              MICRON},
  {"Ctrl+4 on 25400 micrometres",           MICRON, "25400",     Shortcut(MIL),           "1000.000000",   "",              MIL},
  {"Ctrl+1 on 1e308, no digit typed",       INCH,   "1e308",     Shortcut(MICRON),        "1e308",         kOverflow,       INCH},
  {"Ctrl+3 on inch, the button down",       INCH,   "5",         Shortcut(INCH),          "5.000000",      "",              INCH},
  {"number pad Ctrl+2 on 1 inch",           INCH,   "1",         NumberPadShortcut(MM),   "25.400000",     "",              MM},
  {"number pad Ctrl+4 on 25.4 mm",          MM,     "25.4",      NumberPadShortcut(MIL),  "1000.000000",   "",              MIL},
  {"number pad Ctrl+1, overflow reading",   MIL,    "10e4932",   NumberPadShortcut(MICRON), "10e4932",     kOverflow,       MIL},
  {"product",                               INCH,   "12.5*4",    kEnter,                  "50.000000",     "",              INCH},
  {"lone number",                           INCH,   "7",         kEnter,                  "7.000000",      "",              INCH},
  {"NaN operand",                           INCH,   "+NAN+1",    kEnter,                  "+NAN",          "",              INCH},
  {"infinity over zero",                    INCH,   "1e39/0",    kEnter,                  "+INF",          "",              INCH},
  {"division by zero",                      INCH,   "1/0",       kEnter,                  "1/0",           kZeroDivide,     INCH},
  {"division by zero, mm kept",             MM,     "1/0",       kEnter,                  "1/0",           kZeroDivide,     MM},
  {"by negative zero",                      INCH,   "1/-0",      kEnter,                  "1/-0",          kZeroDivide,     INCH},
  {"zero over zero",                        INCH,   "0/0",       kEnter,                  "0/0",           kInvalidOp,      INCH},
  {"infinity minus infinity",               INCH,   "1e39-1e39", kEnter,                  "1e39-1e39",     kInvalidOp,      INCH},
  {"single overflow",                       INCH,   "1e30*1e30", kEnter,                  "1e30*1e30",     kOverflow,       INCH},
  {"not an operation",                      INCH,   "abc",       kEnter,                  "abc",           kNotAnOperation, INCH},
  {"a point alone is no number",            INCH,   ".",         kEnter,                  ".",             kNotAnOperation, INCH},
  {"a zero with decimals",                  MM,     "-0.000",    kEnter,                  "-0.000000",     "",              MM},
  {"blank: the silent abort",               INCH,   "   ",       kEnter,                  "   ",           "",              INCH},
  {"other characters are edited in",        INCH,   "1+2",       kNoAction,               "1+2",           "",              INCH},
};
// clang-format on

// Deliberately never defined, nor constant: a name that no row has ends Scenario's evaluation
// here, and the compiler names this function.
const WindowScenario& NoRowHasThisName();

// The row named `name`, found while the test is compiled: a name that no row has is no constant,
// and the test that asks for it does not compile.
consteval const WindowScenario& Scenario(std::string_view name) {
  for (const WindowScenario& row : kWindowScenarios) {
    if (row.name == name) return row;
  }
  return NoRowHasThisName();
}

}  // namespace tolvarix::scenarios

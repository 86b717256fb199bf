// SPDX-License-Identifier: MIT
// The window's design as every test of it knows it, written once: the caption, the sizes of the
// 96-DPI design, and each unit button's place; its name in the form, caption, full name and
// shortcut are the window's own table (ui/UnitButtons.h), and its tooltip and the name a screen
// reader says follow from them. The Qt Test suites and the Wine driver include this header; the
// runs on Xvfb, the screen reader's view and the page's runs read the same facts from
// `tolvarix-window-facts` (WindowFacts.cpp).
#pragma once

#include <iterator>
#include <string>
#include <string_view>

#include "core/LengthUnit.h"
#include "ui/UnitButtons.h"

namespace tolvarix::scenarios {

// A rectangle of the 96-DPI design, in pixels: for the field and the bar within the window's
// client area, for a button within the bar.
struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The caption of the window and of every error box.
inline constexpr std::string_view kCaption = "Tolvarix";
// The client area: a fixed size, never re-laid out.
inline constexpr int kClientWidth = 225;
inline constexpr int kClientHeight = 58;
inline constexpr DesignRect kFieldRect{0, 0, 225, 28};
inline constexpr DesignRect kBarRect{0, 28, 225, 30};
// The field and the buttons write in a bold font this many pixels high.
inline constexpr int kFontPixels = 16;
// The field: its text at start (selected, so that typing replaces it) and its accessible name. It
// shows no tooltip.
inline constexpr std::string_view kFieldStartText = "0";
inline constexpr std::string_view kFieldName = "Length or operation";
// The unit the program starts in, the core's; its button is down at start.
inline constexpr LengthUnit kStartUnit = kStartingUnit;

// The fields lie in the order a row of the table reads, not in the order that packs them best.
struct UnitButton {  // NOLINT(clang-analyzer-optin.performance.Padding)
  LengthUnit unit;
  std::string_view name;      // the control's name in the form
  std::string_view caption;   // UTF-8
  std::string_view fullName;  // what the tooltip says before its shortcut
  int digit;                  // Ctrl with this digit, of the top row or the number pad, clicks it
  DesignRect rect;            // within the bar
};

// A button of the window's table, at its place on the bar: one row of 56 x 28 buttons, 2 pixels
// below the bar's top edge.
constexpr UnitButton Designed(int place) {
  const TUnitButtonFacts& facts = kUnitButtonFacts[place];
  return {facts.unit,     facts.field,       facts.caption,
          facts.fullName, facts.digit - '0', {56 * place, 2, 56, 28}};
}

// The unit buttons in their order on the bar, left to right.
inline constexpr UnitButton kUnitButtons[] = {Designed(0), Designed(1), Designed(2), Designed(3)};
inline constexpr int kUnitButtonCount = static_cast<int>(std::size(kUnitButtons));
static_assert(std::size(kUnitButtons) == std::size(kUnitButtonFacts));
static_assert(kUnitButtons[0].caption == "\u00B5m", "the micro sign, U+00B5, and m");

// The place of a unit's button on the bar, from 0 at the left.
constexpr int ButtonIndex(LengthUnit unit) {
  for (int i = 0; i < kUnitButtonCount; ++i) {
    if (kUnitButtons[i].unit == unit) return i;
  }
  return -1;
}

constexpr const UnitButton& ButtonOf(LengthUnit unit) {
  return kUnitButtons[ButtonIndex(unit)];
}

// The name of a unit's button in the form, zero-terminated.
constexpr const char* ButtonName(LengthUnit unit) {
  return ButtonOf(unit).name.data();
}

// The tooltip of a button: its full name and the key that clicks it, "Inches (Ctrl+3)".
inline std::string Tooltip(const UnitButton& button) {
  return std::string(button.fullName) + " (Ctrl+" + std::to_string(button.digit) + ")";
}

// The name a screen reader says and voice control finds a button by: its caption, then its full
// name, "inch, Inches".
inline std::string AccessibleName(const UnitButton& button) {
  return std::string(button.caption) + ", " + std::string(button.fullName);
}

}  // namespace tolvarix::scenarios

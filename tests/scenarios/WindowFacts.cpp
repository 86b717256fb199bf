// SPDX-License-Identifier: MIT
// tolvarix-window-facts: the window's design facts and its scenarios, for the tests that are no
// C++ (the runs on Xvfb, the screen reader's view), from the one table of each.
//
//   tolvarix-window-facts --shell            the design as bash variable assignments
//   tolvarix-window-facts --scenario NAME    one scenario row as bash variable assignments
//                                            (row_before, row_typed, ...); exit 1 without one
//   tolvarix-window-facts --json             the design and every scenario as one JSON object
//
// Units are given by their button's place on the bar, 0 at the left; texts are UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/scenarios/WindowDesign.h"
#include "tests/scenarios/WindowScenarios.h"

namespace {

using namespace tolvarix::scenarios;

// A text as one bash word, in single quotes.
std::string ShellWord(std::string_view text) {
  std::string word = "'";
  for (const char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

// A text as a JSON string; the tables hold no control characters but the line break.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* ActionName(ActionKind kind) {
  switch (kind) {
    case ActionKind::kClick:
      return "click";
    case ActionKind::kShortcut:
      return "shortcut";
    case ActionKind::kEnter:
      return "enter";
    case ActionKind::kNone:
      break;
  }
  return "none";
}

// One bash array of a field of every button, such as button_name=('toMICRON' 'toMM' ...).
template <typename Field>
void PrintShellArray(const char* name, Field field) {
  std::printf("%s=(", name);
  for (const UnitButton& button : kUnitButtons)
    std::printf(" %s", ShellWord(field(button)).c_str());
  std::printf(" )\n");
}

void PrintShellDesign() {
  std::printf("caption=%s\n", ShellWord(kCaption).c_str());
  std::printf("client_width=%d\nclient_height=%d\n", kClientWidth, kClientHeight);
  std::printf("bar_top=%d\n", kBarRect.top);
  std::printf("font_pixels=%d\n", kFontPixels);
  std::printf("field_start_text=%s\n", ShellWord(kFieldStartText).c_str());
  std::printf("field_name=%s\n", ShellWord(kFieldName).c_str());
  std::printf("start_button=%d\n", ButtonIndex(kStartUnit));
  PrintShellArray("button_name", [](const UnitButton& b) { return std::string(b.name); });
  PrintShellArray("button_caption", [](const UnitButton& b) { return std::string(b.caption); });
  PrintShellArray("button_full_name", [](const UnitButton& b) { return std::string(b.fullName); });
  PrintShellArray("button_tooltip", Tooltip);
  PrintShellArray("button_accessible_name", AccessibleName);
  PrintShellArray("button_digit", [](const UnitButton& b) { return std::to_string(b.digit); });
  PrintShellArray("button_left", [](const UnitButton& b) { return std::to_string(b.rect.left); });
  PrintShellArray("button_top", [](const UnitButton& b) { return std::to_string(b.rect.top); });
  PrintShellArray("button_width", [](const UnitButton& b) { return std::to_string(b.rect.width); });
  PrintShellArray("button_height",
                  [](const UnitButton& b) { return std::to_string(b.rect.height); });
}

bool PrintShellScenario(std::string_view name) {
  for (const WindowScenario& row : kWindowScenarios) {
    if (row.name != name) continue;
    std::printf("row_name=%s\n", ShellWord(row.name).c_str());
    std::printf("row_before=%d\n", ButtonIndex(row.before));
    std::printf("row_typed=%s\n", ShellWord(row.typed).c_str());
    std::printf("row_action=%s\n", ActionName(row.action.kind));
    std::printf("row_button=%d\n", ButtonIndex(row.action.button));
    std::printf("row_number_pad=%d\n", row.action.numberPad ? 1 : 0);
    std::printf("row_field=%s\n", ShellWord(row.field).c_str());
    std::printf("row_message=%s\n", ShellWord(row.message).c_str());
    std::printf("row_down=%d\n", ButtonIndex(row.down));
    return true;
  }
  std::fprintf(stderr, "tolvarix-window-facts: no scenario named '%.*s'\n",
               static_cast<int>(name.size()), name.data());
  return false;
}

void PrintJson() {
  std::printf("{\n  \"caption\": %s,\n", JsonString(kCaption).c_str());
  std::printf("  \"client_width\": %d,\n  \"client_height\": %d,\n", kClientWidth, kClientHeight);
  std::printf("  \"field_start_text\": %s,\n", JsonString(kFieldStartText).c_str());
  std::printf("  \"field_name\": %s,\n", JsonString(kFieldName).c_str());
  std::printf("  \"start_button\": %d,\n", ButtonIndex(kStartUnit));
  std::printf("  \"buttons\": [\n");
  for (int i = 0; i < kUnitButtonCount; ++i) {
    const UnitButton& b = kUnitButtons[i];
    std::printf(
        "    {\"name\": %s, \"caption\": %s, \"full_name\": %s, \"tooltip\": %s, "
        "\"accessible_name\": %s, \"digit\": %d}%s\n",
        JsonString(b.name).c_str(), JsonString(b.caption).c_str(), JsonString(b.fullName).c_str(),
        JsonString(Tooltip(b)).c_str(), JsonString(AccessibleName(b)).c_str(), b.digit,
        i + 1 < kUnitButtonCount ? "," : "");
  }
  std::printf("  ],\n  \"scenarios\": [\n");
  const std::size_t count = std::size(kWindowScenarios);
  for (std::size_t i = 0; i < count; ++i) {
    const WindowScenario& row = kWindowScenarios[i];
    std::printf(
        "    {\"name\": %s, \"before\": %d, \"typed\": %s, \"action\": \"%s\", \"button\": %d, "
        "\"number_pad\": %s, \"field\": %s, \"message\": %s, \"down\": %d}%s\n",
        JsonString(row.name).c_str(), ButtonIndex(row.before), JsonString(row.typed).c_str(),
        ActionName(row.action.kind), ButtonIndex(row.action.button),
        row.action.numberPad ? "true" : "false", JsonString(row.field).c_str(),
        JsonString(row.message).c_str(), ButtonIndex(row.down), i + 1 < count ? "," : "");
  }
  std::printf("  ]\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--shell" && argc == 2) {
    PrintShellDesign();
    return 0;
  }
  if (mode == "--scenario" && argc == 3) return PrintShellScenario(argv[2]) ? 0 : 1;
  if (mode == "--json" && argc == 2) {
    PrintJson();
    return 0;
  }
  std::fprintf(stderr, "usage: tolvarix-window-facts --shell | --scenario NAME | --json\n");
  return 2;
}

// SPDX-License-Identifier: MIT
// The text of a form description, read into a tree of objects. The text is UTF-8, one item a line:
//
//   object WinForm: TWinForm         an object: its name and its class
//     Caption = 'Tolvarix'           a property: a name, dotted for a part (Font.Height), and a
//     ClientWidth = 225              value: an integer, a string in single quotes ('' is one
//     Font.Style = [fsBold]          quote), an identifier, True or False, or a set of
//     OnKeyPress = CalcEditKeyPress  identifiers; an event property names a method of the form
//     object CalcEdit: TEdit         objects nest: the inner one lies on the outer one
//     end
//   end
//
// Blank lines and lines that begin with // are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"

namespace tolvarix {

struct TFormObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<TProperty> properties;
  std::vector<TFormObject> children;
};

// Reads the one top-level object of `text`; raises EReadError naming `source` and the line of
// the first fault.
TFormObject ParseFormText(std::string_view text, std::string_view source);

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The reading of a form description: its text, parsed into a tree of objects; the values of its
// properties, which each component reads with the helpers below; the error of a description that
// cannot be read; and the building of a form from it (the binder, in FormReader.cpp, with the
// table of the component classes a description may make). The text is UTF-8, one item a line:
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

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace tolvarix {

class TObject;
class TComponent;
class TForm;

// An error in a form description: its text, an unknown class or property, a value of the wrong
// kind, or a name that the form class does not publish. It carries where it happened (the
// resource, once known, and the line) and why; its message is made of them in one place:
// "Error reading TWINFORM, line 20: toMM cannot take the focus".
class EReadError : public Exception {
 public:
  EReadError(std::string source, int line, std::string reason);

  // The resource the description came from; empty until the reading of the form adds it.
  const std::string& Source() const { return source_; }
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string source_;
  int line_;
  std::string reason_;
};

// One value of a form description: 12, -16, 'text', an identifier such as fsStayOnTop or
// CalcEdit, True or False, or a set such as [fsBold].
struct TPropertyValue {
  enum class Kind : std::uint8_t { kInteger, kString, kIdentifier, kSet };
  Kind kind = Kind::kInteger;
  std::int64_t integer = 0;
  std::string text;                // the string or the identifier
  std::vector<std::string> items;  // the identifiers of a set
};

// One "Name = value" line of a form description.
struct TProperty {
  std::string name;  // may be dotted: Font.Height, HorzScrollBar.Visible
  TPropertyValue value;
  int line = 0;
};

// The events a description binds to the methods of its form.
using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

// What a component needs while it reads its properties: the form whose methods its events bind to.
class TReader {
 public:
  virtual ~TReader() = default;
  virtual TNotifyEvent FindNotifyEvent(const TProperty& property) const = 0;
  virtual TKeyPressEvent FindKeyPressEvent(const TProperty& property) const = 0;
  // The component of this name owned by the form, once every component is read.
  virtual void FixupReference(const TProperty& property,
                              std::function<void(TComponent*)> assign) const = 0;
};

// The reading helpers a component uses for its property values; each raises EReadError for a
// value of another kind. ReadString gives the text in the window system's encoding.
int ReadInteger(const TProperty& property);
bool ReadBoolean(const TProperty& property);
std::string ReadString(const TProperty& property);
std::string ReadIdentifier(const TProperty& property,
                           std::initializer_list<std::string_view> allowed);
std::vector<std::string> ReadSet(const TProperty& property,
                                 std::initializer_list<std::string_view> allowed);
[[noreturn]] void ThrowUnknownProperty(const TProperty& property);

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

// Builds `form` from the description `text` of its class, the resource `source`: makes its
// components, sets their properties, binds their events to the form's methods and its fields to
// its components, then runs every Loaded. Raises EReadError naming `source`.
void ReadFormDescription(TForm& form, std::string_view text, std::string_view source);

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The reading of a form description, the same on every system: the property values, the parser
// of the text, and the binder that builds a form from the parsed tree.
#include "platform/FormReader.h"

#include <algorithm>
#include <charconv>

#include "platform/Backend.h"
#include "platform/Forms.h"

namespace tolvarix {

// ---- Property values

namespace {

// The source is left empty because a property knows only its line; FormBinder::Read catches the
// error and fills it in.
[[noreturn]] void ThrowBadValue(const TProperty& property, std::string_view expected) {
  throw EReadError({}, property.line, property.name + " takes " + std::string(expected));
}

std::string ReadErrorMessage(const std::string& source, int line, const std::string& reason) {
  return "Error reading " + (source.empty() ? std::string() : source + ", ") + "line " +
         std::to_string(line) + ": " + reason;
}

}  // namespace

// The base class is initialised before the members, so the message is built from source and reason
// before they are moved from.
EReadError::EReadError(std::string source, int line, std::string reason)
    : Exception(ReadErrorMessage(source, line, reason)),
      source_(std::move(source)),
      line_(line),
      reason_(std::move(reason)) {}

[[noreturn]] void ThrowUnknownProperty(const TProperty& property) {
  throw EReadError({}, property.line, "property " + property.name + " does not exist");
}

// Accepts -1000000 to 1000000, both included, so the cast to int loses nothing. A number outside
// the range gets the same message as a value of another kind.
int ReadInteger(const TProperty& property) {
  const auto& value = property.value;
  if (value.kind != TPropertyValue::Kind::kInteger || value.integer < -1000000 ||
      value.integer > 1000000) {
    ThrowBadValue(property, "an integer");
  }
  return static_cast<int>(value.integer);
}

// Only the exact spellings False and True pass; "true" is refused.
bool ReadBoolean(const TProperty& property) {
  return ReadIdentifier(property, {"False", "True"}) == "True";
}

std::string ReadString(const TProperty& property) {
  if (property.value.kind != TPropertyValue::Kind::kString) ThrowBadValue(property, "a string");
  return FromFormText(property.value.text);
}

std::string ReadIdentifier(const TProperty& property,
                           std::initializer_list<std::string_view> allowed) {
  const auto& value = property.value;
  if (value.kind != TPropertyValue::Kind::kIdentifier ||
      std::find(allowed.begin(), allowed.end(), value.text) == allowed.end()) {
    // The message lists every permitted word, as in "Down takes one of False, True".
    std::string list;
    for (const auto item : allowed)
      list += (list.empty() ? "" : ", ") + std::string(item);
    ThrowBadValue(property, "one of " + list);
  }
  return value.text;
}

std::vector<std::string> ReadSet(const TProperty& property,
                                 std::initializer_list<std::string_view> allowed) {
  const auto& value = property.value;
  // A value of another kind is refused even though its items are empty, while [] passes whatever
  // is allowed. Order and repeated members are kept as written.
  bool valid = value.kind == TPropertyValue::Kind::kSet;
  for (const auto& item : value.items) {
    valid = valid && std::find(allowed.begin(), allowed.end(), item) != allowed.end();
  }
  if (!valid) ThrowBadValue(property, "a set");
  return value.items;
}

// ---- The text

namespace {

// Plain ASCII ranges, so the result does not depend on the locale, and a byte outside ASCII is
// never part of a name.
bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierChar(char c) {
  return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Reads one line at a time and the tokens in it.
class Parser {
 public:
  // Keeps views, not copies: the text and the source name must outlive the parser.
  Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

  // The text must hold exactly one outermost object; blank lines and comment lines may surround
  // it, but a second object is an error.
  TFormObject ReadDocument() {
    if (!NextLine()) Fail("no object");
    TFormObject root = ReadObject();
    if (NextLine()) Fail("text after the end of the object");
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw EReadError(std::string(source_), line_, std::string(what));
  }

  // Moves to the next line that holds an item; false at the end of the text.
  bool NextLine() {
    while (next_ < text_.size()) {
      // Without a further newline find returns npos, which min turns into the end of the text.
      // next_ may then be one past the size, which the loop condition allows for.
      const std::size_t end = std::min(text_.find('\n', next_), text_.size());
      current_ = text_.substr(next_, end - next_);
      next_ = end + 1;
      // Skipped lines are counted too, so an error names the line as an editor shows it.
      ++line_;
      if (!current_.empty() && current_.back() == '\r') current_.remove_suffix(1);
      pos_ = 0;
      SkipSpaces();
      // A comment is recognised only at the start of a line. After a property's value, "//" is
      // left for ExpectEnd, which refuses it.
      if (pos_ < current_.size() && current_.substr(pos_, 2) != "//") return true;
    }
    // line_ stays on the last line, so a missing 'end' is reported there.
    current_ = {};
    pos_ = 0;
    return false;
  }

  void SkipSpaces() {
    while (pos_ < current_.size() && (current_[pos_] == ' ' || current_[pos_] == '\t'))
      ++pos_;
  }

  bool AtEnd() const { return pos_ >= current_.size(); }

  void ExpectEnd() {
    SkipSpaces();
    if (!AtEnd()) Fail("unexpected text '" + std::string(current_.substr(pos_)) + "'");
  }

  void Expect(char c) {
    SkipSpaces();
    if (AtEnd() || current_[pos_] != c) Fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  std::string Identifier(bool dotted) {
    SkipSpaces();
    const std::size_t start = pos_;
    if (AtEnd() || !IsIdentifierStart(current_[pos_])) Fail("a name expected");
    // A dot is taken only when a name can start after it: "Font.Name" is one word, while "Font."
    // stops before the dot and then fails where '=' is expected.
    while (!AtEnd() && (IsIdentifierChar(current_[pos_]) ||
                        (dotted && current_[pos_] == '.' && pos_ + 1 < current_.size() &&
                         IsIdentifierStart(current_[pos_ + 1])))) {
      ++pos_;
    }
    return std::string(current_.substr(start, pos_ - start));
  }

  // At the start of a line that begins with "object".
  TFormObject ReadObject() {
    TFormObject object;
    object.line = line_;
    if (Identifier(false) != "object") Fail("'object' expected");
    object.name = Identifier(false);
    Expect(':');
    object.className = Identifier(false);
    ExpectEnd();
    for (;;) {
      if (!NextLine()) Fail("'end' missing for object " + object.name);
      // The position is kept because the first word decides what the line is; a nested ReadObject
      // reads the word "object" itself, so pos_ has to go back.
      const std::size_t start = pos_;
      const std::string word = Identifier(true);
      // "end" and "object" are reserved here and cannot be property names. A nested object
      // consumes its own "end", so this one closes the current object.
      if (word == "end") {
        ExpectEnd();
        return object;
      }
      if (word == "object") {
        pos_ = start;
        object.children.push_back(ReadObject());
        continue;
      }
      TProperty property;
      property.name = word;
      property.line = line_;
      Expect('=');
      property.value = Value();
      ExpectEnd();
      // Properties and children go into separate lists, so their order relative to each other is
      // lost; the binder applies an object's properties before it makes the children.
      object.properties.push_back(std::move(property));
    }
  }

  TPropertyValue Value() {
    SkipSpaces();
    if (AtEnd()) Fail("a value expected");
    TPropertyValue value;
    // The first character settles the kind: a quote, a bracket, a minus sign or digit, and
    // otherwise a name.
    const char c = current_[pos_];
    if (c == '\'') {
      value.kind = TPropertyValue::Kind::kString;
      value.text = String();
    } else if (c == '[') {
      value.kind = TPropertyValue::Kind::kSet;
      ++pos_;
      SkipSpaces();
      // The empty set needs its own check because the loop below demands a name first. For the
      // same reason a comma straight before the bracket is an error.
      if (!AtEnd() && current_[pos_] == ']') {
        ++pos_;
        return value;
      }
      for (;;) {
        value.items.push_back(Identifier(false));
        SkipSpaces();
        if (!AtEnd() && current_[pos_] == ',') {
          ++pos_;
          continue;
        }
        Expect(']');
        return value;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = TPropertyValue::Kind::kInteger;
      const char* first = current_.data() + pos_;
      const char* last = current_.data() + current_.size();
      // A number too large for the field, or a lone minus sign, sets error. "12a" is refused by
      // the character after the digits, and "12.5" reads as 12, leaving ".5" for ExpectEnd to
      // refuse.
      const auto [end, error] = std::from_chars(first, last, value.integer);
      if (error != std::errc() || (end < last && IsIdentifierChar(*end))) Fail("not an integer");
      pos_ += static_cast<std::size_t>(end - first);
    } else {
      value.kind = TPropertyValue::Kind::kIdentifier;
      value.text = Identifier(false);
    }
    return value;
  }

  // A doubled quote stands for one: 'It''s' yields It's. A string must close on its own line,
  // since only the current line is searched.
  std::string String() {
    std::string text;
    ++pos_;  // the opening quote
    for (;;) {
      if (AtEnd()) Fail("unterminated string");
      const char c = current_[pos_++];
      if (c != '\'') {
        text.push_back(c);
      } else if (!AtEnd() && current_[pos_] == '\'') {
        text.push_back('\'');
        ++pos_;
      } else {
        return text;
      }
    }
  }

  std::string_view text_;
  std::string_view source_;
  std::string_view current_;
  std::size_t next_ = 0;
  std::size_t pos_ = 0;
  int line_ = 0;
};

}  // namespace

TFormObject ParseFormText(std::string_view text, std::string_view source) {
  return Parser(text, source).ReadDocument();
}

// ---- The form built from its description

namespace {

// The classes of the controls a description may make: every control the program's forms hold.
template <class Control>
TComponent* Make(TComponent* owner) {
  // The new object is not leaked although a bare pointer is returned: the TComponent constructor
  // enters it in its owner's list.
  return new Control(owner);
}

// ReadChild casts what this table makes to TControl without a check, so each class entered here
// must derive from TControl.
constexpr struct {
  std::string_view className;
  TComponent* (*make)(TComponent* owner);
} kComponentClasses[] = {
    {"TEdit", Make<TEdit>},
    {"TToolBar", Make<TToolBar>},
    {"TToolButton", Make<TToolButton>},
};

// A new component of the class `className` owned by `owner`; null for a class not in the table.
TComponent* MakeComponent(std::string_view className, TComponent* owner) {
  for (const auto& componentClass : kComponentClasses) {
    if (componentClass.className == className) return componentClass.make(owner);
  }
  return nullptr;
}

// Serves as the reader handed to every SetProperty: a component asks it to turn a handler's name
// into a call on the form, or to note a reference to another component for later.
class FormBinder final : public TReader {
 public:
  FormBinder(TForm& form, std::string source) : form_(form), source_(std::move(source)) {}

  // Builds the form from `root`. The components name the line of an error only; the binder adds
  // the source, wherever in the reading the error comes from.
  void Read(const TFormObject& root) {
    try {
      Bind(root);
    } catch (const EReadError& error) {
      // An error that already names its source passes unchanged; the others are raised again with
      // the same line and reason.
      if (!error.Source().empty()) throw;
      throw EReadError(source_, error.Line(), error.Reason());
    }
  }

  // The stages depend on each other: the form's own properties, the children, the references, the
  // form's fields, and last Loaded. An error ends the reading where it stands; components already
  // made stay with the form, which destroys them.
  void Bind(const TFormObject& root) {
    if (root.className != form_.FormClass().className) {
      Fail(root.line, "the object is a " + root.className + ", not a " +
                          std::string(form_.FormClass().className));
    }
    form_.SetName(root.name);
    SetProperties(form_, root);
    form_.OwnPropertiesRead();
    for (const auto& child : root.children)
      ReadChild(form_, child);
    // References wait until every child exists, because one may name a component described further
    // down.
    for (const auto& [property, assign] : fixups_) {
      TComponent* component = form_.FindComponent(property.value.text);
      if (!component) Fail(property.line, "no component named " + property.value.text);
      assign(component);
    }
    for (const auto& field : form_.FormClass().fields) {
      TComponent* component = form_.FindComponent(field.Name);
      // Fails both when the component is absent and when assign does not accept it for the field.
      if (!component || !field.assign(&form_, component)) {
        Fail(root.line, "the form needs a component " + std::string(field.Name) + " of its class");
      }
    }
    // Runs in order of creation, so a tool bar comes before its buttons, and the form follows
    // last. Loaded must not create or destroy components of the form, as that would change the
    // list being walked.
    for (auto* component : form_.Components())
      component->Loaded();
    form_.Loaded();
  }

  TNotifyEvent FindNotifyEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.notify) Fail(property.line, property.value.text + " is not a click handler");
    // Captures the form and the function, not the binder, which is gone once the reading ends. The
    // handler is usable as long as the form lives.
    return [form = &form_, call = method.notify](TObject* sender) { call(form, sender); };
  }

  TKeyPressEvent FindKeyPressEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.keyPress) Fail(property.line, property.value.text + " is not a key handler");
    return [form = &form_, call = method.keyPress](TObject* sender, char& key) {
      call(form, sender, key);
    };
  }

  void FixupReference(const TProperty& property,
                      std::function<void(TComponent*)> assign) const override {
    // The kind of value is checked at once, the name only in Bind. The property is copied so that
    // its line is still known then.
    if (property.value.kind != TPropertyValue::Kind::kIdentifier) {
      Fail(property.line, property.name + " takes the name of a component");
    }
    fixups_.emplace_back(property, std::move(assign));
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EReadError(source_, line, what);
  }

  const TPublishedMethod& FindMethod(const TProperty& property) const {
    // A value that is not an identifier skips the search and ends in the same error as an unknown
    // name.
    if (property.value.kind == TPropertyValue::Kind::kIdentifier) {
      for (const auto& method : form_.FormClass().methods) {
        if (method.Name == property.value.text) return method;
      }
    }
    Fail(property.line, "no method for " + property.name);
  }

  void SetProperties(TComponent& component, const TFormObject& object) {
    for (const auto& property : object.properties)
      component.SetProperty(property, *this);
  }

  void ReadChild(TControl& parent, const TFormObject& object) {
    // Only a windowed control can be a parent, so an object nested in a TToolButton is refused at
    // the nested object's line.
    auto* parentWindow = dynamic_cast<TWinControl*>(&parent);
    if (!parentWindow) Fail(object.line, parent.Name() + " cannot hold controls");
    // Names must be unique in the whole form, not just under one parent, because FindComponent
    // searches all the form's components and would return the first.
    if (form_.FindComponent(object.name)) Fail(object.line, "a second " + object.name);
    // The form owns each control however deeply it is nested; parentWindow is only where it is
    // placed.
    TComponent* component = MakeComponent(object.className, &form_);
    if (!component) Fail(object.line, "unknown class " + object.className);
    auto* control = static_cast<TControl*>(component);
    control->SetName(object.name);
    // The parent comes before the properties: its font has to be copied before a Font line changes
    // one field of it, and the bounds need the form's resolution.
    control->SetParent(parentWindow);
    SetProperties(*control, object);
    for (const auto& child : object.children)
      ReadChild(*control, child);
  }

  TForm& form_;
  std::string source_;
  // Mutable because FixupReference is const: components receive the reader as a const reference
  // while their properties are set.
  mutable std::vector<std::pair<TProperty, std::function<void(TComponent*)>>> fixups_;
};

}  // namespace

void ReadFormDescription(TForm& form, std::string_view text, std::string_view source) {
  // The text is parsed completely before Read touches the form, so a syntax error leaves the form
  // as it was.
  FormBinder(form, std::string(source)).Read(ParseFormText(text, source));
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
#include "platform/FormReader.h"

#include <charconv>

namespace tolvarix {
namespace {

bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierChar(char c) {
  return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Reads one line at a time and the tokens in it.
class Parser {
 public:
  Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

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
      const std::size_t end = std::min(text_.find('\n', next_), text_.size());
      current_ = text_.substr(next_, end - next_);
      next_ = end + 1;
      ++line_;
      if (!current_.empty() && current_.back() == '\r') current_.remove_suffix(1);
      pos_ = 0;
      SkipSpaces();
      if (pos_ < current_.size() && current_.substr(pos_, 2) != "//") return true;
    }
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
      const std::size_t start = pos_;
      const std::string word = Identifier(true);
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
      object.properties.push_back(std::move(property));
    }
  }

  TPropertyValue Value() {
    SkipSpaces();
    if (AtEnd()) Fail("a value expected");
    TPropertyValue value;
    const char c = current_[pos_];
    if (c == '\'') {
      value.kind = TPropertyValue::Kind::kString;
      value.text = String();
    } else if (c == '[') {
      value.kind = TPropertyValue::Kind::kSet;
      ++pos_;
      SkipSpaces();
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
      const auto [end, error] = std::from_chars(first, last, value.integer);
      if (error != std::errc() || (end < last && IsIdentifierChar(*end))) Fail("not an integer");
      pos_ += static_cast<std::size_t>(end - first);
    } else {
      value.kind = TPropertyValue::Kind::kIdentifier;
      value.text = Identifier(false);
    }
    return value;
  }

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

}  // namespace tolvarix

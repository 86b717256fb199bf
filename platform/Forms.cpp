// The parts of the components, the form and the application object that are the same on every
// system: ownership, the reading of form descriptions and property values, and the routing of
// errors to the error box.
#include "platform/Forms.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/FloatEnvironment.h"
#include "platform/FormReader.h"

namespace tolvarix {

TApplication* Application = nullptr;
void (*InitProc)() = nullptr;

// ---- Property values

namespace {

[[noreturn]] void ThrowBadValue(const TProperty& property, std::string_view expected) {
  throw EReadError("Error reading line " + std::to_string(property.line) + ": " + property.name +
                   " takes " + std::string(expected));
}

}  // namespace

[[noreturn]] void ThrowUnknownProperty(const TProperty& property) {
  throw EReadError("Error reading line " + std::to_string(property.line) + ": property " +
                   property.name + " does not exist");
}

int ReadInteger(const TProperty& property) {
  const auto& value = property.value;
  if (value.kind != TPropertyValue::Kind::Integer || value.integer < -1000000 ||
      value.integer > 1000000) {
    ThrowBadValue(property, "an integer");
  }
  return static_cast<int>(value.integer);
}

bool ReadBoolean(const TProperty& property) {
  return ReadIdentifier(property, {"False", "True"}) == "True";
}

std::string ReadString(const TProperty& property) {
  if (property.value.kind != TPropertyValue::Kind::String) ThrowBadValue(property, "a string");
  return FromFormText(property.value.text);
}

std::string ReadIdentifier(const TProperty& property,
                           std::initializer_list<std::string_view> allowed) {
  const auto& value = property.value;
  if (value.kind != TPropertyValue::Kind::Identifier ||
      std::find(allowed.begin(), allowed.end(), value.text) == allowed.end()) {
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
  bool valid = value.kind == TPropertyValue::Kind::Set;
  for (const auto& item : value.items) {
    valid = valid && std::find(allowed.begin(), allowed.end(), item) != allowed.end();
  }
  if (!valid) ThrowBadValue(property, "a set");
  return value.items;
}

// ---- Components

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty())
    delete components_.back();  // each erases itself
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (auto* component : components_) {
    if (component->Name() == name) return component;
  }
  return nullptr;
}

void TComponent::SetProperty(const TProperty& property, const TReader&) {
  ThrowUnknownProperty(property);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  ApplyFont();
}

void TControl::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Left") {
    SetBounds(ReadInteger(property), top_, width_, height_);
  } else if (name == "Top") {
    SetBounds(left_, ReadInteger(property), width_, height_);
  } else if (name == "Width") {
    SetBounds(left_, top_, ReadInteger(property), height_);
  } else if (name == "Height") {
    SetBounds(left_, top_, width_, ReadInteger(property));
  } else if (name == "ParentFont") {
    parentFont_ = ReadBoolean(property);
    if (parentFont_ && parent_) {
      font_ = parent_->Font();
      ApplyFont();
    }
  } else if (name == "Hint") {
    hint_ = ReadString(property);
  } else if (name == "ShowHint") {
    showHint_ = ReadBoolean(property);
    parentShowHint_ = false;
  } else if (name == "ParentShowHint") {
    parentShowHint_ = ReadBoolean(property);
  } else if (name.starts_with("Font.")) {
    TFont font = font_;
    if (name == "Font.Name") {
      font.Name = ReadString(property);
    } else if (name == "Font.Height") {
      font.Height = ReadInteger(property);
    } else if (name == "Font.Style") {
      const auto style = ReadSet(property, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
      const auto has = [&](std::string_view s) {
        return std::find(style.begin(), style.end(), s) != style.end();
      };
      font.Bold = has("fsBold");
      font.Italic = has("fsItalic");
      font.Underline = has("fsUnderline");
      font.StrikeOut = has("fsStrikeOut");
    } else if (name == "Font.Color") {
      ReadIdentifier(property, {"clWindowText", "clBtnText"});  // the theme's text colour
    } else if (name == "Font.Charset") {
      ReadIdentifier(property, {"DEFAULT_CHARSET", "ANSI_CHARSET"});
    } else {
      ThrowUnknownProperty(property);
    }
    SetFont(font);
  } else {
    TComponent::SetProperty(property, reader);
  }
}

bool TControl::ShowHint() const {
  return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

std::string TControl::AccessibleName() const {
  // "Name (Ctrl+1)": the parenthesised key at the end is the shortcut, spoken apart from the name.
  const std::size_t open = hint_.rfind(" (");
  if (open != std::string::npos && hint_.ends_with(')')) {
    const std::string_view key = std::string_view(hint_).substr(open + 2);
    for (const std::string_view modifier : {"Ctrl+", "Shift+", "Alt+"}) {
      if (key.starts_with(modifier)) return hint_.substr(0, open);
    }
  }
  return hint_;
}

void TControl::Loaded() {
  ApplyHint();
}

void TControl::SetName(std::string name) {
  TComponent::SetName(std::move(name));
  ApplyName();
}

void TWinControl::SetProperty(const TProperty& property, const TReader& reader) {
  if (property.name == "TabOrder") {
    tabOrder_ = ReadInteger(property);
  } else {
    TControl::SetProperty(property, reader);
  }
}

void HandleCaughtError(TObject* sender) noexcept {
  InitFloatEnvironment();
  try {
    try {
      throw;
    } catch (const Exception& error) {
      if (Application) Application->HandleException(sender, error);
    } catch (const std::exception& error) {
      if (Application) Application->ShowUnknownError(error.what());
    } catch (...) {
      if (Application) Application->ShowUnknownError("Unknown error");
    }
  } catch (...) {
    // The error report itself failed (no memory for the box): nothing is left to tell it with.
  }
}

void TEdit::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Text") {
    SetText(ReadString(property));
  } else if (name == "AutoSelect") {
    SetAutoSelect(ReadBoolean(property));
  } else if (name == "MaxLength") {
    SetMaxLength(ReadInteger(property));
  } else if (name == "OnKeyPress") {
    OnKeyPress = reader.FindKeyPressEvent(property);
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

void TToolBar::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "ButtonWidth") {
    buttonWidth_ = ReadInteger(property);
  } else if (name == "ButtonHeight") {
    buttonHeight_ = ReadInteger(property);
  } else if (name == "Flat") {
    flat_ = ReadBoolean(property);
  } else if (name == "Align") {
    ReadIdentifier(property, {"alNone"});
  } else if (name == "EdgeBorders") {
    if (!ReadSet(property, {}).empty()) ThrowUnknownProperty(property);
  } else if (name == "ShowCaptions") {
    if (!ReadBoolean(property)) ThrowUnknownProperty(property);  // buttons show their captions
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

std::vector<TToolButton*> TToolBar::Buttons() const {
  std::vector<TToolButton*> buttons;
  if (Owner()) {
    for (auto* component : Owner()->Components()) {
      auto* button = dynamic_cast<TToolButton*>(component);
      if (button && button->Parent() == this) buttons.push_back(button);
    }
  }
  std::stable_sort(buttons.begin(), buttons.end(), [](const TToolButton* a, const TToolButton* b) {
    return a->Left() < b->Left();
  });
  return buttons;
}

void TToolBar::Loaded() {
  TWinControl::Loaded();
  ArrangeButtons();
}

void TToolButton::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Caption") {
    SetCaption(ReadString(property));
  } else if (name == "Down") {
    SetDown(ReadBoolean(property));
  } else if (name == "Style") {
    style_ = ReadIdentifier(property, {"tbsButton", "tbsCheck"}) == "tbsCheck" ? TStyle::Check
                                                                               : TStyle::Button;
  } else if (name == "Grouped") {
    grouped_ = ReadBoolean(property);
  } else if (name == "AllowAllUp") {
    allowAllUp_ = ReadBoolean(property);
  } else if (name == "Wrap") {
    wrap_ = ReadBoolean(property);
  } else if (name == "OnClick") {
    OnClick = reader.FindNotifyEvent(property);
  } else {
    TControl::SetProperty(property, reader);
  }
}

void TToolButton::Click() {
  if (style_ == TStyle::Check) SetDown(!Down() || (grouped_ && !allowAllUp_));
  if (OnClick) OnClick(this);
}

// ---- The form and its description

namespace {

TComponent* MakeComponent(std::string_view className, TComponent* owner) {
  if (className == "TEdit") return new TEdit(owner);
  if (className == "TToolBar") return new TToolBar(owner);
  if (className == "TToolButton") return new TToolButton(owner);
  return nullptr;
}

class FormReader final : public TReader {
 public:
  FormReader(TForm& form, std::string source) : form_(form), source_(std::move(source)) {}

  void Read(const TFormObject& root) {
    if (root.className != form_.FormClass().ClassName) {
      Fail(root.line, "the object is a " + root.className + ", not a " +
                          std::string(form_.FormClass().ClassName));
    }
    form_.SetName(root.name);
    SetProperties(form_, root);
    for (const auto& child : root.children)
      ReadChild(form_, child);
    for (const auto& [property, assign] : fixups_) {
      TComponent* component = form_.FindComponent(property.value.text);
      if (!component) Fail(property.line, "no component named " + property.value.text);
      assign(component);
    }
    for (const auto& field : form_.FormClass().Fields) {
      TComponent* component = form_.FindComponent(field.Name);
      if (!component || !field.Assign(&form_, component)) {
        Fail(root.line, "the form needs a component " + std::string(field.Name) + " of its class");
      }
    }
    for (auto* component : form_.Components())
      component->Loaded();
    form_.Loaded();
  }

  TNotifyEvent FindNotifyEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.Notify) Fail(property.line, property.value.text + " is not a click handler");
    return [form = &form_, call = method.Notify](TObject* sender) { call(form, sender); };
  }

  TKeyPressEvent FindKeyPressEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.KeyPress) Fail(property.line, property.value.text + " is not a key handler");
    return [form = &form_, call = method.KeyPress](TObject* sender, char& key) {
      call(form, sender, key);
    };
  }

  void FixupReference(const TProperty& property,
                      std::function<void(TComponent*)> assign) const override {
    if (property.value.kind != TPropertyValue::Kind::Identifier) {
      Fail(property.line, property.name + " takes the name of a component");
    }
    fixups_.emplace_back(property, std::move(assign));
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EReadError("Error reading " + source_ + ", line " + std::to_string(line) + ": " + what);
  }

  const TPublishedMethod& FindMethod(const TProperty& property) const {
    if (property.value.kind == TPropertyValue::Kind::Identifier) {
      for (const auto& method : form_.FormClass().Methods) {
        if (method.Name == property.value.text) return method;
      }
    }
    Fail(property.line, "no method for " + property.name);
  }

  void SetProperties(TComponent& component, const TFormObject& object) {
    for (const auto& property : object.properties) {
      try {
        component.SetProperty(property, *this);
      } catch (const EReadError& error) {
        // The components name the line only; the reader adds the source.
        std::string message(error.Message());
        if (message.starts_with("Error reading line")) {
          message.insert(std::string_view("Error reading ").size(), source_ + ", ");
          throw EReadError(message);
        }
        throw;
      }
    }
  }

  void ReadChild(TControl& parent, const TFormObject& object) {
    auto* parentWindow = dynamic_cast<TWinControl*>(&parent);
    if (!parentWindow) Fail(object.line, parent.Name() + " cannot hold controls");
    if (form_.FindComponent(object.name)) Fail(object.line, "a second " + object.name);
    TComponent* component = MakeComponent(object.className, &form_);
    if (!component) Fail(object.line, "unknown class " + object.className);
    auto* control = static_cast<TControl*>(component);
    control->SetName(object.name);
    control->SetParent(parentWindow);
    SetProperties(*control, object);
    for (const auto& child : object.children)
      ReadChild(*control, child);
  }

  TForm& form_;
  std::string source_;
  mutable std::vector<std::pair<TProperty, std::function<void(TComponent*)>>> fixups_;
};

std::string ResourceName(std::string_view className) {
  std::string name(className);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

void TForm::ReadForm() {
  ReadForm(LoadResourceText(ResourceName(formClass_.ClassName)));
}

void TForm::ReadForm(std::string_view text) {
  const std::string source = ResourceName(formClass_.ClassName);
  FormReader(*this, source).Read(ParseFormText(text, source));
}

void TForm::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Caption") {
    SetCaption(ReadString(property));
  } else if (name == "ClientWidth") {
    clientWidth_ = ReadInteger(property);
  } else if (name == "ClientHeight") {
    clientHeight_ = ReadInteger(property);
  } else if (name == "BorderStyle") {
    const auto style = ReadIdentifier(property, {"bsSizeable", "bsSingle", "bsToolWindow"});
    borderStyle_ = style == "bsToolWindow" ? TBorderStyle::ToolWindow
                   : style == "bsSingle"   ? TBorderStyle::Single
                                           : TBorderStyle::Sizeable;
  } else if (name == "FormStyle") {
    formStyle_ = ReadIdentifier(property, {"fsNormal", "fsStayOnTop"}) == "fsStayOnTop"
                     ? TFormStyle::StayOnTop
                     : TFormStyle::Normal;
  } else if (name == "Position") {
    position_ = ReadIdentifier(property, {"poDesigned", "poScreenCenter"}) == "poScreenCenter"
                    ? TPosition::ScreenCenter
                    : TPosition::Designed;
  } else if (name == "Scaled" || name == "HorzScrollBar.Visible" ||
             name == "VertScrollBar.Visible") {
    // Sizes are pixels, never scaled, and a form never scrolls: only false is understood.
    if (ReadBoolean(property)) ThrowUnknownProperty(property);
  } else if (name == "ActiveControl") {
    reader.FixupReference(property, [this, property](TComponent* component) {
      activeControl_ = dynamic_cast<TWinControl*>(component);
      if (!activeControl_) {
        throw EReadError("Error reading line " + std::to_string(property.line) + ": " +
                         component->Name() + " cannot take the focus");
      }
    });
  } else if (name == "Icon") {
    icon_ = ReadString(property);
    FindIconResource(icon_);
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

void TForm::AddShortCut(TShortCut key, std::function<void()> action) {
  shortCuts_.emplace_back(key, std::move(action));
  ApplyShortCut(key);
}

bool TForm::IsShortCut(TShortCut key) {
  for (const auto& [shortCut, action] : shortCuts_) {
    if (shortCut == key) {
      MainWndProc(action);
      return true;
    }
  }
  return false;
}

TForm::~TForm() {
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

// ---- The application object

void TApplication::Initialize() {
  if (InitProc) InitProc();
}

void TApplication::HandleException(TObject* sender, const Exception& error) {
  CancelMode();
  if (dynamic_cast<const EAbort*>(&error)) return;
  if (OnException) {
    OnException(sender, error);
  } else {
    ShowException(error);
  }
}

void TApplication::ShowException(const Exception& error) {
  const std::string text = DisplayText(error.Message());
  const std::string caption = Title;
  const TDisabledWindows disabled;
  MessageBoxA(Handle, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::ShowUnknownError(std::string_view what) {
  ShowException(Exception(std::string(what)));
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The components and controls, the same on every system: ownership, the properties each control
// reads, and what the controls do with their settings. What touches the window system goes
// through platform/Backend.h.
#include "platform/Controls.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Forms.h"  // a control's resolution is its form's

namespace tolvarix {

// ---- Components

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

// Owned components are destroyed first, while components_ still exists; then the component takes
// itself off its owner's list, which must still be alive.
TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  // Each deletion shortens components_ through the child's destructor, so the loop reads back()
  // afresh every time; an iterator kept across the delete would be invalid.
  while (!components_.empty())
    delete components_.back();  // each erases itself
}

// Looks only at the components owned directly, not at this one or at deeper levels, and compares
// names exactly, case included. If two bear the same name, the one created first is returned; null
// means none.
TComponent* TComponent::FindComponent(std::string_view name) const {
  for (auto* component : components_) {
    if (component->Name() == name) return component;
  }
  return nullptr;
}

// The end of the chain: every override passes on a name it does not know, so a name that arrives
// here belongs to no class along the way.
void TComponent::SetProperty(const TProperty& property, const TReader&) {
  ThrowUnknownProperty(property);
}

// ---- Controls

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The order matters: the window is detached, then the owned components go while it still exists,
// then its record is freed. Leaving the children to ~TComponent would be too late, as that runs
// after this body; it then finds an empty list.
TControl::~TControl() {
  if (native_) DetachNative(*native_);
  DestroyComponents();
  FreeNative(native_);
}

// The parent keeps no list of its children; the link is held here alone, and TToolBar::Buttons
// finds its buttons through their owner instead.
void TControl::SetParent(TWinControl* parent) {
  parent_ = parent;
  if (native_) SetNativeParent(*native_, parent ? parent->Native() : nullptr);
  FollowParentFont();
}

// Writes font_ directly because SetFont would clear parentFont_. The font is copied at this moment
// and a later SetFont on the parent does not reach its children, so a parent's font has to be set
// before its children are attached.
void TControl::FollowParentFont() {
  if (!parentFont_ || !parent_) return;
  font_ = parent_->Font();
  ShowFont();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ShowBounds();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  ShowFont();
}

// Walks up to the topmost control, which is the control itself when it has no parent. The walk is
// repeated on each call, so a control moved to another form gets that form's resolution the next
// time it is shown.
int TControl::Dpi() const {
  const TControl* top = this;
  while (top->Parent())
    top = top->Parent();
  const auto* form = dynamic_cast<const TForm*>(top);
  return form ? form->PixelsPerInch() : kDesignDpi;
}

void TControl::ApplyDpi() {
  ShowBounds();
  ShowFont();
}

void TControl::ShowBounds() {
  if (native_)
    SetNativeBounds(*native_, Scaled(left_), Scaled(top_), Scaled(width_), Scaled(height_));
}

void TControl::ShowFont() {
  if (!native_) return;
  // Only the copy is scaled; font_ stays at the design size. A Height of -11 at 144 pixels per
  // inch becomes (-1584 - 48) / 96 = -17, and the sign, which tells character height from cell
  // height, survives.
  TFont scaled = font_;
  scaled.Height = Scaled(font_.Height);
  SetNativeFont(*native_, scaled);
}

void TControl::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  // Each of the four bounds arrives on a line of its own, so each call passes the other three as
  // they stand.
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
    FollowParentFont();
  } else if (name == "Hint") {
    hint_ = ReadString(property);
  } else if (name == "ShowHint") {
    // An explicit ShowHint stops the control following its parent. A ParentShowHint = True read
    // after it turns the following on again, so the later line wins.
    showHint_ = ReadBoolean(property);
    parentShowHint_ = false;
  } else if (name == "ParentShowHint") {
    parentShowHint_ = ReadBoolean(property);
  } else if (name.starts_with("Font.")) {
    // Starts from the current font, usually the parent's copy, and changes one field. SetFont then
    // clears parentFont_, so a single Font line is enough to stop the control following its
    // parent's font.
    TFont font = font_;
    if (name == "Font.Name") {
      font.Name = ReadString(property);
    } else if (name == "Font.Height") {
      font.Height = ReadInteger(property);
    } else if (name == "Font.Style") {
      const auto style = ReadSet(property, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
      // ReadSet has already refused other names. A style missing from the set is switched off:
      // [fsBold] gives Bold true and the other three false.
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

// Asks upwards until a control has its own setting or has no parent; the topmost one answers with
// its own showHint_.
bool TControl::ShowHint() const {
  return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

std::string TControl::AccessibleName() const {
  // "Name (Ctrl+1)": the parenthesised key at the end is the shortcut, spoken apart from the name.
  const std::size_t open = hint_.rfind(" (");
  // With "Millimetres (Ctrl+2)" open is 11 and key is "Ctrl+2)", so the first 11 characters are
  // returned. "Length (mm)" stays whole, because "mm)" starts with no modifier.
  if (open != std::string::npos && hint_.ends_with(')')) {
    const std::string_view key = std::string_view(hint_).substr(open + 2);
    for (const std::string_view modifier : {"Ctrl+", "Shift+", "Alt+"}) {
      if (key.starts_with(modifier)) return hint_.substr(0, open);
    }
  }
  return hint_;
}

void TControl::Loaded() {
  ShowHintAndName();
}

// The tooltip is emptied when hints are off, but the accessible name is passed regardless.
// AccessibleName is virtual, so a tool button's caption is included.
void TControl::ShowHintAndName() {
  if (native_) SetNativeHint(*native_, ShowHint() ? hint_ : std::string(), AccessibleName());
}

void TControl::SetName(std::string name) {
  TComponent::SetName(std::move(name));
  // The window bears the control's name where the window system keeps one, for tests and tools.
  if (native_) SetNativeName(*native_, Name());
}

void TWinControl::SetProperty(const TProperty& property, const TReader& reader) {
  if (property.name == "TabOrder") {
    ReadInteger(property);
  } else {
    TControl::SetProperty(property, reader);
  }
}

// ---- The edit field

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  native_ = CreateEditNative(*this);
  SetMaxLength(0);
}

// The text is held by the native field alone; there is no copy here that could fall out of step
// with what the user types.
std::string TEdit::Text() const {
  return EditText(*native_);
}

void TEdit::SetText(std::string_view text) {
  SetEditText(*native_, text);
}

void TEdit::SelectAll() {
  SelectEditText(*native_);
}

void TEdit::SetMaxLength(int maxLength) {
  // A negative limit counts as 0.
  SetEditMaxLength(*native_, std::max(maxLength, 0));
}

void TEdit::DoEnter(bool byClick, bool withActivation) {
  // entered_ stays true until DoExit, so an activation that returns to a field never left selects
  // nothing, while the first activation does select. A click counts as entering too, though it
  // leaves the selection alone.
  if (autoSelect_ && !byClick && !(entered_ && withActivation)) SelectAll();
  entered_ = true;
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

// ---- The tool bar and its buttons

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  native_ = CreateToolBarNative(*this);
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
    // ReadSet is given no permitted member, so [] is the one value it lets through.
    if (!ReadSet(property, {}).empty()) ThrowUnknownProperty(property);
  } else if (name == "ShowCaptions") {
    if (!ReadBoolean(property)) ThrowUnknownProperty(property);  // buttons show their captions
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

// Built anew on each call from the owner's components, so a changed Left or parent takes effect at
// once. A bar without an owner has no buttons.
std::vector<TToolButton*> TToolBar::Buttons() const {
  std::vector<TToolButton*> buttons;
  if (Owner()) {
    for (auto* component : Owner()->Components()) {
      auto* button = dynamic_cast<TToolButton*>(component);
      if (button && button->Parent() == this) buttons.push_back(button);
    }
  }
  // Stable, so buttons with the same Left keep the order in which they were created.
  std::stable_sort(buttons.begin(), buttons.end(), [](const TToolButton* a, const TToolButton* b) {
    return a->Left() < b->Left();
  });
  return buttons;
}

namespace {

// Adjacent grouped check buttons form one group. The group number of each of `buttons`, in their
// order: 1, 2, ... for the groups, 0 for a button in none.
std::vector<int> GroupNumbers(const std::vector<TToolButton*>& buttons) {
  // For plain, check, check, plain, check, with the checks grouped, the result is 0, 1, 1, 0, 2:
  // any other button between two runs ends the first, and the next starts a new number.
  std::vector<int> numbers;
  int group = 0;
  bool inGroup = false;
  for (const TToolButton* button : buttons) {
    if (button->Style() == TToolButton::TStyle::kCheck && button->Grouped()) {
      if (!inGroup) ++group;
      inGroup = true;
    } else {
      inGroup = false;
    }
    numbers.push_back(inGroup ? group : 0);
  }
  return numbers;
}

}  // namespace

std::vector<TToolButton*> TToolBar::GroupOf(const TToolButton* button) const {
  const std::vector<TToolButton*> buttons = Buttons();
  const std::vector<int> numbers = GroupNumbers(buttons);
  const auto found = std::find(buttons.begin(), buttons.end(), button);
  // A button that is not on this bar gets the same empty result as one in no group.
  if (found == buttons.end()) return {};
  const int group = numbers[static_cast<std::size_t>(found - buttons.begin())];
  if (group == 0) return {};
  std::vector<TToolButton*> members;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (numbers[i] == group) members.push_back(buttons[i]);
  }
  return members;
}

// Places the buttons in one row 2 pixels below the top edge, each ButtonWidth x ButtonHeight, in
// the order of their Left, a Wrap button ending its row; adjacent grouped check buttons form one
// group, in which one button is down at most, and exactly one unless the group allows all up.
void TToolBar::Loaded() {
  TWinControl::Loaded();
  ArrangeToolBar(*native_, Layout(), Scaled(buttonWidth_), Scaled(buttonHeight_), flat_);
  for (TToolButton* button : Buttons()) {
    // Layout has just passed down_ to the window, so that state is recorded as shown. From here on
    // the group rules apply and captions go straight to the window; before, both were merely
    // stored.
    button->arranged_ = true;
    button->shownDown_ = button->down_;
  }
}

void TToolBar::ShowDownStates() {
  std::vector<TButtonDown> changed;
  for (TToolButton* button : Buttons()) {
    // Plain buttons are skipped even if down_ is set on them, and so are buttons not yet arranged.
    if (!button->arranged_ || button->style_ != TToolButton::TStyle::kCheck ||
        button->down_ == button->shownDown_) {
      continue;
    }
    changed.push_back({button->native_, button->down_});
    button->shownDown_ = button->down_;
  }
  if (!changed.empty()) ShowButtonsDown(*native_, changed);
}

void TToolBar::ApplyDpi() {
  TWinControl::ApplyDpi();
  // After the font, which may size the buttons to their captions.
  SizeToolBarButtons(*native_, Layout(), Scaled(buttonWidth_), Scaled(buttonHeight_));
}

std::vector<TButtonLayout> TToolBar::Layout() const {
  // Positions add up in design pixels and are scaled last, so rounding does not accumulate. At 120
  // pixels per inch a width of 23 gives lefts of 0, 29, 58 and 86, where adding the rounded 29
  // would reach 87.
  std::vector<TButtonLayout> layout;
  int left = 0;
  int top = 2;
  for (const TToolButton* button : Buttons()) {
    layout.push_back({button->Native(), button->Caption(), Scaled(left), Scaled(top),
                      button->Style() == TToolButton::TStyle::kCheck, button->down_,
                      button->Wrap()});
    left += buttonWidth_;
    // The Wrap button itself still stands on the current row; the next one starts at left 0, one
    // button height lower.
    if (button->Wrap()) {
      left = 0;
      top += buttonHeight_;
    }
  }
  return layout;
}

TToolButton::TToolButton(TComponent* owner) : TControl(owner) {
  native_ = CreateToolButtonNative(*this);
}

void TToolButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Until the bar is arranged the caption is only stored, and Layout hands it over later.
  // Afterwards the accessible name must be refreshed as well, since it begins with the caption.
  if (!arranged_) return;
  SetButtonCaption(*native_, caption_);
  ShowHintAndName();
}

std::string TToolButton::AccessibleName() const {
  const std::string fullName = TControl::AccessibleName();
  // With either part empty the sum is just the other, without a stray comma.
  if (caption_.empty() || fullName.empty()) return caption_ + fullName;
  return caption_ + ", " + fullName;
}

TToolBar* TToolButton::Bar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::PutDown(bool down) {
  TToolBar* bar = Bar();
  // While the description is read, Style and Grouped may still follow and the neighbours may not
  // exist yet, so the value is stored without applying the group rules.
  if (!arranged_ || style_ != TStyle::kCheck || !bar) {
    down_ = down;
    return;
  }
  if (!down) {
    if (!grouped_ || allowAllUp_) down_ = false;
    return;
  }
  down_ = true;
  // GroupOf is empty for an ungrouped check button, which therefore changes nobody else.
  for (TToolButton* other : bar->GroupOf(this)) {
    if (other != this) other->down_ = false;
  }
}

void TToolButton::SetDown(bool down) {
  PutDown(down);
  if (TToolBar* bar = Bar(); bar && arranged_) bar->ShowDownStates();
}

void TToolButton::Click() {
  if (OnClick) OnClick(this);
}

void TToolButton::Press() {
  TToolBar* bar = arranged_ && style_ == TStyle::kCheck ? Bar() : nullptr;
  if (!bar) {
    Click();
    return;
  }
  // The whole bar is saved, not just the group, because OnClick may change other buttons too. The
  // pointers are used after the handler, so it must not destroy a button of this bar.
  std::vector<std::pair<TToolButton*, bool>> before;
  for (TToolButton* button : bar->Buttons())
    before.emplace_back(button, button->down_);
  // In a group that needs one button down the argument is always true, so pressing the down button
  // leaves it down; any other check button toggles. This comes before Click so that OnClick sees
  // the new state.
  PutDown(!down_ || (grouped_ && !allowAllUp_));
  try {
    Click();
  } catch (...) {
    // Restores the fields directly, since PutDown would apply the group rules again. If the
    // handler had already shown a change through SetDown, ShowDownStates finds the difference and
    // puts the window back.
    for (const auto& [button, down] : before)
      button->down_ = down;
    bar->ShowDownStates();
    throw;
  }
  bar->ShowDownStates();
}

void TToolButton::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Caption") {
    SetCaption(ReadString(property));
  } else if (name == "Down") {
    SetDown(ReadBoolean(property));
  } else if (name == "Style") {
    style_ = ReadIdentifier(property, {"tbsButton", "tbsCheck"}) == "tbsCheck" ? TStyle::kCheck
                                                                               : TStyle::kButton;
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

}  // namespace tolvarix

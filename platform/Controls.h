// SPDX-License-Identifier: MIT
// The component model: the ownership tree of components, controls with a position and a font,
// the message wrapper, and the controls of the window (the edit field, the tool bar and its
// buttons). The interface is plain C++, and every member is defined in the shared sources
// (Controls.cpp); what touches the window system goes through the backend's operations
// (platform/Backend.h). Each control reads its own properties from a form description
// (FormReader.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FormReader.h"
#include "rtl/SysUtils.h"

namespace tolvarix {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A component owns the components created with it as their owner and destroys them, the last
// created first, when it is destroyed.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(std::string_view name) const;

  // Sets one property read from a form description; raises EReadError for a property this class
  // does not have.
  virtual void SetProperty(const TProperty& property, const TReader& reader);
  // Runs once the whole description is read and every reference is resolved.
  virtual void Loaded() {}

 protected:
  // Destroys the owned components, the last created first. Controls call it before they free
  // their window, so that a child never outlives the window it lies in.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
  std::string name_;
};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the character height in pixels; positive: the cell height
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

// The form description's sizes are pixels at 96 pixels per inch.
constexpr int kDesignDpi = 96;

// A size of the design (a position, a width or height, a font height) on a screen of `dpi` pixels
// per inch: value * dpi / 96, rounded to the nearest pixel, halves away from zero, as Win32's
// MulDiv(value, dpi, 96) gives it. At 96 every size stays as it is.
constexpr int ScaleToDpi(int value, int dpi) {
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / kDesignDpi);
}

struct TNativeControl;  // the backend's window record of a control
struct TButtonLayout;   // where a button of a tool bar goes
class TWinControl;

// A window of the system's that belongs to no control, the hidden application window: the
// backend's own record, which the shared classes know only by this reference.
struct TSystemWindow;
using TWindowRef = TSystemWindow*;

// Called inside the handler of an error that MainWndProc caught: recovers from it
// (RecoverCaughtError) and passes it to Application->HandleException with `sender`, or, outside
// the Exception family, to Application->ShowUnknownError. It does not read CaughtError::silent:
// whether an error is shown is HandleException's to decide. Defined with the application's error
// routing (Forms.cpp).
void HandleCaughtError(TObject* sender) noexcept;

// The message wrapper: runs `handle` and catches every error it raises, which goes to
// HandleCaughtError. Nothing escapes, so no error ever reaches the window system's event
// machinery: every window procedure and every other callback of a backend runs its work inside
// it, a control's as TWinControl::MainWndProc, any other (the application window's, a hook's)
// with its sender or null.
template <class Handler>
void MainWndProc(TObject* sender, Handler&& handle) noexcept {
  try {
    handle();
  } catch (...) {
    HandleCaughtError(sender);
  }
}

// A control: a component with a parent, a position and a font.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Places the window in the parent's; a control whose font is its parent's takes the parent's.
  void SetParent(TWinControl* parent);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  void SetName(std::string name) override;
  void SetProperty(const TProperty& property, const TReader& reader) override;

  // The bounds and font above are the design's, at 96 pixels per inch, whatever the screen. The
  // window shows them at Dpi(), the resolution of the control's form (96 on no form), each size
  // scaled from the design by ScaleToDpi, never from a size scaled before.
  int Dpi() const;
  int Scaled(int designPixels) const { return ScaleToDpi(designPixels, Dpi()); }
  // Shows the design again at the form's current resolution.
  virtual void ApplyDpi();

  // The hint: the tooltip the control shows when ShowHint is on, and the source of its name for
  // assistive technology. ShowHint follows the parent's unless it is set (ParentShowHint).
  const std::string& Hint() const { return hint_; }
  bool ShowHint() const;
  // The name screen readers speak: the hint without a trailing shortcut in parentheses, so that
  // "Length or operation" names the field as it stands and "Millimetres (Ctrl+2)" is spoken
  // "Millimetres".
  virtual std::string AccessibleName() const;
  // Gives the window its tooltip and its accessible name once the description is read.
  void Loaded() override;

  // The backend's record of the control's window.
  TNativeControl* Native() const { return native_; }

 protected:
  // Hands the tooltip and the accessible name to the window.
  void ShowHintAndName();
  // Made by each control's constructor, freed by ~TControl.
  TNativeControl* native_ = nullptr;

 private:
  // The window shows the bounds and the font, scaled to Dpi().
  void ShowBounds();
  void ShowFont();
  // Takes the parent's font when ParentFont is set and there is a parent.
  void FollowParentFont();
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TFont font_;
  bool parentFont_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
};

// A control with a window of its own, which handles messages. Every message the window system
// delivers to it is handled inside MainWndProc.
class TWinControl : public TControl {
 public:
  using TControl::TControl;

  // Handles one message: runs `handle` and catches every error it raises. The floating-point
  // environment is set again and the error goes to Application->HandleException; nothing
  // escapes, so no error ever reaches the window system's event machinery.
  template <class Handler>
  void MainWndProc(Handler&& handle) noexcept {
    tolvarix::MainWndProc(this, handle);
  }

  // TabOrder is read and checked; the window has one tab stop, so no order is kept.
  void SetProperty(const TProperty& property, const TReader& reader) override;
};

// The single-line edit field.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  // The whole text (any length), its replacement, and the selection of all of it.
  std::string Text() const;
  void SetText(std::string_view text);
  void SelectAll();
  // When set, the whole text is selected whenever the field is entered, except by a click into it.
  void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
  // 0 is no limit.
  void SetMaxLength(int maxLength);

  // The backend's report that the field got the keyboard focus: `byClick` when a mouse click
  // gave it, `withActivation` when it may be coming back with its window's activation (after an
  // error box, say), which does not enter a field that was not left, so a text the user was
  // editing keeps its caret.
  void DoEnter(bool byClick, bool withActivation);
  // The backend's report that the focus went to another control of the field's window.
  void DoExit() { entered_ = false; }

  // Runs for each typed character, before the field handles it; a handler that sets the
  // character to 0 keeps it from the field.
  TKeyPressEvent OnKeyPress;
  // The backend's report of a typed character, as one byte, before the field handles it: runs
  // OnKeyPress, which may change `key`, or set it to 0 to keep it from the field.
  void KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  }

  void SetProperty(const TProperty& property, const TReader& reader) override;

 private:
  bool autoSelect_ = true;
  bool entered_ = false;
};

class TToolButton;

// A row of buttons.
class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);

  void SetProperty(const TProperty& property, const TReader& reader) override;
  // Places the buttons in one row 2 pixels below the top edge, each ButtonWidth x ButtonHeight,
  // in the order of their Left, and forms the groups of adjacent grouped check buttons.
  void Loaded() override;

  std::vector<TToolButton*> Buttons() const;
  // The buttons of the group `button` belongs to: the adjacent grouped check buttons around it,
  // itself included; empty for a button in no group.
  std::vector<TToolButton*> GroupOf(const TToolButton* button) const;
  void ApplyDpi() override;
  // Hands the bar's window the down state of every button whose state changed since the window
  // last showed it, in one call; each button once, or not at all.
  void ShowDownStates();

 private:
  // Where each button goes, scaled to Dpi().
  std::vector<TButtonLayout> Layout() const;
  int buttonWidth_ = 23, buttonHeight_ = 22;
  bool flat_ = false;
};

// A button of a tool bar. It never takes the keyboard focus; its click is handled by the bar.
// Whether a check button is down is the button's own state, here: the bar's window shows it and
// never changes it.
class TToolButton : public TControl {
 public:
  enum class TStyle : std::uint8_t { kButton, kCheck };

  explicit TToolButton(TComponent* owner);

  std::string Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The caption first, then the full name the hint gives, "mm, Millimetres": the name begins
  // with what the button shows, so that voice control finds the button by its caption, and a
  // screen reader still says what it means.
  std::string AccessibleName() const override;
  bool Down() const { return down_; }
  // Puts the button down or up; a button put down puts the others of its group up. The one down
  // button of a group that allows no button up stays down. The bar's window shows the change.
  void SetDown(bool down);
  TStyle Style() const { return style_; }
  bool Grouped() const { return grouped_; }
  bool AllowAllUp() const { return allowAllUp_; }
  bool Wrap() const { return wrap_; }

  // Runs after a click has changed the down state of the button and of its group.
  TNotifyEvent OnClick;
  // Runs OnClick.
  void Click();
  // The one report of a click a backend makes, whether the mouse, the keyboard or a screen reader
  // clicked: the down state of the button and its group changes as a click changes it, OnClick
  // runs, and then the bar's window shows the new state, each button once. When OnClick raises
  // an error, every button of the bar is as it was before the click, and the window shows no
  // change: a conversion that failed left its unit as it was, whose button is down again. The
  // error goes on to the caller's MainWndProc.
  void Press();

  void SetProperty(const TProperty& property, const TReader& reader) override;

 private:
  friend class TToolBar;  // the bar shows its buttons' state
  // The state a click or SetDown gives the button and its group, not yet shown.
  void PutDown(bool down);
  TToolBar* Bar() const;
  bool arranged_ = false;
  bool down_ = false;
  bool shownDown_ = false;  // the state the bar's window last showed
  std::string caption_;
  TStyle style_ = TStyle::kButton;
  bool grouped_ = false, allowAllUp_ = false, wrap_ = false;
};

}  // namespace tolvarix

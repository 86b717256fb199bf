// The components Tolvarix builds its window from: the ownership tree of components, controls with
// a position and a font, and the controls of the window (the edit field, the tool bar and its
// buttons). The interface is plain C++; a backend (platform/qt/, platform/win32/) defines the
// functions that touch the window system, declared here with the note "backend".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"

namespace tolvarix {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An error in a form description: its text, an unknown class or property, a value of the wrong
// kind, or a name that the form class does not publish.
class EReadError : public Exception {
  using Exception::Exception;
};

// A resource that the executable does not hold.
class EResNotFound : public Exception {
  using Exception::Exception;
};

// One value of a form description: 12, -16, 'text', an identifier such as fsStayOnTop or
// CalcEdit, True or False, or a set such as [fsBold].
struct TPropertyValue {
  enum class Kind : std::uint8_t { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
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

class TForm;
class TComponent;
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

// A form description's text (UTF-8) in the encoding of the window system's texts: UTF-8 under
// Qt, the ANSI code page on Windows. Backend.
std::string FromFormText(std::string_view text);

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

struct TNativeControl;  // the backend's window record of a control
class TWinControl;

// Called inside the handler of an error that Guard caught: sets the floating-point environment
// again and passes the error to Application->HandleException with `sender`.
void HandleCaughtError(TObject* sender) noexcept;

// Runs `handle` and catches every error it raises, which goes to HandleCaughtError. Nothing
// escapes, so no error ever reaches the window system's event machinery: every window procedure
// and every other callback of a backend runs its work inside it.
template <class Handler>
void Guard(TObject* sender, Handler&& handle) noexcept {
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
  void SetParent(TWinControl* parent);  // backend: places the window in the parent's
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  void SetName(std::string name) override;
  void SetProperty(const TProperty& property, const TReader& reader) override;

  // The hint: the tooltip the control shows when ShowHint is on, and the source of its name for
  // assistive technology. ShowHint follows the parent's unless it is set (ParentShowHint).
  const std::string& Hint() const { return hint_; }
  bool ShowHint() const;
  // The name screen readers speak: the hint without a trailing shortcut in parentheses, so that
  // "Millimetres (Ctrl+2)" names the control "Millimetres".
  std::string AccessibleName() const;
  // Gives the window its tooltip and its accessible name once the description is read.
  void Loaded() override;

  TNativeControl* Native() const { return native_.get(); }

 protected:
  // The window of this control. Each backend constructor makes it.
  std::unique_ptr<TNativeControl> native_;
  // Backend: name, move and resize, and change the font of, the native window.
  void ApplyName();
  void ApplyBounds();
  void ApplyFont();
  // Backend: the tooltip (the hint when ShowHint is on) and the accessible name of the window.
  void ApplyHint();

 private:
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
    Guard(this, handle);
  }

  int TabOrder() const { return tabOrder_; }
  void SetProperty(const TProperty& property, const TReader& reader) override;

 private:
  int tabOrder_ = -1;
};

// The single-line edit field.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);  // backend

  // Backend: the whole text (any length), its replacement, and the selection of all of it.
  std::string Text() const;
  void SetText(std::string_view text);
  void SelectAll();
  // Backend: when set, the whole text is selected whenever the field is entered, except by a
  // click into it.
  void SetAutoSelect(bool autoSelect);
  // Backend: 0 is no limit.
  void SetMaxLength(int maxLength);

  // Runs for each typed character, before the field handles it; a handler that sets the
  // character to 0 keeps it from the field.
  TKeyPressEvent OnKeyPress;

  void SetProperty(const TProperty& property, const TReader& reader) override;
};

class TToolButton;

// A row of buttons.
class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);  // backend

  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }
  bool Flat() const { return flat_; }
  void SetProperty(const TProperty& property, const TReader& reader) override;
  // Places the buttons in one row 2 pixels below the top edge, each ButtonWidth x ButtonHeight,
  // in the order of their Left, and forms the groups of adjacent grouped check buttons.
  void Loaded() override;

  std::vector<TToolButton*> Buttons() const;

 private:
  void ArrangeButtons();  // backend
  int buttonWidth_ = 23, buttonHeight_ = 22;
  bool flat_ = false;
};

// A button of a tool bar. It never takes the keyboard focus; its click is handled by the bar.
class TToolButton : public TControl {
 public:
  enum class TStyle : std::uint8_t { Button, Check };

  explicit TToolButton(TComponent* owner);  // backend

  std::string Caption() const { return caption_; }
  void SetCaption(std::string caption);  // backend
  bool Down() const;                     // backend
  void SetDown(bool down);               // backend
  TStyle Style() const { return style_; }
  bool Grouped() const { return grouped_; }
  bool AllowAllUp() const { return allowAllUp_; }
  bool Wrap() const { return wrap_; }

  // Runs after a click has changed the down state of the button and of its group.
  TNotifyEvent OnClick;
  // Does what a click with the mouse does: the down state of the button and its group changes,
  // then OnClick runs.
  void Click();

  void SetProperty(const TProperty& property, const TReader& reader) override;

 private:
  std::string caption_;
  TStyle style_ = TStyle::Button;
  bool grouped_ = false, allowAllUp_ = false, wrap_ = false;
};

}  // namespace tolvarix

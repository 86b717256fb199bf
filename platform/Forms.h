// SPDX-License-Identifier: MIT
// The form and the application object. A form is a window built from a form description, the
// resource named after its class; the application object owns the forms, runs the message loop
// and shows the errors that reach it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Win32Api.h"

namespace tolvarix {

// A field of a form class that the description fills with the component of the same name.
struct TPublishedField {
  std::string_view Name;
  // Stores `component` in the field; false when it is not of the field's class.
  bool (*Assign)(TForm* form, TComponent* component);
};

// A method of a form class that the description binds to events by its name. Exactly one of
// the two calls is set, after the method's signature.
struct TPublishedMethod {
  std::string_view Name;
  void (*Notify)(TForm* form, TObject* sender);
  void (*KeyPress)(TForm* form, TObject* sender, char& key);
};

// What a form class shows of itself to the reading of its description: its name (the resource
// is the name in capitals), its fields and its methods.
struct TFormClass {
  std::string_view ClassName;
  std::span<const TPublishedField> Fields;
  std::span<const TPublishedMethod> Methods;
};

template <class Form, class Control, Control* Form::*Field>
constexpr TPublishedField PublishField(std::string_view name) {
  return {name, [](TForm* form, TComponent* component) {
            auto* control = dynamic_cast<Control*>(component);
            if (control) static_cast<Form*>(form)->*Field = control;
            return control != nullptr;
          }};
}

template <class Form, void (Form::*Method)(TObject*)>
constexpr TPublishedMethod PublishNotify(std::string_view name) {
  return {name, [](TForm* form, TObject* sender) { (static_cast<Form*>(form)->*Method)(sender); },
          nullptr};
}

template <class Form, void (Form::*Method)(TObject*, char&)>
constexpr TPublishedMethod PublishKeyPress(std::string_view name) {
  return {name, nullptr, [](TForm* form, TObject* sender, char& key) {
            (static_cast<Form*>(form)->*Method)(sender, key);
          }};
}

// A key with its modifiers: the virtual-key code of the key in the low byte ('0' to '9' and 'A'
// to 'Z' for themselves, kNumPad0 + n for the digit n of the number pad) and the modifier keys
// above it.
using TShortCut = std::uint16_t;
inline constexpr TShortCut kShortCutShift = 0x2000;
inline constexpr TShortCut kShortCutCtrl = 0x4000;
inline constexpr TShortCut kShortCutAlt = 0x8000;
inline constexpr TShortCut kNumPad0 = 0x60;

// A top-level window. Its class, its settings, its controls and the binding of their events
// come from the form description of its class.
class TForm : public TWinControl {
 public:
  enum class TBorderStyle : std::uint8_t { kSizeable, kSingle, kToolWindow };
  enum class TFormStyle : std::uint8_t { kNormal, kStayOnTop };
  enum class TPosition : std::uint8_t { kDesigned, kScreenCenter };

  TForm(TComponent* owner, const TFormClass& formClass);
  ~TForm() override;

  const TFormClass& FormClass() const { return formClass_; }
  // Reads the description of the form's class from the resources of the program and builds the
  // window from it; raises EResNotFound or EReadError.
  void ReadForm();
  // Builds the window from the description `text`.
  void ReadForm(std::string_view text);

  std::string Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  TFormStyle FormStyle() const { return formStyle_; }
  TPosition Position() const { return position_; }
  TWinControl* ActiveControl() const { return activeControl_; }

  // The resolution the form is shown at, in pixels per inch: its screen's, taken when the window
  // is made, where the window system scales nothing itself; 96 otherwise.
  int PixelsPerInch() const { return dpi_; }
  // The form moved to a screen of another resolution: every control shows the design again,
  // scaled to `dpi`. The backend sizes the form's window.
  void ChangeDpi(int dpi);

  // Makes the window visible and active; the first time, placed as Position says: centred, the
  // whole window with its frame, never above or left of the screen's corner.
  void Show();
  // Hides the window; closing the main form ends the application. The backend calls it when the
  // user closes the window.
  void Close();
  bool Visible() const;
  // Whether the form was ever shown.
  bool Shown() const { return shown_; }

  void SetProperty(const TProperty& property, const TReader& reader) override;
  // Applies the settings read to the window.
  void Loaded() override;

  // A key of the whole window: pressed while the window is active, whichever control has the
  // focus, it runs `action` and reaches no control. The backend hands it over to IsShortCut.
  void AddShortCut(TShortCut key, std::function<void()> action);
  // Runs the action of `key`, inside the form's MainWndProc; false when the key is none of the
  // form's.
  bool IsShortCut(TShortCut key);

 private:
  friend class TApplication;  // Run asks for the main form maximized when the program starts so
  bool shown_ = false;
  bool showMaximized_ = false;
  const TFormClass& formClass_;
  std::string caption_;
  int clientWidth_ = 0, clientHeight_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::kSizeable;
  TFormStyle formStyle_ = TFormStyle::kNormal;
  TPosition position_ = TPosition::kDesigned;
  TWinControl* activeControl_ = nullptr;
  std::string icon_;
  int dpi_ = kDesignDpi;
  std::vector<std::pair<TShortCut, std::function<void()>>> shortCuts_;
};

// The application object, one per process, made by the platform before WinMain runs.
class TApplication : public TComponent {
 public:
  // Makes the hidden application window.
  TApplication();
  ~TApplication() override;

  // The hidden application window. It owns the program's other windows; its extended style
  // WS_EX_TOOLWINDOW, set before any window is shown, keeps them all off the task bar.
  const HWND Handle;  // NOLINT(misc-misplaced-const): the handle is constant, not its window

  // The application title: the caption of the hidden window, and the caption of error boxes.
  class TTitle {
   public:
    explicit TTitle(TApplication& application) : application_(application) {}
    TTitle& operator=(std::string_view title);
    operator std::string() const;

   private:
    TApplication& application_;
  } Title{*this};

  // An error handler that replaces the error box when assigned.
  std::function<void(TObject* sender, const Exception& error)> OnException;

  // Runs the installed initialisation procedure; the platform installs none, so it does nothing.
  void Initialize() {}
  // Makes a form of class Form, stores it in `reference` before its window is built, and builds
  // the window; the first form made becomes the main form. When the building fails, `reference`
  // is null again, the form is destroyed and the error goes on.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto* form = new Form(this);
    reference = form;
    try {
      form->ReadForm();
    } catch (...) {
      reference = nullptr;
      delete form;
      throw;
    }
    if (MainForm() == nullptr) SetMainForm(form);
  }
  TForm* MainForm() const { return mainForm_; }
  bool ShowMainForm = true;

  // Shows the main form, in the show state the program was started with, and handles messages
  // until Terminate. Does nothing once terminated. Where the system runs the message loop itself
  // (a browser), it returns once the form is shown, and the loop runs on without it.
  void Run();
  // Whether the system's message loop runs on after Run returned: the application object, its
  // forms and its error boxes then outlive the program's start, for as long as the loop runs.
  bool LoopRunsOn() const { return loopRunsOn_; }
  // Marks the application terminated at once and ends Run's message loop once the running
  // handler returns.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The end of every error caught by a window's MainWndProc: an EAbort is dropped, otherwise
  // OnException, when assigned, or ShowException gets it.
  void HandleException(TObject* sender, const Exception& error);
  // The error box: the message by DisplayText, captioned with Title, with the stop icon and an
  // OK button, above every window of the program, which take no input while it is up.
  void ShowException(const Exception& error);
  // An error outside the Exception family, shown as ShowException shows its text.
  void ShowUnknownError(std::string_view what);

 protected:
  void SetMainForm(TForm* form) { mainForm_ = form; }
  friend class TForm;  // a destroyed form stops being the main form

 private:
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool loopRunsOn_ = false;
};

// While it lives, the program's visible and enabled top-level windows take no input: it is made
// before an error box is shown and ends when the box is closed, when those windows are enabled
// again and the window that was active is active again.
class TDisabledWindows {
 public:
  TDisabledWindows();
  ~TDisabledWindows();
  TDisabledWindows(const TDisabledWindows&) = delete;
  TDisabledWindows& operator=(const TDisabledWindows&) = delete;

 private:
  std::vector<HWND> windows_;
  HWND active_ = nullptr;
};

// The application object while it exists, null otherwise.
extern TApplication* Application;

// The text of a resource of the program, such as the form description TWINFORM; raises
// EResNotFound.
std::string LoadResourceText(std::string_view name);
// Raises EResNotFound when the program holds no icon of this name.
void FindIconResource(std::string_view name);

// The platform's start: makes the application object, runs `entry` (WinMain) and frees
// everything after it. The result is the entry's. An error that escapes is shown in a box
// captioned `title`. The caller has set the floating-point environment.
int RunProgram(std::string_view title, int argc, char** argv,
               int(WINAPI* entry)(HINSTANCE, HINSTANCE, LPSTR, int));

}  // namespace tolvarix

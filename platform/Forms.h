// SPDX-License-Identifier: MIT
// The form, the application object and the routing of errors. A form is a window built from a
// form description, the resource named after its class; the application object owns the forms,
// runs the message loop and shows the errors that reach it. Everything is defined in Forms.cpp.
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
  bool (*assign)(TForm* form, TComponent* component);
};

// A method of a form class that the description binds to events by its name. Exactly one of
// the two calls is set, after the method's signature.
struct TPublishedMethod {
  std::string_view Name;
  void (*notify)(TForm* form, TObject* sender);
  void (*keyPress)(TForm* form, TObject* sender, char& key);
};

// What a form class shows of itself to the reading of its description: its name (the resource
// is the name in capitals), its fields and its methods.
struct TFormClass {
  std::string_view className;
  std::span<const TPublishedField> fields;
  std::span<const TPublishedMethod> methods;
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

// A key of the keyboard with the modifier keys held down with it: a digit of the top row or of
// the number pad, or a letter. Each backend maps it to its own system's keys.
struct TKeyChord {
  char key = 0;            // '0' to '9' or 'A' to 'Z'
  bool numberPad = false;  // the digit is the number pad's
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend constexpr bool operator==(const TKeyChord&, const TKeyChord&) = default;
};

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
  // The form's own properties are read; its controls are not made yet.
  void OwnPropertiesRead();

  // A key of the whole window: pressed while the window is active, whichever control has the
  // focus, it runs `action` and reaches no control. The backend hands it over to IsShortCut.
  void AddShortCut(TKeyChord key, std::function<void()> action);
  // Runs the action of `key`, inside the form's MainWndProc; false when the key is none of the
  // form's.
  bool IsShortCut(TKeyChord key);

 private:
  friend class TApplication;  // Run shows the main form maximized for a maximized start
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
  std::vector<std::pair<TKeyChord, std::function<void()>>> shortCuts_;
};

// The application object, one per process, made by the platform before WinMain runs.
class TApplication : public TComponent {
 public:
  // Makes the hidden application window.
  TApplication();
  // Shutdown.
  ~TApplication() override;

  // The hidden application window. It owns the program's other windows; its extended style
  // WS_EX_TOOLWINDOW, set before any window is shown, keeps them all off the task bar.
  const HWND Handle;  // NOLINT(misc-misplaced-const): the handle is constant, not its window

  // The task-bar flag: whether the program's windows keep off the task bar, the pager and the
  // window list. Where the system has no application window of its own it stands for Handle's
  // WS_EX_TOOLWINDOW, which WinMain sets through the stand-ins of Win32Api.h, and the shared
  // sources hand it to the backend. On Windows the real window's style does the work, and the
  // flag stays unset.
  bool SkipTaskbar() const { return skipTaskbar_; }
  void SetSkipTaskbar(bool skip) { skipTaskbar_ = skip; }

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

  // The one teardown: destroys the components the application owns (the forms with their
  // controls), the last made first, then the hidden window. It runs once: from the destructor, at
  // the program's end, or earlier from a backend whose system ends the process as soon as it
  // returns (the Win32 backend at the end of the session), which then ends the process itself.
  void Shutdown();

  // The window's end of every error: what a message wrapper caught (HandleCaughtError) and what
  // any other caller passes. It lets go of the mouse, drops a silent error (IsSilent; the window's
  // one place that decides it), and gives any other to OnException, when assigned, or to
  // ShowException.
  void HandleException(TObject* sender, const Exception& error);
  // The error box: the message by DisplayText, captioned with Title, with the stop icon and an
  // OK button, above every window of the program, which take no input while it is up. It shows
  // every error it is given, silent or not.
  void ShowException(const Exception& error);
  // The report of an error outside the Exception family: `text` as RecoverCaughtError gives it,
  // in the same box.
  void ShowUnknownError(std::string_view text);

 protected:
  void SetMainForm(TForm* form) { mainForm_ = form; }
  friend class TForm;  // a destroyed form stops being the main form

 private:
  void ShowErrorText(std::string_view text);
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool loopRunsOn_ = false;
  bool skipTaskbar_ = false;
  bool shutDown_ = false;
};

// The application object while it exists, null otherwise.
extern TApplication* Application;

// A resource that the executable does not hold.
class EResNotFound : public Exception {
  using Exception::Exception;
};

// The text of a resource of the program, such as the form description TWINFORM; raises
// EResNotFound.
std::string LoadResourceText(std::string_view name);
// Raises EResNotFound when the program holds no icon of this name.
void FindIconResource(std::string_view name);

// The platform's start: makes the application object, runs `entry` (WinMain) and frees
// everything after it. The result is the entry's. An error that escapes (the application window
// could not be made, or an error outside the Exception family, which WinMain's guard lets through)
// is recovered from and shown in a box captioned `title`, as RecoverCaughtError gives its text.
// The caller has set the floating-point environment.
int RunProgram(std::string_view title, int argc, char** argv,
               int(WINAPI* entry)(HINSTANCE, HINSTANCE, LPSTR, int));

}  // namespace tolvarix

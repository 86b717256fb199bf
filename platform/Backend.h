// SPDX-License-Identifier: MIT
// The one contract between the shared classes and a backend, in both directions.
//
// Down: what a backend supplies, every operation that touches the window system. The shared
// classes of Controls.h and Forms.h define all their members in the shared sources and call down
// through these only. Each operation works on the backend's own record of a control's window,
// TNativeControl, or on the application window's TWindowRef, with the house's own values (a key
// is a TKeyChord); no operation names a type of Win32's. A backend (platform/qt/,
// platform/win32/, platform/web/) defines every function declared here but four, and nothing of
// the shared classes, so a backend that misses one fails to link with that function's name. The
// four are the application window's CreateApplicationWindow, DestroyApplicationWindow,
// SetWindowCaption and WindowCaption: the win32 backend defines them on Windows, and elsewhere
// the shared stand-in platform/Win32Api.cpp does, for every backend. The shared sources call no
// Win32-shaped function: WinMain's few are the system's own on Windows and the stand-ins of
// Win32Api.h elsewhere.
//
// Up: the shared members a backend may call, and nothing else of the shared classes.
// - MainWndProc around the handling of every message, event or callback of the window system: a
//   control's TWinControl::MainWndProc, or MainWndProc(sender, handle) for a window without one
//   (the application window's, a hook's, a button's without a bar), so that no error crosses the
//   window system's frames.
// - Reports of the user's input, from inside that wrapper: TEdit::DoEnter and DoExit (the focus),
//   TEdit::KeyPress (a typed character), TToolButton::Press (a click on a button, by the mouse,
//   the keyboard or a screen reader: the shared side decides the down state of the button and its
//   group, runs the click and hands the state to ShowButtonsDown; the window system changes no
//   button's state of its own), TForm::Close (the user closes the window), TForm::IsShortCut (a
//   key AddFormShortCut asked for), TForm::ChangeDpi (the window moved to a screen of another
//   resolution).
// - The application object, where the system asks the program as a whole: Application (null when
//   there is none), TApplication::Handle and MainForm(); TForm::Shown() and Show() (the minimized
//   program is restored), TForm::Close (the system asks the program to close);
//   TApplication::Shutdown, the one teardown, when the system ends the process on return.
// - Queries that lead from one record to another: TControl::Native() and Parent(),
//   TComponent::Components(), TToolBar::Buttons(), TForm::ClientWidth() and ClientHeight() (the
//   design's client size), with ScaleToDpi and kDesignDpi of Controls.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"

namespace tolvarix {

struct TNativeControl;

// ---- Every control

// The control starts to be destroyed: from now on its window handles its messages without it.
void DetachNative(TNativeControl& native);
// Frees the window and the record, once the control's own components are destroyed.
void FreeNative(TNativeControl* native);
// Places the control's window in that of `parent`, visible with it.
void SetNativeParent(TNativeControl& native, TNativeControl* parent);
void SetNativeName(TNativeControl& native, std::string_view name);
// Moves a child window; a top-level window keeps its place.
void SetNativeBounds(TNativeControl& native, int left, int top, int width, int height);
void SetNativeFont(TNativeControl& native, const TFont& font);
// The tooltip (empty: none) and the name for assistive technology of the control's window, or of
// its part of its bar's window for a tool button.
void SetNativeHint(TNativeControl& native, std::string_view tooltip, std::string_view name);

// ---- The edit field

TNativeControl* CreateEditNative(TEdit& edit);
std::string EditText(const TNativeControl& edit);
void SetEditText(TNativeControl& edit, std::string_view text);
void SelectEditText(TNativeControl& edit);
// 0 is no limit.
void SetEditMaxLength(TNativeControl& edit, int maxLength);

// ---- The tool bar and its buttons

TNativeControl* CreateToolBarNative(TToolBar& bar);
TNativeControl* CreateToolButtonNative(TToolButton& button);

// Where one button of a bar goes and how it behaves: the shared layout (TToolBar) places each
// button at `left`, `top`, in rows. A backend may place them there itself, or let its system lay
// the buttons out, as the Win32 backend lets comctl32 do, provided the buttons land where the
// layout says: in the order given, every one the given size, `wrap` ending a row, the first row
// at the first button's `top` (the Win32 backend adds a strip above the row where the system's
// own margin is smaller).
struct TButtonLayout {
  TNativeControl* button;
  std::string caption;
  int left, top;  // in the bar
  bool check;     // a check button, which shows whether it is down
  bool down;      // a check button: drawn down
  bool wrap;      // the next button starts a new row
};
// Puts the buttons into the bar, every one `width` x `height`.
void ArrangeToolBar(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                    int height, bool flat);
// Moves the arranged buttons to `buttons`' places, every one `width` x `height`: the form moved
// to a screen of another resolution.
void SizeToolBarButtons(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                        int height);
void SetButtonCaption(TNativeControl& button, std::string_view caption);
// The down state of arranged check buttons of `bar`, as the shared side decided it: each of
// `buttons` is drawn down or up. The shared side owns the state and gives each button only when
// its state changes; a backend draws it, and never changes it of its own.
struct TButtonDown {
  TNativeControl* button;
  bool down;
};
void ShowButtonsDown(TNativeControl& bar, const std::vector<TButtonDown>& buttons);

// ---- The form

TNativeControl* CreateFormNative(TForm& form, std::string_view className);
// The resolution of the screen the window will be shown on, in pixels per inch, where the program
// scales its windows itself; 96 where the window system scales them.
int FormDpi(const TNativeControl& form);
void SetFormCaption(TNativeControl& form, std::string_view caption);

struct TFormSettings {
  TForm::TBorderStyle borderStyle;
  TForm::TFormStyle formStyle;
  int clientWidth, clientHeight;  // scaled to `dpi`
  int dpi;
  std::string_view icon;  // the icon resource, or empty
  TNativeControl* activeControl;
};
void ApplyFormSettings(TNativeControl& form, const TFormSettings& settings);
// As soon as the form's own properties are read, before its controls are made: the window system
// may begin to ready the window of `settings` (which name no active control yet), kept off the
// task bar when `skipTaskbar`, so that what it has to answer before the first show comes while the
// controls are made. ApplyFormSettings and PrepareFirstShow follow as always.
void BeginFormWindow(TNativeControl& form, const TFormSettings& settings, bool skipTaskbar);
// From now on `key`, pressed while the form is active, goes to form.IsShortCut and to no control.
void AddFormShortCut(TForm& form, TKeyChord key);

struct TSize {
  int width, height;
};
// Before the form is first shown: readies the window (kept off the task bar when `skipTaskbar`)
// and tells the size of the whole window, frame included, and of the screen it will go on, both
// in the same pixels: the screen's device pixels where the window system's own are scaled.
void PrepareFirstShow(TNativeControl& form, bool skipTaskbar);
TSize FrameSize(TNativeControl& form);
TSize ScreenSize(TNativeControl& form);
// Places the whole window, frame included, at `left`, `top` of its screen, in those pixels.
void MoveFrame(TNativeControl& form, int left, int top);
// Makes the window visible and active; `maximized` for the main form started maximized.
void ShowFormWindow(TNativeControl& form, bool first, bool maximized);
// Hides the window; for the main form the application's windows go with it.
void HideFormWindow(TNativeControl& form, bool mainForm);
bool FormWindowVisible(const TNativeControl& form);

// ---- The application

// The hidden application window (see TApplication::Handle): a window of the system's on Windows,
// where the win32 backend defines these four; elsewhere a record of its caption, where the shared
// platform/Win32Api.cpp defines them, and no backend does.
TWindowRef CreateApplicationWindow();
void DestroyApplicationWindow(TWindowRef window);
void SetWindowCaption(TWindowRef window, std::string_view caption);
std::string WindowCaption(TWindowRef window);
// The show state the process was started with.
enum class TStartupShow : std::uint8_t { kNormal, kMaximized, kMinimized };
TStartupShow StartupShow();
// Started minimized: the application window is minimized, and the main form is shown when it is
// restored.
void MinimizeApplication(TWindowRef window);
// Handles messages until the quit message PostQuit sent, and returns true. Where the system runs
// the loop itself and the program may not hold it up (a browser), it returns false at once: the
// messages come later, as callbacks, after the program's start has returned.
bool RunMessageLoop();
void PostQuit();
// A window that holds the mouse lets it go.
void CancelMouseCapture();

// The error box, modal: `text` captioned `caption`, with the stop icon and one OK button, above
// every window of the program (the stay-on-top main form included), which take no input while it
// is up; afterwards the window that was active is active again. `owner` is the application
// window, or null when there is no application object; `mainForm` the main form's record, or null;
// the box keeps off the task bar when `skipTaskbar` (where the system has no application window
// that keeps it off). Returns when the box is closed, or at once when it cannot be shown; where the
// program may not wait (a browser), it returns once the box is up, and the box stays up, modal,
// until it is closed.
void ShowErrorBox(TWindowRef owner, const TNativeControl* mainForm, std::string_view text,
                  std::string_view caption, bool skipTaskbar);

// The program's start on this system: readies the window system for `argc`, `argv`, then runs
// `program` with what the system started the program with, and gives back its result. A system
// that tells nothing passes the defaults, which the shared start hands to WinMain as Win32's own.
struct TProgramInstance;  // the backend's record of the running program, or null
struct TEntryArguments {
  TProgramInstance* instance = nullptr;
  const char* commandLine = "";
  std::optional<int> showCommand;  // the show state the system asks for, in its own numbering
};
int RunBackend(int argc, char** argv, const std::function<int(const TEntryArguments&)>& program);

// ---- Resources

// The text of a resource of the program; nothing when it holds none of that name.
std::optional<std::string> FindResourceText(std::string_view name);
bool HasIconResource(std::string_view name);
// A form description's text (UTF-8) in the encoding of the window system's texts: UTF-8 under
// Qt, the ANSI code page on Windows.
std::string FromFormText(std::string_view text);

}  // namespace tolvarix

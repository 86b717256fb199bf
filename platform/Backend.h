// SPDX-License-Identifier: MIT
// What a backend supplies: the one list of the operations that touch the window system. The
// shared classes of Controls.h and Forms.h define all their members in the shared sources and
// call down through these; a backend (platform/qt/, platform/win32/) defines every function
// declared here and nothing of the shared classes, so a backend that misses one fails to link
// with that function's name.
//
// Each operation works on the backend's own record of a control's window, TNativeControl, with
// plain values. A backend calls up into the shared side only through the public members of the
// shared classes: MainWndProc around every message, TEdit::DoEnter and DoExit for the focus,
// TToolButton::Click and Press, TForm::Close and IsShortCut.
//
// On systems other than Windows a backend also defines the Win32-shaped calls of
// platform/Win32Api.h (GetWindowLongA, SetWindowLongA, MessageBoxA).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where one button of a bar goes and how it behaves.
struct TButtonLayout {
  TNativeControl* button;
  std::string caption;
  int left, top;   // in the bar
  bool check;      // a check button, which stays down when clicked
  int group;       // adjacent grouped check buttons share a number above 0; 0 is no group
  bool exclusive;  // in the group, one button is always down
  bool down;
  bool wrap;  // the next button starts a new row
};
// Puts the buttons into the bar, every one `width` x `height`.
void ArrangeToolBar(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                    int height, bool flat);
// Moves the arranged buttons to `buttons`' places, every one `width` x `height`: the form moved
// to a screen of another resolution.
void SizeToolBarButtons(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                        int height);
void SetButtonCaption(TNativeControl& button, std::string_view caption);
// The down state of an arranged check button, as the user left it.
bool ButtonDown(const TNativeControl& button);
void SetButtonDown(TNativeControl& button, bool down);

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
// From now on `key`, pressed while the form is active, goes to form.IsShortCut and to no control.
void AddFormShortCut(TForm& form, TShortCut key);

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

// The hidden application window (see TApplication::Handle).
HWND CreateApplicationWindow();
void DestroyApplicationWindow(HWND window);
void SetWindowCaption(HWND window, std::string_view caption);
std::string WindowCaption(HWND window);
// The show state the process was started with; SW_SHOWDEFAULT when it names none.
int StartupShowCommand();
// Started minimized: the application window is minimized, and the main form is shown when it is
// restored.
void MinimizeApplication(HWND window);
// Handles messages until the quit message PostQuit sent, and returns true. Where the system runs
// the loop itself and the program may not hold it up (a browser), it returns false at once: the
// messages come later, as callbacks, after the program's start has returned.
bool RunMessageLoop();
void PostQuit();
// A window that holds the mouse lets it go.
void CancelMouseCapture();
// While an error box is up: disables the program's visible and enabled top-level windows, which
// it lists, and remembers the active window; EnableWindows undoes it.
void DisableWindows(std::vector<HWND>& disabled, HWND& active);
void EnableWindows(const std::vector<HWND>& disabled, HWND active);

// The program's start on this system: readies the window system for `argc`, `argv`, then runs
// `program` with the arguments WinMain takes from the system, and gives back its result.
struct TEntryArguments {
  HINSTANCE instance;
  LPSTR commandLine;
  int showCommand;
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

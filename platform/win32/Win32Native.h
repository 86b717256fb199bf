// SPDX-License-Identifier: MIT
// The records the Win32 backend keeps behind the plain interface of platform/: the window of each
// control and the one window procedure of the program. Only files of platform/win32/ see this
// header.
#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Win32Api.h"

namespace tolvarix {

struct TNativeControl {
  // What a message to the control's window does, inside the control's MainWndProc.
  using THandler = LRESULT (*)(TWinControl& control, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam);

  // The control's window; null for a tool button, which is a part of its bar's window.
  HWND window = nullptr;
  // The control whose MainWndProc handles the window's messages; null once the control starts to
  // be destroyed, from when the window goes on with its default handling only.
  TWinControl* control = nullptr;
  THandler handler = nullptr;
  // The procedure of a system control class (EDIT, the tool bar) that the window was made with,
  // which the handler passes messages on to; null for the program's own classes.
  WNDPROC systemProcedure = nullptr;
  HFONT font = nullptr;
  // The tooltip text, in the ANSI code page and in UTF-16, empty when the control shows no hint;
  // and whether the control's window (or its bar's, for a tool button) carries an accessible name
  // of the control's.
  std::string tooltip;
  std::wstring wideTooltip;
  bool named = false;

  // A form: the window of its active control, which takes the focus when the form does.
  HWND activeWindow = nullptr;

  // A tool bar: a strip above its client area, where the bar's own margin above the row of
  // buttons is smaller than the design's margin at the form's resolution.
  int topStrip = 0;

  // A tool button: its command in the bar and the bar's window, once the bar holds it.
  int command = 0;
  HWND bar = nullptr;
};

// The record of a window the program made for a control (Attach), or null.
TNativeControl* NativeOf(HWND window);
// Binds `window` to `control`: from now on WindowProcedure hands its messages to `handler`. A
// window of a system class keeps its class's procedure for the default handling.
void Attach(TNativeControl& native, TWinControl& control, HWND window,
            TNativeControl::THandler handler, bool systemClass);

// The one window procedure of the program: every window of the program's own classes, and every
// system control it makes, has its messages handled here, inside the MainWndProc of its control
// (the application window's inside the application's), so that no C++ exception ever crosses
// user32's frames.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The default handling of a message to a window: its system class's procedure, or DefWindowProcA.
LRESULT DefaultHandling(const TNativeControl& native, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam);

// The messages of the hidden application window, inside the application's MainWndProc.
LRESULT ApplicationMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A key pressed in a form's window that is one of the form's shortcuts: runs its action and is
// true, and the key goes no further, neither translated into a character nor seen by the control
// with the focus.
bool IsShortCutMessage(const MSG& message);

// The instance of the program's executable, which holds its resources.
HINSTANCE ProgramInstance();

// The resolution, in pixels per inch, of the screen `window` lies on.
int WindowDpi(HWND window);
// The size of a window of these styles whose client area is `width` x `height`, with its frame as
// drawn at `dpi`.
SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi);

}  // namespace tolvarix

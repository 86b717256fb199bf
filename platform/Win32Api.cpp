// SPDX-License-Identifier: MIT
// The stand-ins of WinMain's Win32 calls on systems other than Windows (see Win32Api.h): the
// application window's extended style is the application object's task-bar flag.
#include "platform/Win32Api.h"

#include "platform/Forms.h"

namespace tolvarix {

LONG GetWindowLongA(HWND window, WindowLongIndex) {
  if (!Application || window != Application->Handle) return 0;
  return Application->SkipTaskbar() ? WS_EX_TOOLWINDOW : 0;
}

LONG SetWindowLongA(HWND window, WindowLongIndex index, LONG value) {
  const LONG previous = GetWindowLongA(window, index);
  if (Application && window == Application->Handle) {
    Application->SetSkipTaskbar((value & WS_EX_TOOLWINDOW) != 0);
  }
  return previous;
}

}  // namespace tolvarix

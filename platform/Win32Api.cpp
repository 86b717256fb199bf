// SPDX-License-Identifier: MIT
// The stand-ins of WinMain's Win32 calls on systems other than Windows (see Win32Api.h): the
// application window's extended style is the application object's task-bar flag. Also the hidden
// application window itself there, which no window system shows: a record of its caption, the
// application's title, the same for every backend but win32. Of platform/Backend.h this file
// defines exactly CreateApplicationWindow, DestroyApplicationWindow, SetWindowCaption and
// WindowCaption; the win32 backend defines them on Windows.
#include "platform/Win32Api.h"

#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Forms.h"

struct tolvarix::TSystemWindow {
  std::string caption;
};

namespace tolvarix {

TWindowRef CreateApplicationWindow() {
  return new TSystemWindow{};
}

void DestroyApplicationWindow(TWindowRef window) {
  delete window;
}

void SetWindowCaption(TWindowRef window, std::string_view caption) {
  window->caption = std::string(caption);
}

std::string WindowCaption(TWindowRef window) {
  return window->caption;
}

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

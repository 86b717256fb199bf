// SPDX-License-Identifier: MIT
// The screen's resolution on Win32, for a program that declares itself aware of it (per monitor,
// version 2, in its manifest), for the other files of the Win32 backend (Win32Native.h); no
// operation of Backend.h is defined here.
//
// Implements: the DPI of the screen a window lies on (WindowDpi), and the window size that holds a
// client area at a given DPI, its frame drawn at that DPI (WindowSizeForClient). The calls that
// only newer systems have (GetDpiForWindow, GetDpiForMonitor, AdjustWindowRectExForDpi) are found
// at run time, so the program still starts on a system without them.
// Left out: a resolution per monitor before Windows 8.1 (the whole screen's serves), a frame
// measured at a window's own DPI before Windows 10 1607 (the system's one frame serves), and the
// horizontal resolution, which the program takes to equal the vertical one.
#include <string>

#include "platform/win32/Win32Native.h"

namespace tolvarix {
namespace {

// A function of a system DLL, or null where the system does not have it.
template <class Function>
Function FindFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through the generic function type, which any function pointer converts to and from.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE User32() {
  return GetModuleHandleA("user32.dll");
}

// shcore.dll (Windows 8.1 and later), loaded from the system folder by its full path, never from
// the program's folder.
HMODULE Shcore() {
  static const HMODULE module = [] {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return HMODULE{};
    return LoadLibraryA((std::string(folder, length) + "\\shcore.dll").c_str());
  }();
  return module;
}

}  // namespace

int WindowDpi(HWND window) {
  // Windows 10 1607 and later: the window's own, that of the screen it lies on.
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow =
      FindFunction<GetDpiForWindowCall>(User32(), "GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  // Windows 8.1: that of the screen the window lies on.
  using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor =
      FindFunction<GetDpiForMonitorCall>(Shcore(), "GetDpiForMonitor");
  if (getDpiForMonitor) {
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the resolution the user chose
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (SUCCEEDED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY),
                                   kEffectiveDpi, &dpiX, &dpiY)) &&
        dpiY) {
      return static_cast<int>(dpiY);
    }
  }
  // Every older system: the one resolution of the whole screen.
  int dpi = 0;
  if (const HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : kDesignDpi;
}

SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi) {
  // Windows 10 1607 and later measure the frame at the window's DPI; older systems have one
  // frame for the whole screen.
  using AdjustCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = FindFunction<AdjustCall>(User32(), "AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    frame = RECT{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The Win32 calls and types of WinMain, in their Win32 shape, so that WinMain is one source for
// every system. On Windows they are the system's own, from <windows.h>. Elsewhere this header and
// Win32Api.cpp are their one stand-in, written over the application object and used by nothing
// but WinMain and its tests: the shared platform sources and every backend but platform/win32/
// call none of these. The shared sources only name WinMain's types, to call WinMain and to hand
// it the application window, which they know by the neutral TWindowRef of platform/Backend.h.
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tolvarix {
using ::GetWindowLongA;
using ::HINSTANCE;
using ::HWND;
using ::LONG;
using ::LPSTR;
using ::SetWindowLongA;

// The application window and the program's instance as WinMain knows them (HWND, HINSTANCE) and
// as the shared classes and the backends do (platform/Backend.h): one thing, two names.
struct TSystemWindow;
struct TProgramInstance;
inline HWND HandleOf(TSystemWindow* window) {
  return reinterpret_cast<HWND>(window);
}
inline HINSTANCE HandleOf(TProgramInstance* instance) {
  return reinterpret_cast<HINSTANCE>(instance);
}
inline TSystemWindow* WindowOf(HWND handle) {
  return reinterpret_cast<TSystemWindow*>(handle);
}
}  // namespace tolvarix

#else

#include <cstdint>

// The calling convention of Win32 entry points; the default one elsewhere.
#define WINAPI

namespace tolvarix {

using LONG = std::int32_t;
using LPSTR = char*;
// The hidden application window (TApplication::Handle), the shared record of Win32Api.cpp that
// platform/Backend.h calls TWindowRef; the one window the stand-ins know.
using HWND = struct TSystemWindow*;
using HINSTANCE = struct TProgramInstance*;

// The one index of a window's data the stand-ins keep: a type of its own, so that any other index
// is a compile error rather than a silent 0.
struct WindowLongIndex {
  int value;
};
inline constexpr WindowLongIndex GWL_EXSTYLE{-20};
// The one extended style the stand-ins keep: the application window's WS_EX_TOOLWINDOW is
// TApplication's task-bar flag (SkipTaskbar), which keeps every window of the program off the
// task bar, the pager and the window list.
constexpr LONG WS_EX_TOOLWINDOW = 0x00000080;

// The show state WinMain is given where the system names none.
constexpr int SW_SHOWDEFAULT = 10;

// Here each of the two names is one record.
inline HWND HandleOf(TSystemWindow* window) {
  return window;
}
inline HINSTANCE HandleOf(TProgramInstance* instance) {
  return instance;
}
inline TSystemWindow* WindowOf(HWND handle) {
  return handle;
}

// The extended style of the application window: WS_EX_TOOLWINDOW when its task-bar flag is set.
// 0 for any other window, or when there is no application object.
LONG GetWindowLongA(HWND window, WindowLongIndex index);
// Sets the application window's task-bar flag from WS_EX_TOOLWINDOW in `value` (its other bits are
// not kept) and returns the previous style; does nothing and returns 0 for any other window.
LONG SetWindowLongA(HWND window, WindowLongIndex index, LONG value);

}  // namespace tolvarix

#endif

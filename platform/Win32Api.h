// SPDX-License-Identifier: MIT
// The few Win32 calls and types Tolvarix makes, in their Win32 shape, so that WinMain is one
// source for every system. On Windows they are the system's own, from <windows.h>. Under Qt they
// are declared here and given their meaning by the Qt backend: the extended style
// WS_EX_TOOLWINDOW of the application window keeps every window of the program off the task bar,
// the pager and the Alt+Tab list, and MessageBoxA shows a modal box above the program's windows.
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
using ::LPCSTR;
using ::LPSTR;
using ::MessageBoxA;
using ::SetWindowLongA;
using ::UINT;
}  // namespace tolvarix

#else

#include <cstdint>

// The calling convention of Win32 entry points; the default one elsewhere.
#define WINAPI

namespace tolvarix {

using LONG = std::int32_t;
using UINT = std::uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using HWND = struct WindowRecord*;
using HINSTANCE = struct InstanceRecord*;

constexpr int GWL_EXSTYLE = -20;
constexpr LONG WS_EX_TOOLWINDOW = 0x00000080;

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr int IDOK = 1;

constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWDEFAULT = 10;

// The value at `index` of the window's data; only GWL_EXSTYLE is kept. 0 for an unknown window or
// index.
LONG GetWindowLongA(HWND window, int index);
// Writes the value at `index` and returns the previous one; only GWL_EXSTYLE is kept.
LONG SetWindowLongA(HWND window, int index, LONG value);

// A modal box owned by `owner` with `text`, the caption `caption`, and for `type` MB_OK with
// MB_ICONSTOP: one OK button and the stop icon. Returns IDOK when the box was closed, 0 when it
// could not be shown.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace tolvarix

#endif

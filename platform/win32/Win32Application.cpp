// SPDX-License-Identifier: MIT
// The application operations of platform/Backend.h on Win32: the application window, the
// message loop, the error box, resources and the program's start.
//
// Implements: the hidden application window (top-level, zero size, no owner, titled by Title, the
// owner of the main window and of every error box), the message loop with the start-up show
// state, Terminate through PostQuitMessage, agreeing to end a session (through the application's
// one teardown, TApplication::Shutdown, before the process ends), the error box (MessageBoxA,
// with the program's windows disabled while it is up and put above the stay-on-top main window),
// and resources (RCDATA, icons). The task-bar flag is not read: the application window's own
// WS_EX_TOOLWINDOW, which WinMain sets, keeps every window of the program off the task bar.
// The message loop hands every key pressed in a form to the form's shortcuts before translating
// it, as an accelerator table would.
// Left out: multi-document filtering of messages, and every part of an application object the
// program does not use.
#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Backend.h"
#include "platform/win32/Win32Native.h"

#include <commctrl.h>
#include <objbase.h>

namespace tolvarix {
namespace {

constexpr char kApplicationClass[] = "TApplication";

// The program's start-up show state, from the start-up information of the process.
int StartupShowCommand() {
  STARTUPINFOA info{};
  info.cb = sizeof info;
  GetStartupInfoA(&info);
  return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

// The command line after the program's name, as WinMain is given it.
LPSTR CommandLineArguments() {
  LPSTR line = GetCommandLineA();
  bool quoted = false;
  while (*line && (quoted || (*line != ' ' && *line != '\t'))) {
    if (*line == '"') quoted = !quoted;
    ++line;
  }
  while (*line == ' ' || *line == '\t')
    ++line;
  return line;
}

HWND MakeApplicationWindow() {
  const HINSTANCE instance = ProgramInstance();
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExA(instance, kApplicationClass, &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.lpszClassName = kApplicationClass;
    if (!RegisterClassExA(&windowClass)) throw Exception("Cannot register the application window");
  }
  // Zero size at the centre of the screen, so that boxes it owns are centred on the screen.
  const HWND window =
      CreateWindowExA(0, kApplicationClass, "",
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, instance, nullptr);
  if (!window) throw Exception("Cannot create the application window");
  return window;
}

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
  MainWndProc(nullptr, [&] {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
  });
  return TRUE;
}

// While an error box is up, the boxes the application window owns are put on top as they are
// activated: above the stay-on-top main window, which keeps its own place on top. (Taking the
// stay-on-top state off the main window instead is not honoured for owned windows everywhere.)
HHOOK boxHook = nullptr;
int boxesUp = 0;

LRESULT CALLBACK PutBoxOnTop(int code, WPARAM wParam, LPARAM lParam) {
  MainWndProc(nullptr, [&] {
    const auto box = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && Application && GetWindow(box, GW_OWNER) == Application->Handle &&
        !(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
      SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  });
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

}  // namespace

HINSTANCE ProgramInstance() {
  return GetModuleHandleA(nullptr);
}

LRESULT ApplicationMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;  // the program has nothing to save and ends without a question
    case WM_ENDSESSION:
      if (wParam && Application) {
        // The session ends once this returns: everything is freed now, by the same teardown as
        // at a normal end.
        Application->Shutdown();
        ExitProcess(0);
      }
      return 0;
    case WM_CLOSE:
      if (Application && Application->MainForm()) Application->MainForm()->Close();
      return 0;
    case WM_SIZE:
      // A program started minimized shows its main form once it is restored.
      if (wParam == SIZE_RESTORED && Application && Application->MainForm() &&
          !Application->MainForm()->Shown()) {
        Application->MainForm()->Show();
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// ---- The application

TStartupShow StartupShow() {
  switch (StartupShowCommand()) {
    case SW_SHOWMAXIMIZED:
      return TStartupShow::kMaximized;
    case SW_SHOWMINNOACTIVE:
      return TStartupShow::kMinimized;
    default:
      return TStartupShow::kNormal;
  }
}

// The application window's TWindowRef is its HWND (HandleOf, WindowOf of Win32Api.h).
TWindowRef CreateApplicationWindow() {
  return WindowOf(MakeApplicationWindow());
}

void DestroyApplicationWindow(TWindowRef window) {
  DestroyWindow(HandleOf(window));
}

void SetWindowCaption(TWindowRef window, std::string_view caption) {
  SetWindowTextA(HandleOf(window), std::string(caption).c_str());
}

std::string WindowCaption(TWindowRef window) {
  char caption[256];
  const int length = GetWindowTextA(HandleOf(window), caption, sizeof caption);
  return std::string(caption, static_cast<std::size_t>(std::max(length, 0)));
}

void MinimizeApplication(TWindowRef window) {
  ShowWindow(HandleOf(window), SW_SHOWMINNOACTIVE);
}

// Takes the next message without waiting, and waits when there is none, so an idle program uses
// no processor time; ends with WM_QUIT.
bool RunMessageLoop() {
  for (;;) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) return true;
    if (IsShortCutMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void PostQuit() {
  PostQuitMessage(0);
}

void CancelMouseCapture() {
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

// ---- The error box

namespace {

// While an error box is up: disables the program's visible and enabled top-level windows, which
// it lists, and remembers the active window; EnableWindows undoes it.

void DisableWindows(std::vector<HWND>& disabled, HWND& active) {
  active = GetActiveWindow();
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow,
                    reinterpret_cast<LPARAM>(&disabled));
  for (const HWND window : disabled)
    EnableWindow(window, FALSE);
  if (boxesUp++ == 0)
    boxHook = SetWindowsHookExA(WH_CBT, PutBoxOnTop, nullptr, GetCurrentThreadId());
}

void EnableWindows(const std::vector<HWND>& disabled, HWND active) {
  if (--boxesUp == 0 && boxHook) {
    UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
  }
  for (const HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (active && IsWindow(active)) SetActiveWindow(active);
}

}  // namespace

void ShowErrorBox(TWindowRef ownerWindow, const TNativeControl*, std::string_view text,
                  std::string_view caption, bool) {
  const HWND owner = HandleOf(ownerWindow);
  const std::string boxText(text);
  const std::string boxCaption(caption);
  // With no application object, the program has no window to disable.
  std::vector<HWND> disabled;
  HWND active = nullptr;
  if (owner) DisableWindows(disabled, active);
  MessageBoxA(owner, boxText.c_str(), boxCaption.c_str(), MB_OK | MB_ICONSTOP);
  if (owner) EnableWindows(disabled, active);
}

// ---- Resources

std::optional<std::string> FindResourceText(std::string_view name) {
  const std::string resourceName(name);
  const HRSRC found = FindResourceA(nullptr, resourceName.c_str(), MAKEINTRESOURCEA(10));  // RCDATA
  const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

bool HasIconResource(std::string_view name) {
  const std::string resourceName(name);
  return FindResourceA(nullptr, resourceName.c_str(), MAKEINTRESOURCEA(14)) !=
         nullptr;  // RT_GROUP_ICON
}

std::string FromFormText(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, utf16.data(), wide);
  const int ansi = WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(ansi), '\0');
  WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, result.data(), ansi, nullptr, nullptr);
  return result;
}

// ---- The start

int RunBackend(int, char**, const std::function<int(const TEntryArguments&)>& program) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // COM, for the accessible names that the controls give their windows.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  const int result = program({reinterpret_cast<TProgramInstance*>(ProgramInstance()),
                              CommandLineArguments(), StartupShowCommand()});
  if (com) CoUninitialize();
  return result;
}

}  // namespace tolvarix

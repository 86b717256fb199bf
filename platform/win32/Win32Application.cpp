// The application object, the error box's disabling of windows, resources and the program's start
// on Win32.
//
// Implements: the hidden application window (top-level, zero size, no owner, titled by Title, the
// owner of the main window and of every error box), the message loop with the start-up show
// state, Terminate through PostQuitMessage, agreeing to end a session, error boxes that stay
// above the stay-on-top main window, and resources (RCDATA, icons).
// The message loop hands every key pressed in a form to the form's shortcuts before translating
// it, as an accelerator table would.
// Left out: multi-document filtering of messages, and every part of an application object the
// program does not use.
#include <algorithm>
#include <exception>
#include <vector>

#include "core/FloatEnvironment.h"
#include "platform/Forms.h"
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
  Guard(nullptr, [&] {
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
  Guard(nullptr, [&] {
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
        // The session ends once this returns: the windows are freed now, as at a normal end.
        while (!Application->Components().empty())
          delete Application->Components().back();
        ExitProcess(0);
      }
      return 0;
    case WM_CLOSE:
      if (Application && Application->MainForm()) Application->MainForm()->Close();
      return 0;
    case WM_SIZE:
      // A program started minimized shows its main form once it is restored.
      if (wParam == SIZE_RESTORED && Application && Application->MainForm() &&
          !Application->MainForm()->Native()->shown) {
        Application->MainForm()->Show();
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// ---- The application object

TApplication::TApplication() : TComponent(nullptr), Handle(MakeApplicationWindow()) {
  Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  DestroyWindow(Handle);
  if (Application == this) Application = nullptr;
}

TApplication::TTitle& TApplication::TTitle::operator=(std::string_view title) {
  SetWindowTextA(application_.Handle, std::string(title).c_str());
  return *this;
}

TApplication::TTitle::operator std::string() const {
  char caption[256];
  const int length = GetWindowTextA(application_.Handle, caption, sizeof caption);
  return std::string(caption, static_cast<std::size_t>(std::max(length, 0)));
}

void TApplication::Run() {
  if (mainForm_ && ShowMainForm) {
    const int show = StartupShowCommand();
    if (show == SW_SHOWMINNOACTIVE) {
      // Minimized: the main form is shown when the application window is restored.
      ShowWindow(Handle, SW_SHOWMINNOACTIVE);
    } else {
      mainForm_->Native()->showCommand =
          show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
      mainForm_->Show();
    }
  }
  while (!terminated_)
    HandleMessage();
}

void TApplication::HandleMessage() {
  MSG message;
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    WaitMessage();  // an idle program uses no processor time
    return;
  }
  if (message.message == WM_QUIT) {
    terminated_ = true;
    return;
  }
  if (IsShortCutMessage(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::CancelMode() {
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

// ---- The windows an error box disables

TDisabledWindows::TDisabledWindows() : active_(GetActiveWindow()) {
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow,
                    reinterpret_cast<LPARAM>(&windows_));
  for (const HWND window : windows_)
    EnableWindow(window, FALSE);
  if (boxesUp++ == 0)
    boxHook = SetWindowsHookExA(WH_CBT, PutBoxOnTop, nullptr, GetCurrentThreadId());
}

TDisabledWindows::~TDisabledWindows() {
  if (--boxesUp == 0 && boxHook) {
    UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
  }
  for (const HWND window : windows_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (active_ && IsWindow(active_)) SetActiveWindow(active_);
}

// ---- Resources

std::string LoadResourceText(std::string_view name) {
  const std::string resourceName(name);
  const HRSRC found = FindResourceA(nullptr, resourceName.c_str(), MAKEINTRESOURCEA(10));  // RCDATA
  const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw EResNotFound("Resource " + resourceName + " not found");
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

void FindIconResource(std::string_view name) {
  const std::string resourceName(name);
  if (!FindResourceA(nullptr, resourceName.c_str(), MAKEINTRESOURCEA(14))) {  // RT_GROUP_ICON
    throw EResNotFound("Resource " + resourceName + " not found");
  }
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

int RunProgram(int, char**, int(WINAPI* entry)(HINSTANCE, HINSTANCE, LPSTR, int)) {
  InitFloatEnvironment();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // COM, for the accessible names that the controls give their windows.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  int result = 0;
  try {
    TApplication application;
    result = entry(ProgramInstance(), nullptr, CommandLineArguments(), StartupShowCommand());
  } catch (const std::exception& error) {
    // The application window could not be made, or an error outside the Exception family.
    MessageBoxA(nullptr, error.what(), "Tolvarix", MB_OK | MB_ICONSTOP);
  }
  if (com) CoUninitialize();
  return result;
}

}  // namespace tolvarix

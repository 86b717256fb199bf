// SPDX-License-Identifier: MIT
// The form of platform/Backend.h on Win32: a TForm is a top-level window of a class named after
// the form class, owned by the application window, whose messages WindowProcedure hands to
// FormMessage inside the form's MainWndProc. A click on a tool button arrives here as WM_COMMAND
// from the bar and is handled inside the bar's MainWndProc; a bar's tooltip asks here for a
// button's text (TTN_GETDISPINFO).
//
// Implements: the form operations of Backend.h (the window's class, caption, styles, size and
// icon, the form's shortcuts, placing, showing and hiding) and the move to a screen of another
// resolution (WM_GETDPISCALEDSIZE, WM_DPICHANGED). The form's shortcuts are looked up by the
// message loop (IsShortCutMessage).
// Left out: scroll bars, docking, and every setting the program does not use.
#include <memory>

#include "platform/Backend.h"
#include "platform/win32/Win32Native.h"

#include <commctrl.h>

namespace tolvarix {
namespace {

// The record of the tool button whose tooltip the bar's tooltip control `header` asks for.
const TNativeControl* HintedButton(const TForm& form, const NMHDR& header) {
  for (TComponent* component : form.Components()) {
    auto* button = dynamic_cast<TToolButton*>(component);
    const TNativeControl* native = button ? button->Native() : nullptr;
    if (!native || !native->bar || static_cast<UINT_PTR>(native->command) != header.idFrom) {
      continue;
    }
    if (header.hwndFrom == native->bar ||
        header.hwndFrom ==
            reinterpret_cast<HWND>(SendMessageA(native->bar, TB_GETTOOLTIPS, 0, 0))) {
      return native;
    }
  }
  return nullptr;
}

LRESULT FormMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& form = static_cast<TForm&>(control);
  const TNativeControl& native = *form.Native();
  const HWND active = native.activeWindow;
  switch (message) {
    case WM_CLOSE:
      form.Close();
      return 0;
    case WM_ACTIVATE:
      // An activated form gives the keyboard focus to its active control.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && active) {
        SetFocus(active);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (active) {
        SetFocus(active);
        return 0;
      }
      break;
    case WM_GETDPISCALEDSIZE: {
      // The window is about to move to a screen of another resolution: its size there is the
      // design's client area scaled to that resolution, in a frame drawn at it.
      const int dpi = static_cast<int>(wParam);
      *reinterpret_cast<SIZE*>(lParam) = WindowSizeForClient(
          ScaleToDpi(form.ClientWidth(), dpi), ScaleToDpi(form.ClientHeight(), dpi),
          static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
          static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), dpi);
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The window moved to a screen of another resolution: the controls show the design scaled
      // to it, with new fonts, and the window takes the place and size the system suggests.
      form.ChangeDpi(HIWORD(wParam));
      const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      return 0;
    }
    case WM_COMMAND:
      // A click on a tool button: the bar's button of that command is pressed.
      if (auto* bar = lParam ? NativeOf(reinterpret_cast<HWND>(lParam)) : nullptr;
          bar && bar->control && dynamic_cast<TToolBar*>(bar->control)) {
        auto* toolBar = static_cast<TToolBar*>(bar->control);
        toolBar->MainWndProc([&] {
          for (TToolButton* button : toolBar->Buttons()) {
            if (button->Native()->command == LOWORD(wParam)) button->Press();
          }
        });
        return 0;
      }
      break;
    case WM_NOTIFY: {
      // A tool bar's tooltip asks for the text of a button: its hint.
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.code != TTN_GETDISPINFOA && header.code != TTN_GETDISPINFOW) break;
      const TNativeControl* button = HintedButton(form, header);
      if (!button) break;
      if (header.code == TTN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
        info.hinst = nullptr;
        info.lpszText = const_cast<wchar_t*>(button->wideTooltip.c_str());
      } else {
        auto& info = *reinterpret_cast<NMTTDISPINFOA*>(lParam);
        info.hinst = nullptr;
        info.lpszText = const_cast<char*>(button->tooltip.c_str());
      }
      return 0;
    }
    default:
      break;
  }
  return DefaultHandling(native, window, message, wParam, lParam);
}

}  // namespace

// ---- The form

TNativeControl* CreateFormNative(TForm& form, std::string_view formClassName) {
  auto native = std::make_unique<TNativeControl>();
  const HINSTANCE instance = ProgramInstance();
  const std::string className(formClassName);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExA(instance, className.c_str(), &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassExA(&windowClass)) throw Exception("Cannot register " + className);
  }
  // Owned by the application window; the style comes with the form's settings. It is made at the
  // centre of the screen, where it is shown, so that it has that screen's resolution from the
  // start.
  const HWND window =
      CreateWindowExA(0, className.c_str(), "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      Application ? Application->Handle : nullptr, nullptr, instance, nullptr);
  if (!window) throw Exception("Cannot create the window of " + className);
  Attach(*native, form, window, FormMessage, false);
  return native.release();
}

int FormDpi(const TNativeControl& form) {
  return WindowDpi(form.window);
}

void SetFormCaption(TNativeControl& form, std::string_view caption) {
  SetWindowTextA(form.window, std::string(caption).c_str());
}

// The message loop looks every key pressed in the form up (IsShortCutMessage).
void AddFormShortCut(TForm&, TKeyChord) {}

bool IsShortCutMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || !message.hwnd || message.wParam > 0xFF || !Application) {
    return false;
  }
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (TComponent* component : Application->Components()) {
    auto* form = dynamic_cast<TForm*>(component);
    if (!form || !form->Native() || form->Native()->window != root) continue;
    // A digit of the top row or a letter is its own virtual-key code; a digit of the number pad
    // is VK_NUMPAD0 and on.
    const auto code = static_cast<int>(message.wParam);
    TKeyChord key;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
      key.key = static_cast<char>(code);
    } else if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) {
      key.key = static_cast<char>('0' + (code - VK_NUMPAD0));
      key.numberPad = true;
    } else {
      return false;
    }
    key.shift = GetKeyState(VK_SHIFT) < 0;
    key.ctrl = GetKeyState(VK_CONTROL) < 0;
    key.alt = GetKeyState(VK_MENU) < 0;
    return form->IsShortCut(key);
  }
  return false;
}

void ApplyFormSettings(TNativeControl& form, const TFormSettings& settings) {
  const HWND window = form.window;
  form.activeWindow = settings.activeControl ? settings.activeControl->window : nullptr;
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  switch (settings.borderStyle) {
    case TForm::TBorderStyle::kToolWindow:
      // A small caption with a close box only, and a thin frame that cannot be dragged.
      exStyle |= WS_EX_TOOLWINDOW;
      break;
    case TForm::TBorderStyle::kSingle:
      style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case TForm::TBorderStyle::kSizeable:
      style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
  }
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(exStyle));
  const SIZE size = WindowSizeForClient(settings.clientWidth, settings.clientHeight, style, exStyle,
                                        settings.dpi);
  SetWindowPos(window,
               settings.formStyle == TForm::TFormStyle::kStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST,
               0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (!settings.icon.empty()) {
    const HINSTANCE instance = ProgramInstance();
    const std::string icon(settings.icon);
    const auto big = LoadImageA(instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON), LR_SHARED);
    const auto small = LoadImageA(instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
}

// The program's windows keep off the task bar through the application window's style.
void BeginFormWindow(TNativeControl&, const TFormSettings&, bool) {}

void PrepareFirstShow(TNativeControl&, bool) {}

TSize FrameSize(TNativeControl& form) {
  RECT bounds;
  GetWindowRect(form.window, &bounds);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

TSize ScreenSize(TNativeControl&) {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void MoveFrame(TNativeControl& form, int left, int top) {
  SetWindowPos(form.window, nullptr, left, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void ShowFormWindow(TNativeControl& form, bool, bool maximized) {
  // The application window is visible, at zero size, while a form of the program is.
  if (Application) ShowWindow(Application->Handle, SW_SHOWNOACTIVATE);
  ShowWindow(form.window, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  SetForegroundWindow(form.window);
}

void HideFormWindow(TNativeControl& form, bool mainForm) {
  ShowWindow(form.window, SW_HIDE);
  if (mainForm && Application) ShowWindow(Application->Handle, SW_HIDE);
}

bool FormWindowVisible(const TNativeControl& form) {
  return IsWindowVisible(form.window) != FALSE;
}

}  // namespace tolvarix

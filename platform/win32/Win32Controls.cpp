// SPDX-License-Identifier: MIT
// The controls of platform/Backend.h on Win32 and comctl32, but the form (Win32Form.cpp): a TEdit
// is an EDIT control, a TToolBar a comctl32 tool bar whose buttons are the TToolButtons. Every
// message to these windows goes through WindowProcedure and is handled inside the MainWndProc of
// its control; a click on a tool button arrives at the form as WM_COMMAND from the bar and is
// handled inside the bar's MainWndProc.
//
// A control's window is made with the control, as a child of the hidden application window, and
// moves into its parent's window when the control is placed there.
//
// Implements: the operations of Backend.h of every control, the edit field, and the tool bar with
// its buttons (windows, text, focus reports, fonts, the buttons' layout and down state). A hint is
// a tool button's tooltip, which the bar's own tooltip control shows (TTN_GETDISPINFO, answered by
// the form), and, for every control, its name for Microsoft Active Accessibility, given to the
// standard accessible object of its window by dynamic annotation (IAccPropServices,
// PROPID_ACC_NAME). comctl32 keeps no check state of its own: every button is a plain one
// (BTNS_BUTTON), drawn checked (TBSTATE_CHECKED) when the shared side says it is down, and a click
// only reports TToolButton::Press.
// Left out: scroll bars, docking, images on buttons, tab-stop navigation, and every setting the
// program does not use.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/win32/Win32Native.h"

#include <commctrl.h>
#include <oleacc.h>

namespace tolvarix {
namespace {

// A new child window of a system class, parked in the application window until its control is
// placed.
HWND MakeChildWindow(const char* className, DWORD style, DWORD exStyle) {
  const HWND window = CreateWindowExA(exStyle, className, "", WS_CHILD | WS_CLIPSIBLINGS | style, 0,
                                      0, 0, 0, Application ? Application->Handle : HWND_MESSAGE,
                                      nullptr, ProgramInstance(), nullptr);
  if (!window) throw Exception(std::string("Cannot create a window of class ") + className);
  return window;
}

// The identifiers of dynamic annotation, written out here: the import library that holds them
// would add oleacc.dll to the program's imports, which COM loads only when it is asked for.
constexpr GUID kAccPropServicesClass{
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface{
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kAccNameProperty{
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

std::wstring Widen(std::string_view text) {
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(std::max(wide, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, result.data(), wide);
  return result;
}

// The window whose standard accessible object stands for a control, and the child of that object:
// a tool button is a child of its bar's client object, numbered from 1 in the bar's order.
std::pair<HWND, DWORD> AccessibleOf(const TNativeControl& native) {
  if (native.window) return {native.window, CHILDID_SELF};
  if (!native.bar || !native.command) return {nullptr, 0};
  const auto index =
      SendMessageA(native.bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(native.command), 0);
  if (index < 0) return {nullptr, 0};
  return {native.bar, static_cast<DWORD>(index + 1)};
}

// Sets (`name`) or clears (null) the accessible name of a control. Where COM or oleacc is not
// there, the control keeps the name its window's standard object gives it.
void AnnotateName(const TNativeControl& native, const wchar_t* name) {
  const auto [window, child] = AccessibleOf(native);
  if (!window) return;
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                              kAccPropServicesInterface, reinterpret_cast<void**>(&services)))) {
    return;
  }
  if (name) {
    services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), child, kAccNameProperty,
                             name);
  } else {
    services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), child, &kAccNameProperty, 1);
  }
  services->Release();
}

// ---- What each kind of control does with its messages

LRESULT EditMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& edit = static_cast<TEdit&>(control);
  const TNativeControl& native = *edit.Native();
  switch (message) {
    case WM_CHAR: {
      // A typed character goes to the field's KeyPress (OnKeyPress) first. A handler may change
      // it or set it to 0 to keep it from the field; an error in the handler keeps it from the
      // field as well.
      const char typed = static_cast<char>(wParam);
      char key = typed;
      edit.KeyPress(key);
      if (key == 0) return 0;
      if (key != typed) wParam = static_cast<unsigned char>(key);
      break;
    }
    case WM_SETFOCUS: {
      // Win32 does not tell whether the focus comes back with the window's activation: a field
      // that was not left is never entered again.
      const LRESULT result = DefaultHandling(native, window, message, wParam, lParam);
      edit.DoEnter((GetKeyState(VK_LBUTTON) & 0x8000) != 0, true);
      return result;
    }
    case WM_KILLFOCUS: {
      // The field is left only when the focus goes to another window of its form.
      const auto next = reinterpret_cast<HWND>(wParam);
      if (next && GetAncestor(next, GA_ROOT) == GetAncestor(window, GA_ROOT)) edit.DoExit();
      break;
    }
    default:
      break;
  }
  return DefaultHandling(native, window, message, wParam, lParam);
}

LRESULT ToolBarMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  TNativeControl& native = *control.Native();
  if (message == WM_NCCALCSIZE && native.topStrip > 0) {
    const LRESULT result = DefaultHandling(native, window, message, wParam, lParam);
    // The first rectangle is the window's, made the client area's.
    reinterpret_cast<RECT*>(lParam)->top += native.topStrip;
    return result;
  }
  if (message == WM_NCPAINT && native.topStrip > 0) {
    // The strip has the face of the bar.
    if (const HDC dc = GetWindowDC(window)) {
      RECT strip;
      GetWindowRect(window, &strip);
      OffsetRect(&strip, -strip.left, -strip.top);
      strip.bottom = native.topStrip;
      FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
      ReleaseDC(window, dc);
    }
    return 0;
  }
  return DefaultHandling(native, window, message, wParam, lParam);
}

HFONT MakeFont(const TFont& font) {
  // Where the face is not installed, the system maps it to a sans-serif face of the same height.
  return CreateFontA(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic,
                     font.Underline, font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     font.Name.c_str());
}

}  // namespace

TNativeControl* NativeOf(HWND window) {
  return reinterpret_cast<TNativeControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Attach(TNativeControl& native, TWinControl& control, HWND window,
            TNativeControl::THandler handler, bool systemClass) {
  native.window = window;
  native.control = &control;
  native.handler = handler;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&native));
  if (systemClass) {
    native.systemProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProcedure)));
  }
}

LRESULT DefaultHandling(const TNativeControl& native, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  return native.systemProcedure
             ? CallWindowProcA(native.systemProcedure, window, message, wParam, lParam)
             : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  TNativeControl* native = NativeOf(window);
  if (native && native->control) {
    native->control->MainWndProc(
        [&] { result = native->handler(*native->control, window, message, wParam, lParam); });
  } else if (native) {
    // The control is being destroyed: its window gets the default handling only.
    result = DefaultHandling(*native, window, message, wParam, lParam);
  } else if (Application && window == Application->Handle) {
    MainWndProc(Application, [&] { result = ApplicationMessage(window, message, wParam, lParam); });
  } else {
    result = DefWindowProcA(window, message, wParam, lParam);
  }
  return result;
}

// ---- Every control

void DetachNative(TNativeControl& native) {
  native.control = nullptr;
}

void FreeNative(TNativeControl* native) {
  if (!native) return;
  if (native->named) AnnotateName(*native, nullptr);
  if (native->window) DestroyWindow(native->window);
  if (native->font) DeleteObject(native->font);
  delete native;
}

void SetNativeHint(TNativeControl& native, std::string_view tooltip, std::string_view name) {
  native.tooltip = std::string(tooltip);
  native.wideTooltip = Widen(tooltip);
  if (name.empty() && !native.named) return;
  const std::wstring wideName = Widen(name);
  AnnotateName(native, name.empty() ? nullptr : wideName.c_str());
  native.named = !name.empty();
}

void SetNativeParent(TNativeControl& native, TNativeControl* parent) {
  const HWND parentWindow = parent ? parent->window : nullptr;
  if (native.window && parentWindow) {
    ::SetParent(native.window, parentWindow);
    ShowWindow(native.window, SW_SHOWNA);  // a child is visible with its window
  }
}

void SetNativeName(TNativeControl&, std::string_view) {}

void SetNativeBounds(TNativeControl& native, int left, int top, int width, int height) {
  if (native.window && (GetWindowLongA(native.window, GWL_STYLE) & WS_CHILD)) {
    MoveWindow(native.window, left, top, width, height, TRUE);
  }
}

void SetNativeFont(TNativeControl& native, const TFont& font) {
  if (!native.window) return;
  const HFONT handle = MakeFont(font);
  SendMessageA(native.window, WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
  if (native.font) DeleteObject(native.font);
  native.font = handle;
}

// ---- The edit field

TNativeControl* CreateEditNative(TEdit& edit) {
  auto native = std::make_unique<TNativeControl>();
  Attach(*native, edit, MakeChildWindow("EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE),
         EditMessage, true);
  return native.release();
}

std::string EditText(const TNativeControl& edit) {
  const HWND window = edit.window;
  const auto length = static_cast<std::size_t>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(length + 1, '\0');
  const auto copied = static_cast<std::size_t>(SendMessageA(
      window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

void SetEditText(TNativeControl& edit, std::string_view text) {
  const std::string terminated(text);
  SendMessageA(edit.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

void SelectEditText(TNativeControl& edit) {
  SendMessageA(edit.window, EM_SETSEL, 0, -1);
}

void SetEditMaxLength(TNativeControl& edit, int maxLength) {
  // 0 lifts the edit control's own limit of 32,767 characters to the largest it knows.
  SendMessageA(edit.window, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

// ---- The tool bar and its buttons

TNativeControl* CreateToolBarNative(TToolBar& bar) {
  auto native = std::make_unique<TNativeControl>();
  // No divider line (no edge borders), no docking to the parent's top edge, no resizing of its
  // own, buttons with text and no images.
  // Its own tooltips ask the window the bar lies in for each button's text.
  const HWND window = MakeChildWindow(
      TOOLBARCLASSNAMEA,
      CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_TOP | TBSTYLE_TOOLTIPS, 0);
  SendMessageA(window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(window, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  // Attached last: the bar's messages go through its control once the control holds the record.
  Attach(*native, bar, window, ToolBarMessage, true);
  return native.release();
}

// A button is a part of its bar's window, which holds it from ArrangeToolBar on.
TNativeControl* CreateToolButtonNative(TToolButton&) {
  return new TNativeControl;
}

// comctl32 lays the buttons out itself, in the order given, a Wrap button ending its row. Every
// button is a plain one, which comctl32 never checks: a check button is drawn checked when it is
// down.
void ArrangeToolBar(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                    int height, bool flat) {
  const HWND window = bar.window;
  // Clicks arrive at the window the bar lies in.
  if (const HWND parent = GetParent(window)) {
    SendMessageA(window, TB_SETPARENT, reinterpret_cast<WPARAM>(parent), 0);
  }
  if (flat) SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | TBSTYLE_FLAT);
  int command = 1;
  for (const TButtonLayout& layout : buttons) {
    TNativeControl& native = *layout.button;
    native.command = command++;
    native.bar = window;
    TBBUTTON item{};
    item.iBitmap = I_IMAGENONE;
    item.idCommand = native.command;
    item.fsState =
        static_cast<BYTE>(TBSTATE_ENABLED | (layout.check && layout.down ? TBSTATE_CHECKED : 0) |
                          (layout.wrap ? TBSTATE_WRAP : 0));
    item.fsStyle = BTNS_BUTTON;
    item.iString = reinterpret_cast<INT_PTR>(layout.caption.c_str());
    SendMessageA(window, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&item));
  }
  SizeToolBarButtons(bar, buttons, width, height);
}

void SizeToolBarButtons(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                        int height) {
  // Every button width x height, whatever its caption, each row after the one before.
  const HWND window = bar.window;
  SendMessageA(window, TB_SETBUTTONWIDTH, 0, MAKELPARAM(width, width));
  SendMessageA(window, TB_SETBUTTONSIZE, 0, MAKELPARAM(width, height));
  // The bar keeps a margin of its own above the first row that it does not scale; where that is
  // less than the first row's place, a strip above its client area makes up the rest.
  RECT first{};
  if (buttons.empty() ||
      !SendMessageA(window, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first))) {
    return;
  }
  const int strip = std::max(0, buttons.front().top - static_cast<int>(first.top));
  if (strip != bar.topStrip) {
    bar.topStrip = strip;
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

void SetButtonCaption(TNativeControl& button, std::string_view caption) {
  if (!button.bar) return;
  std::string text(caption);
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT;
  info.pszText = text.data();
  SendMessageA(button.bar, TB_SETBUTTONINFOA, static_cast<WPARAM>(button.command),
               reinterpret_cast<LPARAM>(&info));
}

void ShowButtonsDown(TNativeControl& bar, const std::vector<TButtonDown>& buttons) {
  for (const TButtonDown& button : buttons) {
    SendMessageA(bar.window, TB_CHECKBUTTON, static_cast<WPARAM>(button.button->command),
                 MAKELPARAM(button.down ? TRUE : FALSE, 0));
  }
}

}  // namespace tolvarix

// The controls on Win32 and comctl32: a TForm is a top-level window of a class named after the
// form class, owned by the application window; a TEdit is an EDIT control, a TToolBar a comctl32
// tool bar whose buttons are the TToolButtons. Every message to these windows goes through
// WindowProcedure and is handled inside the MainWndProc of its control; a click on a tool button
// arrives at the form as WM_COMMAND from the bar and is handled inside the bar's MainWndProc.
//
// A control's window is made with the control, as a child of the hidden application window, and
// moves into its parent's window when the control is placed there.
//
// A hint is a tool button's tooltip, which the bar's own tooltip control shows (TTN_GETDISPINFO),
// and, for every control, its name for Microsoft Active Accessibility, given to the standard
// accessible object of its window by dynamic annotation (IAccPropServices, PROPID_ACC_NAME).
//
// Left out: scroll bars, docking, images on buttons, tab-stop navigation, and every setting the
// program does not use.
#include <algorithm>
#include <vector>

#include "platform/Forms.h"
#include "platform/win32/Win32Native.h"

#include <commctrl.h>
#include <oleacc.h>

namespace tolvarix {
namespace {

TNativeControl* NativeOf(HWND window) {
  return reinterpret_cast<TNativeControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Binds `window` to `control`: from now on WindowProcedure hands its messages to `handler`. A
// window of a system class keeps its class's procedure for the default handling.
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

// The window whose standard accessible object stands for `control`, and the child of that object:
// a tool button is a child of its bar's client object, numbered from 1 in the bar's order.
std::pair<HWND, DWORD> AccessibleOf(const TControl& control) {
  if (control.Native()->window) return {control.Native()->window, CHILDID_SELF};
  const TWinControl* bar = control.Parent();
  const int command = control.Native()->command;
  if (!bar || !bar->Native() || !bar->Native()->window || !command) return {nullptr, 0};
  const auto index =
      SendMessageA(bar->Native()->window, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
  if (index < 0) return {nullptr, 0};
  return {bar->Native()->window, static_cast<DWORD>(index + 1)};
}

// Sets (`name`) or clears (null) the accessible name of `control`. Where COM or oleacc is not
// there, the control keeps the name its window's standard object gives it.
void AnnotateName(const TControl& control, const wchar_t* name) {
  const auto [window, child] = AccessibleOf(control);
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

// The tool button whose tooltip the bar's tooltip control `header` asks for.
TToolButton* HintedButton(const TForm& form, const NMHDR& header) {
  for (TComponent* component : form.Components()) {
    auto* button = dynamic_cast<TToolButton*>(component);
    if (!button || !button->Parent() ||
        static_cast<UINT_PTR>(button->Native()->command) != header.idFrom) {
      continue;
    }
    const HWND bar = button->Parent()->Native()->window;
    if (header.hwndFrom == bar ||
        header.hwndFrom == reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0))) {
      return button;
    }
  }
  return nullptr;
}

// ---- What each kind of control does with its messages

LRESULT FormMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& form = static_cast<TForm&>(control);
  const TNativeControl& native = *form.Native();
  const HWND active = form.ActiveControl() ? form.ActiveControl()->Native()->window : nullptr;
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
    case WM_COMMAND:
      // A click on a tool button: the bar's button of that command runs its OnClick, after the
      // bar has changed the down state of the button and its group.
      if (auto* bar = lParam ? NativeOf(reinterpret_cast<HWND>(lParam)) : nullptr;
          bar && bar->control && dynamic_cast<TToolBar*>(bar->control)) {
        auto* toolBar = static_cast<TToolBar*>(bar->control);
        bar->clicked = true;
        toolBar->MainWndProc([&] {
          for (TToolButton* button : toolBar->Buttons()) {
            if (button->Native()->command == LOWORD(wParam) && button->OnClick) {
              button->OnClick(button);
            }
          }
        });
        return 0;
      }
      break;
    case WM_NOTIFY: {
      // A tool bar's tooltip asks for the text of a button: its hint.
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.code != TTN_GETDISPINFOA && header.code != TTN_GETDISPINFOW) break;
      const TToolButton* button = HintedButton(form, header);
      if (!button) break;
      if (header.code == TTN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
        info.hinst = nullptr;
        info.lpszText = const_cast<wchar_t*>(button->Native()->tooltip.c_str());
      } else {
        auto& info = *reinterpret_cast<NMTTDISPINFOA*>(lParam);
        info.hinst = nullptr;
        info.lpszText = const_cast<char*>(button->ShowHint() ? button->Hint().c_str() : "");
      }
      return 0;
    }
    default:
      break;
  }
  return DefaultHandling(native, window, message, wParam, lParam);
}

LRESULT EditMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& edit = static_cast<TEdit&>(control);
  TNativeControl& native = *edit.Native();
  switch (message) {
    case WM_CHAR:
      // A typed character goes to OnKeyPress first. A handler may change it or set it to 0 to
      // keep it from the field; an error in the handler keeps it from the field as well.
      if (edit.OnKeyPress) {
        char key = static_cast<char>(wParam);
        edit.OnKeyPress(&edit, key);
        if (key == 0) return 0;
        wParam = static_cast<unsigned char>(key);
      }
      break;
    case WM_SETFOCUS: {
      // AutoSelect: entering the field selects its text, unless a click entered it. The focus
      // coming back with the window's activation (after an error box, say) does not enter it
      // again, so a text the user was editing keeps its caret.
      const LRESULT result = DefaultHandling(native, window, message, wParam, lParam);
      if (native.autoSelect && !native.entered && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
        SendMessageA(window, EM_SETSEL, 0, -1);
      }
      native.entered = true;
      return result;
    }
    case WM_KILLFOCUS: {
      // The field is left only when the focus goes to another window of its form.
      const auto next = reinterpret_cast<HWND>(wParam);
      if (next && GetAncestor(next, GA_ROOT) == GetAncestor(window, GA_ROOT)) {
        native.entered = false;
      }
      break;
    }
    default:
      break;
  }
  return DefaultHandling(native, window, message, wParam, lParam);
}

// The checked state of each button of a bar.
std::vector<bool> CheckedButtons(HWND bar) {
  std::vector<bool> checked;
  const auto count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    checked.push_back((button.fsState & TBSTATE_CHECKED) != 0);
  }
  return checked;
}

LRESULT ToolBarMessage(TWinControl& control, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  TNativeControl& native = *control.Native();
  if (message != WM_LBUTTONUP) return DefaultHandling(native, window, message, wParam, lParam);
  // A press released over another button, or outside the buttons, is no click and changes no
  // button; some versions of comctl32 check the pressed button anyway, so the states are put
  // back when no click came of the release.
  const std::vector<bool> before = CheckedButtons(window);
  native.clicked = false;
  const LRESULT result = DefaultHandling(native, window, message, wParam, lParam);
  if (!native.clicked && CheckedButtons(window) != before) {
    for (std::size_t i = 0; i < before.size(); ++i) {
      TBBUTTON button{};
      SendMessageA(window, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
      SendMessageA(window, TB_CHECKBUTTON, static_cast<WPARAM>(button.idCommand),
                   MAKELPARAM(before[i] ? TRUE : FALSE, 0));
    }
  }
  return result;
}

HFONT MakeFont(const TFont& font) {
  // Where the face is not installed, the system maps it to a sans-serif face of the same height.
  return CreateFontA(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic,
                     font.Underline, font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     font.Name.c_str());
}

}  // namespace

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
    Guard(Application, [&] { result = ApplicationMessage(window, message, wParam, lParam); });
  } else {
    result = DefWindowProcA(window, message, wParam, lParam);
  }
  return result;
}

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  if (native_) native_->control = nullptr;
  DestroyComponents();
  if (native_ && native_->named) AnnotateName(*this, nullptr);
  if (native_ && native_->window) DestroyWindow(native_->window);
  if (native_ && native_->font) DeleteObject(native_->font);
}

void TControl::SetParent(TWinControl* parent) {
  parent_ = parent;
  const HWND window = native_ ? native_->window : nullptr;
  const HWND parentWindow = parent && parent->Native() ? parent->Native()->window : nullptr;
  if (window && parentWindow) {
    ::SetParent(window, parentWindow);
    ShowWindow(window, SW_SHOWNA);  // a child is visible with its window
  }
  if (parentFont_ && parent) {
    font_ = parent->Font();
    ApplyFont();
  }
}

void TControl::ApplyName() {}

void TControl::ApplyBounds() {
  const HWND window = native_ ? native_->window : nullptr;
  if (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
    MoveWindow(window, left_, top_, width_, height_, TRUE);
  }
}

void TControl::ApplyFont() {
  if (!native_ || !native_->window) return;
  const HFONT font = MakeFont(font_);
  SendMessageA(native_->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (native_->font) DeleteObject(native_->font);
  native_->font = font;
}

void TControl::ApplyHint() {
  if (!native_) return;
  native_->tooltip = ShowHint() ? Widen(hint_) : std::wstring();
  const std::wstring name = Widen(AccessibleName());
  if (name.empty() && !native_->named) return;
  AnnotateName(*this, name.empty() ? nullptr : name.c_str());
  native_->named = !name.empty();
}

// ---- TEdit

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  native_ = std::make_unique<TNativeControl>();
  Attach(*native_, *this, MakeChildWindow("EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE),
         EditMessage, true);
  SetMaxLength(0);
}

std::string TEdit::Text() const {
  const HWND window = native_->window;
  const auto length = static_cast<std::size_t>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(length + 1, '\0');
  const auto copied = static_cast<std::size_t>(SendMessageA(
      window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

void TEdit::SetText(std::string_view text) {
  const std::string terminated(text);
  SendMessageA(native_->window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

void TEdit::SelectAll() {
  SendMessageA(native_->window, EM_SETSEL, 0, -1);
}

void TEdit::SetAutoSelect(bool autoSelect) {
  native_->autoSelect = autoSelect;
}

void TEdit::SetMaxLength(int maxLength) {
  // 0 lifts the edit control's own limit of 32,767 characters to the largest it knows.
  SendMessageA(native_->window, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(maxLength, 0)), 0);
}

// ---- TToolBar and TToolButton

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  native_ = std::make_unique<TNativeControl>();
  // No divider line (no edge borders), no docking to the parent's top edge, no resizing of its
  // own, buttons with text and no images.
  // Its own tooltips, which ask the bar's parent for each button's text.
  const HWND window = MakeChildWindow(
      TOOLBARCLASSNAMEA,
      CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_TOP | TBSTYLE_TOOLTIPS, 0);
  Attach(*native_, *this, window, ToolBarMessage, true);
  SendMessageA(window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(window, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
}

void TToolBar::ArrangeButtons() {
  const HWND window = native_->window;
  // Clicks arrive at the window the bar lies in.
  if (const HWND parent = GetParent(window)) {
    SendMessageA(window, TB_SETPARENT, reinterpret_cast<WPARAM>(parent), 0);
  }
  if (flat_) SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | TBSTYLE_FLAT);
  int command = 1;
  for (TToolButton* button : Buttons()) {
    TNativeControl& native = *button->Native();
    native.command = command++;
    const bool check = button->Style() == TToolButton::TStyle::Check;
    TBBUTTON item{};
    item.iBitmap = I_IMAGENONE;
    item.idCommand = native.command;
    item.fsState =
        static_cast<BYTE>(TBSTATE_ENABLED | (check && native.down ? TBSTATE_CHECKED : 0) |
                          (button->Wrap() ? TBSTATE_WRAP : 0));
    // Adjacent grouped check buttons form one group, in which exactly one button is down.
    item.fsStyle = static_cast<BYTE>(!check              ? BTNS_BUTTON
                                     : button->Grouped() ? BTNS_CHECKGROUP
                                                         : BTNS_CHECK);
    const std::string caption = button->Caption();
    item.iString = reinterpret_cast<INT_PTR>(caption.c_str());
    SendMessageA(window, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&item));
  }
  // Every button ButtonWidth x ButtonHeight, whatever its caption.
  SendMessageA(window, TB_SETBUTTONWIDTH, 0, MAKELPARAM(buttonWidth_, buttonWidth_));
  SendMessageA(window, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
}

TToolButton::TToolButton(TComponent* owner) : TControl(owner) {
  native_ = std::make_unique<TNativeControl>();
}

namespace {

HWND BarWindowOf(const TToolButton& button) {
  return button.Parent() && button.Native()->command ? button.Parent()->Native()->window : nullptr;
}

}  // namespace

void TToolButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (const HWND bar = BarWindowOf(*this)) {
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = caption_.data();
    SendMessageA(bar, TB_SETBUTTONINFOA, static_cast<WPARAM>(native_->command),
                 reinterpret_cast<LPARAM>(&info));
  }
}

bool TToolButton::Down() const {
  const HWND bar = BarWindowOf(*this);
  return bar ? SendMessageA(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(native_->command), 0) != 0
             : native_->down;
}

void TToolButton::SetDown(bool down) {
  native_->down = down;
  const HWND bar = BarWindowOf(*this);
  if (!bar || style_ != TStyle::Check) return;
  // In a group that allows no button up, the one down button stays down.
  if (!down && grouped_ && !allowAllUp_) return;
  SendMessageA(bar, TB_CHECKBUTTON, static_cast<WPARAM>(native_->command), MAKELPARAM(down, 0));
  if (!down || !grouped_) return;
  // The other buttons of the group come up: the grouped check buttons adjacent to this one.
  const std::vector<TToolButton*> buttons =
      Parent() ? static_cast<TToolBar*>(Parent())->Buttons() : std::vector<TToolButton*>{};
  const auto self = std::find(buttons.begin(), buttons.end(), this);
  const auto inGroup = [](const TToolButton* b) {
    return b->Style() == TStyle::Check && b->Grouped();
  };
  for (auto it = self; it != buttons.begin() && inGroup(*(it - 1)); --it)
    SendMessageA(bar, TB_CHECKBUTTON, static_cast<WPARAM>((*(it - 1))->native_->command), 0);
  for (auto it = self + 1; it != buttons.end() && inGroup(*it); ++it)
    SendMessageA(bar, TB_CHECKBUTTON, static_cast<WPARAM>((*it)->native_->command), 0);
}

// ---- TForm

TForm::TForm(TComponent* owner, const TFormClass& formClass)
    : TWinControl(owner), formClass_(formClass) {
  native_ = std::make_unique<TNativeControl>();
  const HINSTANCE instance = ProgramInstance();
  const std::string className(formClass.ClassName);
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
  // Owned by the application window; the style comes with the form's settings (Loaded).
  const HWND window =
      CreateWindowExA(0, className.c_str(), "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      Application ? Application->Handle : nullptr, nullptr, instance, nullptr);
  if (!window) throw Exception("Cannot create the window of " + className);
  Attach(*native_, *this, window, FormMessage, false);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  SetWindowTextA(native_->window, caption_.c_str());
}

// The message loop looks every key pressed in the form up (IsShortCutMessage).
void TForm::ApplyShortCut(TShortCut) {}

bool IsShortCutMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || !message.hwnd || message.wParam > 0xFF || !Application) {
    return false;
  }
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (TComponent* component : Application->Components()) {
    auto* form = dynamic_cast<TForm*>(component);
    if (!form || !form->Native() || form->Native()->window != root) continue;
    auto key = static_cast<TShortCut>(message.wParam);
    if (GetKeyState(VK_SHIFT) < 0) key |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) key |= scCtrl;
    if (GetKeyState(VK_MENU) < 0) key |= scAlt;
    return form->IsShortCut(key);
  }
  return false;
}

void TForm::Loaded() {
  TWinControl::Loaded();
  const HWND window = native_->window;
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  switch (borderStyle_) {
    case TBorderStyle::ToolWindow:
      // A small caption with a close box only, and a thin frame that cannot be dragged.
      exStyle |= WS_EX_TOOLWINDOW;
      break;
    case TBorderStyle::Single:
      style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case TBorderStyle::Sizeable:
      style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
  }
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(exStyle));
  RECT frame{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  SetWindowPos(window, formStyle_ == TFormStyle::StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0,
               frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (!icon_.empty()) {
    const HINSTANCE instance = ProgramInstance();
    const auto big = LoadImageA(instance, icon_.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON), LR_SHARED);
    const auto small =
        LoadImageA(instance, icon_.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
}

void TForm::Show() {
  const HWND window = native_->window;
  if (!native_->shown) {
    native_->shown = true;
    if (position_ == TPosition::ScreenCenter) {
      // The whole window is centred, never above or left of the screen's corner.
      RECT bounds;
      GetWindowRect(window, &bounds);
      const int width = bounds.right - bounds.left;
      const int height = bounds.bottom - bounds.top;
      const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
      const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
      SetWindowPos(window, nullptr, left, top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
  }
  // The application window is visible, at zero size, while a form of the program is.
  if (Application) ShowWindow(Application->Handle, SW_SHOWNOACTIVATE);
  ShowWindow(window, native_->showCommand);
  native_->showCommand = SW_SHOWNORMAL;
  SetForegroundWindow(window);
}

void TForm::Close() {
  ShowWindow(native_->window, SW_HIDE);
  if (!Application) return;
  if (Application->MainForm() == this) {
    ShowWindow(Application->Handle, SW_HIDE);
    Application->Terminate();
  }
}

bool TForm::Visible() const {
  return IsWindowVisible(native_->window) != FALSE;
}

}  // namespace tolvarix

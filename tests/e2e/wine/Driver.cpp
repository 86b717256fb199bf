// SPDX-License-Identifier: MIT
// The end-to-end test build of the Windows program: the real program (the same WinMain, window and
// platform layer) with a second thread that works its window as a person would, through window
// messages, the keyboard and the mouse, and reads what the window shows. It prints one line per
// check, "skipped - ..." for each check the Wine at hand cannot make, and "N passed, M failed,
// K skipped" once the program has ended; the program's exit code is its own. The window's design
// and its scenarios come from the tests' tables (tests/scenarios/).
//
// Usage: tolvarix-wine-e2e.exe [SCREENSHOT-FOLDER]
//   saves window.bmp (the window at start) and error.bmp (an error box above it) in the folder,
//   then starts the program twice more, maximized and minimized, as a shortcut or `start /max`
//   would, and checks that each honours its start-up show state; and once more to log off.
// Usage: tolvarix-wine-e2e.exe --shipped PROGRAM.exe
//   starts the shipped program itself, as a user does, and works it from outside: its window
//   maps, it converts one number, and Alt+F4 ends it with exit code 0.
//
// The screen's resolution is the user's setting LogPixels (HKCU\Control Panel\Desktop), 96 when
// it is not set: every size of the window is checked as the design's, scaled to it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/scenarios/WindowDesign.h"
#include "tests/scenarios/WindowScenarios.h"
#include "ui/WinMain.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {

using namespace tolvarix;
using scenarios::ButtonIndex;
using scenarios::kUnitButtonCount;
using scenarios::kUnitButtons;

DWORD programThread = 0;
// The screen's resolution, as the user set it, in pixels per inch.
int screenDpi = 96;
int passed = 0;
int failed = 0;
int skipped = 0;
std::string screenshotFolder;
// Whether the window is the shipped program's, another process's: its tool bar then answers no
// message that carries a pointer.
bool shipped = false;
const std::string kCaption(scenarios::kCaption);

// What the last wait that ran out of time awaited for how long, and what it last saw; printed
// under the check that fails with it.
std::string lastTimeout;

void Check(bool ok, const std::string& what) {
  (ok ? passed : failed)++;
  std::printf("%s - %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok && !lastTimeout.empty()) std::printf("    %s\n", lastTimeout.c_str());
  lastTimeout.clear();
  std::fflush(stdout);
}

// A check this Wine cannot make, counted apart: never a pass.
void Skip(const std::string& what, const std::string& why) {
  ++skipped;
  std::printf("skipped - %s: %s\n", what.c_str(), why.c_str());
  std::fflush(stdout);
}

void PrintSummary() {
  std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
  std::fflush(stdout);
}

// A UTF-8 text of the tests' tables in the ANSI code page, as the A functions give it: the
// micro sign is the byte 0xB5.
std::string Ansi(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  std::string ansi(wide.size() * 2, '\0');
  ansi.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                          static_cast<int>(ansi.size()), nullptr, nullptr)));
  return ansi;
}

// A button's caption as the check lines name it.
std::string CaptionOf(int index) {
  return std::string(kUnitButtons[index].caption);
}

template <class T>
void CheckEqual(const T& actual, const T& expected, const std::string& what) {
  const bool ok = actual == expected;
  Check(ok, what);
  if (!ok) {
    if constexpr (std::is_same_v<T, std::string>) {
      std::printf("    got '%s', expected '%s'\n", actual.c_str(), expected.c_str());
    } else {
      std::printf("    got %lld, expected %lld\n", static_cast<long long>(actual),
                  static_cast<long long>(expected));
    }
  }
}

// TOLVARIX_TIMEOUT_SCALE, a positive number (1 when unset or not one): every deadline of the run
// is multiplied by it, for a machine slower than this one or under load.
double TimeoutScale() {
  char text[32] = {};
  const DWORD length = GetEnvironmentVariableA("TOLVARIX_TIMEOUT_SCALE", text, sizeof text);
  if (length == 0 || length >= sizeof text) return 1;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  return end != text && *end == '\0' && scale > 0 && scale < 1000 ? scale : 1;
}

// A deadline of `milliseconds` on this machine, scaled.
DWORD Deadline(DWORD milliseconds) {
  static const double scale = TimeoutScale();
  return static_cast<DWORD>(milliseconds * scale);
}

// What the window shows, for a wait that ran out of time (defined with the windows below).
std::string Snapshot();

// Polls `condition` until it holds, for up to a minute (scaled). When it never does, the
// check that reads the result says for how long it waited and what the window last showed.
bool WaitFor(const std::function<bool()>& condition) {
  lastTimeout.clear();
  const DWORD deadline = Deadline(60000);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < deadline) {
    if (condition()) return true;
    Sleep(20);
  }
  if (condition()) return true;
  lastTimeout = "waited " + std::to_string(deadline / 1000) + " s; last seen: " + Snapshot();
  return false;
}

// The program's windows, found as a person's tools find them.
struct Window {
  HWND main = nullptr;
  HWND application = nullptr;
  HWND edit = nullptr;
  HWND bar = nullptr;
} window;

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  const auto length = static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::string text(length + 1, '\0');
  const auto copied = static_cast<std::size_t>(
      SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(copied);
  return text;
}

std::pair<int, int> Selection() {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(window.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

bool WholeTextSelected() {
  const auto [start, end] = Selection();
  return start == 0 && end == static_cast<int>(TextOf(window.edit).size()) && end > 0;
}

GUITHREADINFO ProgramThreadInfo() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(programThread, &info);
  return info;
}

RECT ChildRect(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, window.main, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// The resolution the user set: LogPixels, 96 when it is not set.
int UserDpi() {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", RRF_RT_REG_DWORD,
                   nullptr, &value, &size) != ERROR_SUCCESS) {
    return 96;
  }
  return static_cast<int>(value);
}

// A size of the 96-DPI design at `dpi`.
int AtDpi(int designPixels, int dpi) {
  return MulDiv(designPixels, dpi, 96);
}

// The height of the font a window draws its text in.
int FontHeight(HWND hwnd) {
  LOGFONTA font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  if (!handle || !GetObjectA(handle, sizeof font, &font)) return 0;
  return font.lfHeight;
}

// The window's client area, its controls and their fonts are the design's at `dpi`.
void CheckLayout(int dpi, const std::string& when) {
  const auto scale = [dpi](int designPixels) { return AtDpi(designPixels, dpi); };
  // A rectangle of the design at `dpi`, its edges each scaled, placed at `origin`.
  const auto scaled = [&scale](const scenarios::DesignRect& r, POINT origin = {}) {
    return RECT{origin.x + scale(r.left), origin.y + scale(r.top),
                origin.x + scale(r.left) + scale(r.width),
                origin.y + scale(r.top) + scale(r.height)};
  };
  const std::string at = " at " + std::to_string(dpi) + " DPI" + when;
  // Wine draws every frame at the one resolution of its screen: after a move to a screen of
  // another resolution, the frame the window was sized for is not the one it has.
  if (dpi == screenDpi) {
    RECT client;
    GetClientRect(window.main, &client);
    const int width = scale(scenarios::kClientWidth);
    const int height = scale(scenarios::kClientHeight);
    Check(client.right == width && client.bottom == height,
          "the client area is " + std::to_string(width) + " x " + std::to_string(height) + at);
  }
  const RECT edit = ChildRect(window.edit);
  const RECT expectedEdit = scaled(scenarios::kFieldRect);
  Check(EqualRect(&edit, &expectedEdit) != FALSE,
        "the field lies where the design puts it, scaled" + at + ": " + Describe(edit));
  const RECT bar = ChildRect(window.bar);
  const RECT expectedBar = scaled(scenarios::kBarRect);
  Check(EqualRect(&bar, &expectedBar) != FALSE,
        "the bar fills the area below it" + at + ": " + Describe(bar));
  const int font = scale(-scenarios::kFontPixels);
  CheckEqual(FontHeight(window.edit), font, "the field's font is the design's, scaled" + at);
  CheckEqual(FontHeight(window.bar), font, "the buttons' font is the design's, scaled" + at);
  for (int i = 0; i < kUnitButtonCount; ++i) {
    // Where the button shows in the window.
    RECT rect{};
    SendMessageA(window.bar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&rect));
    MapWindowPoints(window.bar, window.main, reinterpret_cast<POINT*>(&rect), 2);
    const RECT expected = scaled(kUnitButtons[i].rect, POINT{expectedBar.left, expectedBar.top});
    Check(EqualRect(&rect, &expected) != FALSE,
          "button " + CaptionOf(i) + " lies where the design puts it in the bar, scaled" + at +
              ": " + Describe(rect));
  }
}

// ---- The unit buttons, by their place on the bar (scenarios::kUnitButtons)

int Command(int index) {
  TBBUTTON button{};
  SendMessageA(window.bar, TB_GETBUTTON, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&button));
  return button.idCommand;
}

bool Checked(int index) {
  return SendMessageA(window.bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(Command(index)), 0) != 0;
}

// The index of the one button that is down, -1 when none is or more than one.
int DownButton() {
  int down = -1;
  for (int i = 0; i < kUnitButtonCount; ++i) {
    if (Checked(i)) {
      if (down != -1) return -1;
      down = i;
    }
  }
  return down;
}

POINT ButtonCentre(int index) {
  RECT rect{};
  SendMessageA(window.bar, TB_GETITEMRECT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&rect));
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A click by messages: the left button pressed and released over the button. The messages are
// posted, as the system posts them: a click whose command opens an error box does not return
// before the box is closed.
void ClickByMessage(int index) {
  const POINT centre = ButtonCentre(index);
  const LPARAM position = MAKELPARAM(centre.x, centre.y);
  PostMessageA(window.bar, WM_MOUSEMOVE, 0, position);
  PostMessageA(window.bar, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageA(window.bar, WM_LBUTTONUP, 0, position);
}

void SendMouse(DWORD flags, POINT point = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute positions run from 0 to 65535 across the screen.
    input.mi.dx = MulDiv(point.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(point.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  }
  SendInput(1, &input, sizeof input);
}

// Moves the mouse to `point` on the screen and waits until the pointer is there.
bool MoveMouseTo(POINT point) {
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point);
  return WaitFor([point] {
    POINT now{};
    return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
  });
}

POINT ButtonOnScreen(int index) {
  POINT point = ButtonCentre(index);
  ClientToScreen(window.bar, &point);
  return point;
}

void MoveMouseToButton(int index) {
  MoveMouseTo(ButtonOnScreen(index));
}

// The left button pressed or released (`flags`) at `point`: the event carries its position, so
// that it lands there even when Wine moves its pointer back to where X last saw it.
void MouseButtonAt(DWORD flags, POINT point) {
  SendMouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point);
}

// A click by real mouse input: pressed over `press`, which then shows pressed, and released
// over `release`.
void ClickByMouse(int press, int release) {
  MoveMouseToButton(press);
  MouseButtonAt(MOUSEEVENTF_LEFTDOWN, ButtonOnScreen(press));
  const auto command = static_cast<WPARAM>(Command(press));
  WaitFor([command] { return SendMessageA(window.bar, TB_ISBUTTONPRESSED, command, 0) != 0; });
  if (release != press) MoveMouseToButton(release);
  MouseButtonAt(MOUSEEVENTF_LEFTUP, ButtonOnScreen(release));
}

// Real key strokes: each character of `text`, then Enter when `enter`.
void Type(const std::string& text, bool enter) {
  std::vector<INPUT> inputs;
  for (const char c : text) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = static_cast<unsigned char>(c);
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(input);
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  if (enter) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_RETURN;
    inputs.push_back(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The key `key` pressed while `modifier` is held, as a person presses it: modifier down, key
// down, key up, modifier up.
void PressChord(WORD modifier, WORD key) {
  INPUT inputs[4] = {};
  const WORD codes[4] = {modifier, key, key, modifier};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = codes[i];
    inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, inputs, sizeof(INPUT));
}

// Ctrl pressed with the key `key` (a digit, or VK_NUMPAD0 + digit).
void PressCtrlWith(WORD key) {
  PressChord(VK_CONTROL, key);
}

void SetText(const std::string& text) {
  SendMessageA(window.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The field's text once the program has handled all the input sent before: the program takes
// its input in order, so a mark typed now at the end of the text (End, then the mark) shows in
// the field only after that. The mark is taken off again; the field's selection is not kept.
std::string TextAfterInput() {
  INPUT end[2] = {};
  for (INPUT& input : end) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_END;
  }
  end[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, end, sizeof(INPUT));
  Type("~", false);
  std::string text;
  WaitFor([&] {
    text = TextOf(window.edit);
    return !text.empty() && text.back() == '~';
  });
  if (!text.empty() && text.back() == '~') text.pop_back();
  SetText(text);
  return text;
}

// The unit the window shows current: that of the one button down. The window keeps it equal to
// CurrentUnit, which lives in the program's thread; the driver reads what a person sees.
std::optional<LengthUnit> UnitShown() {
  const int down = DownButton();
  if (down < 0) return std::nullopt;
  return kUnitButtons[down].unit;
}

// Makes `unit` current by a click on its button over a 0, as the scenarios start, and waits until
// the click is handled: 0 in any unit is 0.000000. True when the window then shows it.
bool MakeCurrent(LengthUnit unit) {
  SetText("0");
  ClickByMessage(ButtonIndex(unit));
  return WaitFor([unit] { return TextOf(window.edit) == "0.000000" && UnitShown() == unit; });
}

// The waiting error box of the program, found by its caption.
HWND FindErrorBox() {
  const HWND box = FindWindowA("#32770", kCaption.c_str());
  return box && IsWindowVisible(box) ? box : nullptr;
}

int CountErrorBoxes() {
  int count = 0;
  for (HWND hwnd = FindWindowExA(nullptr, nullptr, "#32770", kCaption.c_str()); hwnd;
       hwnd = FindWindowExA(nullptr, hwnd, "#32770", kCaption.c_str())) {
    count += IsWindowVisible(hwnd) ? 1 : 0;
  }
  return count;
}

std::string DescribeWindow(HWND hwnd) {
  if (!hwnd) return "none";
  return ClassOf(hwnd) + " '" + TextOf(hwnd) + "'";
}

std::string Snapshot() {
  const HWND main = FindWindowA("TWinForm", kCaption.c_str());
  if (!main) return "no window TWinForm captioned " + kCaption;
  std::string seen = std::string("the window ") + (IsWindowVisible(main) ? "shown" : "hidden");
  if (window.edit) seen += ", the field '" + TextOf(window.edit) + "'";
  if (window.bar && !shipped) {
    const int down = DownButton();
    seen += down < 0 ? ", not one button down" : ", " + CaptionOf(down) + " down";
  }
  seen += ", " + std::to_string(CountErrorBoxes()) + " error boxes";
  const GUITHREADINFO info = ProgramThreadInfo();
  return seen + ", active " + DescribeWindow(info.hwndActive) + ", focus " +
         DescribeWindow(info.hwndFocus);
}

// Whether `upper` lies above `lower` in the order of top-level windows.
bool Above(HWND upper, HWND lower) {
  for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    if (hwnd == upper) return true;
    if (hwnd == lower) return false;
  }
  return false;
}

// Saves the screen's `area` as a 24-bit BMP file.
void SaveScreenshot(RECT area, const char* name) {
  if (screenshotFolder.empty()) return;
  InflateRect(&area, 12, 12);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  const std::string path = screenshotFolder + "\\" + name;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, 1, imageBytes, out);
    std::fclose(out);
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// ---- The checks

bool FindTheWindow() {
  const bool found = WaitFor([] {
    window.main = FindWindowA("TWinForm", kCaption.c_str());
    return window.main && IsWindowVisible(window.main);
  });
  Check(found, "the window TWinForm captioned " + kCaption + " is shown");
  if (!found) return false;
  window.application = GetWindow(window.main, GW_OWNER);
  window.edit = FindWindowExA(window.main, nullptr, "Edit", nullptr);
  window.bar = FindWindowExA(window.main, nullptr, TOOLBARCLASSNAMEA, nullptr);
  Check(window.edit && window.bar, "the window holds an edit field and a tool bar");
  return window.edit && window.bar;
}

void TheWindowAtStart() {
  // The hidden application window owns the main window and keeps the program off the task bar.
  const HWND app = window.application;
  CheckEqual(ClassOf(app), std::string("TApplication"),
             "the main window's owner is the application window");
  CheckEqual(TextOf(app), kCaption, "the application window's caption is the title");
  Check(GetWindow(app, GW_OWNER) == nullptr, "the application window has no owner");
  Check((GetWindowLongA(app, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0,
        "the application window is a tool window");
  RECT appRect;
  GetWindowRect(app, &appRect);
  Check(appRect.right == appRect.left && appRect.bottom == appRect.top,
        "the application window has zero size");

  const LONG style = GetWindowLongA(window.main, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(window.main, GWL_EXSTYLE);
  Check((exStyle & WS_EX_TOOLWINDOW) != 0, "the main window is a tool window");
  Check((exStyle & WS_EX_TOPMOST) != 0, "the main window stays on top");
  Check((style & WS_SYSMENU) && !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
        "a close box, no minimize or maximize box, a frame that does not resize");
  CheckLayout(screenDpi, "");
  RECT frame;
  GetWindowRect(window.main, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  Check(frame.left == std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2) &&
            frame.top == std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2),
        "the window is centred on the screen");
  Check(SendMessageA(window.main, WM_GETICON, ICON_BIG, 0) != 0, "the window carries its icon");

  const std::string startText(scenarios::kFieldStartText);
  CheckEqual(TextOf(window.edit), startText, "the field shows " + startText);
  Check(WholeTextSelected(), "the " + startText + " is selected");
  const GUITHREADINFO info = ProgramThreadInfo();
  Check(info.hwndActive == window.main, "the window is active");
  Check(info.hwndFocus == window.edit, "the field has the keyboard focus");

  CheckEqual(static_cast<int>(SendMessageA(window.bar, TB_BUTTONCOUNT, 0, 0)), kUnitButtonCount,
             "the bar holds the unit buttons");
  for (int i = 0; i < kUnitButtonCount; ++i) {
    char caption[16] = {};
    SendMessageA(window.bar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(Command(i)),
                 reinterpret_cast<LPARAM>(caption));
    CheckEqual(std::string(caption), Ansi(kUnitButtons[i].caption),
               "button caption " + CaptionOf(i) + ", in the ANSI code page");
  }
  Check(UnitShown() == scenarios::kStartUnit,
        CaptionOf(ButtonIndex(scenarios::kStartUnit)) + " alone is down");
  SaveScreenshot(frame, "window.bmp");
}

// The window moves to a screen of another resolution and back, as the system tells a program
// aware of each screen's resolution: it asks for its size there (WM_GETDPISCALEDSIZE) and then is
// told the new resolution with a suggested rectangle of that size (WM_DPICHANGED). Each time the
// layout is the design's at the new resolution, never a scaled layout scaled again.
void MovedToAnotherScreen() {
  const int other = screenDpi == 144 ? 120 : 144;
  RECT before;
  GetWindowRect(window.main, &before);
  const auto style = static_cast<DWORD>(GetWindowLongA(window.main, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongA(window.main, GWL_EXSTYLE));
  RECT expected{0, 0, AtDpi(scenarios::kClientWidth, other),
                AtDpi(scenarios::kClientHeight, other)};
  AdjustWindowRectExForDpi(&expected, style, FALSE, exStyle, static_cast<UINT>(other));
  SIZE size{};
  SendMessageA(window.main, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(other),
               reinterpret_cast<LPARAM>(&size));
  Check(size.cx == expected.right - expected.left && size.cy == expected.bottom - expected.top,
        "at " + std::to_string(other) +
            " DPI the window asks for the scaled client area in its frame");
  RECT suggested{before.left, before.top, before.left + size.cx, before.top + size.cy};
  SendMessageA(window.main, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  RECT after;
  GetWindowRect(window.main, &after);
  Check(EqualRect(&after, &suggested) != FALSE, "the window takes the suggested rectangle");
  CheckLayout(other, ", moved to that screen");

  SendMessageA(window.main, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(screenDpi),
               reinterpret_cast<LPARAM>(&size));
  Check(size.cx == before.right - before.left && size.cy == before.bottom - before.top,
        "back at " + std::to_string(screenDpi) + " DPI the window asks for its first size");
  SendMessageA(window.main, WM_DPICHANGED, MAKEWPARAM(screenDpi, screenDpi),
               reinterpret_cast<LPARAM>(&before));
  GetWindowRect(window.main, &after);
  Check(EqualRect(&after, &before) != FALSE, "the window is back in its place");
  CheckLayout(screenDpi, ", moved back");
}

void TypingAndClicking() {
  using scenarios::kStartUnit;
  SetForegroundWindow(window.main);
  Type("5", false);
  Check(WaitFor([] { return TextOf(window.edit) == "5"; }),
        "typing 5 replaces the selected " + std::string(scenarios::kFieldStartText));

  MakeCurrent(kStartUnit);
  SetText("5.000000");
  const int press = ButtonIndex(LengthUnit::MICRON);
  const int release = ButtonIndex(LengthUnit::MIL);
  SetForegroundWindow(window.main);
  ClickByMouse(press, release);
  CheckEqual(TextAfterInput(), std::string("5.000000"),
             "pressed over " + CaptionOf(press) + " and released over " + CaptionOf(release) +
                 ": no command");
  Check(UnitShown() == kStartUnit, CaptionOf(ButtonIndex(kStartUnit)) + " stays down");

  // A pasted 300-digit number converts as its true magnitude, as 1e299 does.
  Check(SendMessageA(window.edit, EM_GETLIMITTEXT, 0, 0) > 1000000, "the field takes long texts");
  const auto convertToMm = [](const std::string& text) {
    MakeCurrent(kStartUnit);
    SetText(text);
    ClickByMessage(ButtonIndex(LengthUnit::MM));
    WaitFor([&] { return TextOf(window.edit) != text; });
    return TextOf(window.edit);
  };
  const std::string longResult = convertToMm("1" + std::string(299, '0'));
  const std::string shortResult = convertToMm("1e299");
  Check(longResult == shortResult && longResult != "1e299",
        "a 300-digit number converts as 1e299: " + longResult);
  MakeCurrent(kStartUnit);
}

// Waits for the one error box, checks it and closes it from this thread.
void ErrorBox(const std::string& message, const char* screenshot = nullptr) {
  HWND box = nullptr;
  const bool shown = WaitFor([&] { return (box = FindErrorBox()) != nullptr; });
  Check(shown, "an error box captioned Tolvarix: " + message);
  if (!shown) return;
  // The box is shown before its text is set.
  const auto boxText = [box] {
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return std::string(text);
  };
  WaitFor([&] { return boxText() == message; });
  CheckEqual(CountErrorBoxes(), 1, "one box");
  CheckEqual(boxText(), message, "the box's text");
  Check(GetWindow(box, GW_OWNER) == window.application,
        "the box is owned by the application window");
  const HWND ok = FindWindowExA(box, nullptr, "Button", nullptr);
  Check(ok && TextOf(ok) == "OK" && !FindWindowExA(box, ok, "Button", nullptr), "one OK button");
  // The box is shown before the main window is disabled and before it is raised above it.
  Check(WaitFor([] { return IsWindowEnabled(window.main) == FALSE; }),
        "the main window takes no input meanwhile");
  Check(WaitFor([&] { return Above(box, window.main); }), "the box lies above the main window");
  if (screenshot) {
    RECT boxRect;
    RECT mainRect;
    RECT both;
    GetWindowRect(box, &boxRect);
    GetWindowRect(window.main, &mainRect);
    UnionRect(&both, &boxRect, &mainRect);
    SaveScreenshot(both, screenshot);
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  Check(WaitFor([] { return FindErrorBox() == nullptr; }), "OK closes the box");
  Check(WaitFor([] { return IsWindowEnabled(window.main) != FALSE; }),
        "the main window is enabled again");
  Check(WaitFor([] { return ProgramThreadInfo().hwndActive == window.main; }),
        "the main window is active again");
  Check(WaitFor([] { return (GetWindowLongA(window.main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }),
        "the main window is on top again");
}

// The two ways a click reaches a unit button.
enum class ClickWay { kMouse, kMessages };

// Does what a row of the window scenarios does after typing: a click, a shortcut, Enter, or
// nothing.
void Act(const scenarios::Action& action, ClickWay way) {
  const int index = scenarios::ButtonIndex(action.button);
  switch (action.kind) {
    case scenarios::ActionKind::kClick:
      if (way == ClickWay::kMouse) {
        ClickByMouse(index, index);
      } else {
        ClickByMessage(index);
      }
      break;
    case scenarios::ActionKind::kShortcut:
      PressCtrlWith(static_cast<WORD>((action.numberPad ? VK_NUMPAD0 : '0') + index + 1));
      break;
    case scenarios::ActionKind::kEnter:
      Type("", true);
      break;
    case scenarios::ActionKind::kNone:
      break;
  }
}

// Every row of the table of window scenarios, through real key strokes and mouse input; a click
// that converts runs once by the mouse and once more by messages. A row that shows an error box
// runs its action a second time, which shows the same box, and then the next command works.
void Scenarios() {
  const char* screenshot = "error.bmp";
  for (const scenarios::WindowScenario& row : scenarios::kWindowScenarios) {
    const std::string typed(row.typed);
    const std::string field(row.field);
    const std::string message(row.message);
    const int before = scenarios::ButtonIndex(row.before);
    const int down = scenarios::ButtonIndex(row.down);
    std::vector<ClickWay> ways{ClickWay::kMouse};
    if (row.action.kind == scenarios::ActionKind::kClick && message.empty()) {
      ways.push_back(ClickWay::kMessages);
    }
    for (const ClickWay way : ways) {
      const std::string what =
          std::string(row.name) + (way == ClickWay::kMessages ? ", clicked by messages" : "");
      // 0 in any unit is 0.000000, selected: the typing below replaces it.
      Check(MakeCurrent(row.before),
            what + ": " + CaptionOf(before) + " made current by a click by messages");
      SetForegroundWindow(window.main);
      Type(typed, false);
      Check(WaitFor([&] { return TextOf(window.edit) == typed; }), what + ": typed");

      Act(row.action, way);
      if (!message.empty()) {
        ErrorBox(message, screenshot);
        screenshot = nullptr;
        CheckEqual(TextOf(window.edit), field, what + ": the field");
      } else if (field != typed) {
        WaitFor([&] { return TextOf(window.edit) == field; });
        CheckEqual(TextOf(window.edit), field, what + ": the field");
      } else {
        // Nothing to wait for: the field is read once the action has been handled.
        CheckEqual(TextAfterInput(), field, what + ": the field");
      }
      if (message.empty()) {
        CheckEqual(CountErrorBoxes(), 0, what + ": no box");
        if (field != typed) Check(WholeTextSelected(), what + ": the result is selected");
      } else {
        Check(!WholeTextSelected(), what + ": the field is not selected");
      }
      Check(WaitFor([&] { return UnitShown() == row.down; }),
            what + ": " + CaptionOf(down) + " alone is down, the current unit");
      if (message.empty()) continue;

      // The same again, a click now by messages: the same box, and the window as it was.
      Act(row.action, ClickWay::kMessages);
      ErrorBox(message);
      CheckEqual(TextOf(window.edit), field, what + ", again: the field");
      Check(WaitFor([&] { return UnitShown() == row.down; }),
            what + ", again: " + CaptionOf(down) + " alone is down");
      SetText("1+1");
      SetForegroundWindow(window.main);
      Type("", true);
      Check(WaitFor([] { return TextOf(window.edit) == "2.000000"; }),
            what + ": the next command works: 2.000000");
    }
  }

  // A conversion after all the errors.
  const scenarios::WindowScenario& row = scenarios::Scenario("1 inch to mm");
  const std::string field(row.field);
  MakeCurrent(row.before);
  SetText(std::string(row.typed));
  ClickByMessage(ButtonIndex(row.action.button));
  Check(WaitFor([&] { return TextOf(window.edit) == field; }),
        "after the errors, " + std::string(row.name) + ": " + field);
}

// A tool button's tooltip, shown as the mouse rests on it: neither the focus nor the order of
// the windows changes.
void Tooltip() {
  SetForegroundWindow(window.main);
  const HWND tips = reinterpret_cast<HWND>(SendMessageA(window.bar, TB_GETTOOLTIPS, 0, 0));
  Check(tips != nullptr, "the bar has its tooltip control");
  if (!tips) return;
  const int first = ButtonIndex(LengthUnit::MM);
  const int second = ButtonIndex(LengthUnit::MIL);
  MoveMouseToButton(first);
  MoveMouseToButton(first);
  Check(WaitFor([&] { return IsWindowVisible(tips) != FALSE; }),
        "resting on " + CaptionOf(first) + " shows a tooltip");
  CheckEqual(TextOf(tips), scenarios::Tooltip(kUnitButtons[first]),
             "the tooltip of " + CaptionOf(first));
  const GUITHREADINFO info = ProgramThreadInfo();
  Check(info.hwndActive == window.main && info.hwndFocus == window.edit,
        "the window stays active and the field keeps the focus");
  Check((GetWindowLongA(window.main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "the window stays on top");
  MoveMouseToButton(second);
  const std::string secondTip = scenarios::Tooltip(kUnitButtons[second]);
  Check(WaitFor([&] { return !IsWindowVisible(tips) || TextOf(tips) == secondTip; }),
        "moving on to " + CaptionOf(second) + " hides the tooltip of " + CaptionOf(first) +
            " or shows its own");
  POINT away{0, 0};
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, away);
}

std::string Narrow(BSTR text) {
  std::string result;
  if (!text) return result;
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(std::max(length - 1, 0)));
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
  SysFreeString(text);
  return result;
}

// IID_IAccessible, written out: the import library's symbol of that name is not the GUID.
constexpr IID kIAccessible{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct AccessibleView {
  bool found = false;
  std::string name;
  std::string value;
  long role = 0;
  long state = 0;
};

AccessibleView Look(IAccessible* object, long child) {
  AccessibleView view;
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  BSTR text = nullptr;
  view.found = true;
  if (object->get_accName(id, &text) == S_OK) view.name = Narrow(text);
  text = nullptr;
  if (object->get_accValue(id, &text) == S_OK) view.value = Narrow(text);
  VARIANT result;
  VariantInit(&result);
  if (object->get_accRole(id, &result) == S_OK && result.vt == VT_I4) view.role = result.lVal;
  VariantClear(&result);
  if (object->get_accState(id, &result) == S_OK && result.vt == VT_I4) view.state = result.lVal;
  VariantClear(&result);
  return view;
}

// What a screen reader reads through Microsoft Active Accessibility: the standard objects of the
// field and the bar, as oleacc builds them, with the names the program annotates them with. Where
// the oleacc at hand leaves something out (Wine's keeps no annotations and has no object of a tool
// bar's buttons), each check it cannot make is skipped, with what it showed instead.
void AccessibleNames() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IAccessible* edit = nullptr;
  AccessibleObjectFromWindow(window.edit, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                             reinterpret_cast<void**>(&edit));
  Check(edit != nullptr, "the field has an accessible object");
  if (edit) {
    const AccessibleView view = Look(edit, CHILDID_SELF);
    edit->Release();
    CheckEqual(view.role, static_cast<long>(ROLE_SYSTEM_TEXT), "the field's role is text");
    CheckEqual(view.value, TextOf(window.edit), "the field reports its text");
    Check((view.state & STATE_SYSTEM_FOCUSED) != 0, "the field reports the focus");
    if (view.name.empty()) {
      Skip("the field's name", "this oleacc gives the field no name (the annotation is not kept)");
    } else {
      CheckEqual(view.name, std::string(scenarios::kFieldName), "the field's name");
    }
  }
  IAccessible* bar = nullptr;
  AccessibleObjectFromWindow(window.bar, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                             reinterpret_cast<void**>(&bar));
  Check(bar != nullptr, "the bar has an accessible object");
  if (bar) {
    long children = 0;
    bar->get_accChildCount(&children);
    if (children != kUnitButtonCount) {
      const AccessibleView view = Look(bar, CHILDID_SELF);
      const std::string why = "this oleacc shows the bar as role " + std::to_string(view.role) +
                              " with " + std::to_string(children) + " children, not its buttons";
      for (int i = 0; i < kUnitButtonCount; ++i) {
        Skip("the name of button " + CaptionOf(i), why);
        Skip("button " + CaptionOf(i) + " reports its checked state", why);
      }
    } else {
      for (int i = 0; i < kUnitButtonCount; ++i) {
        const AccessibleView view = Look(bar, i + 1);
        CheckEqual(view.name, AccessibleName(kUnitButtons[i]),
                   "the name of button " + CaptionOf(i));
        CheckEqual((view.state & STATE_SYSTEM_CHECKED) != 0, Checked(i),
                   "button " + CaptionOf(i) + " reports its checked state");
      }
    }
    bar->Release();
  }
  std::fflush(stdout);
  CoUninitialize();
}

// Started maximized: the window opens maximized.
void StartedMaximized() {
  if (!FindTheWindow()) return;
  Check(IsZoomed(window.main) != FALSE, "started maximized, the window is maximized");
  // Alt+F4 closes it, and with it the program. The keys go to the window that has the keyboard
  // focus, which the maximized window takes a moment after it is shown.
  SetForegroundWindow(window.main);
  Check(WaitFor([] { return ProgramThreadInfo().hwndFocus == window.edit; }),
        "the maximized window's field has the keyboard focus");
  PressChord(VK_MENU, VK_F4);
  window.main = nullptr;  // not closed by a message: if Alt+F4 does not end it, the run hangs
}

// Started minimized: the application window is minimized and the main window is shown only once
// the application is restored.
void StartedMinimized() {
  HWND app = nullptr;
  Check(WaitFor([&] {
          app = FindWindowA("TApplication", kCaption.c_str());
          return app && IsIconic(app);
        }),
        "started minimized, the application window is minimized");
  const HWND main = FindWindowA("TWinForm", kCaption.c_str());
  Check(main && !IsWindowVisible(main), "and the main window is not shown");
  if (!app) return;
  ShowWindow(app, SW_RESTORE);
  Check(FindTheWindow(), "restoring the application shows the main window");
}

// The user logs off: the program agrees at once and ends with exit code 0.
void LoggedOff() {
  if (!FindTheWindow()) return;
  const LRESULT agreed = SendMessageA(window.application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  Check(agreed == TRUE, "the program agrees to end the session");
  if (agreed != TRUE) return;
  PrintSummary();
  // The process ends inside this call.
  SendMessageA(window.application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  window.main = nullptr;
  Check(false, "the program ended with the session");
}

enum class Run { kWhole, kMaximized, kMinimized, kLogOff };
Run run = Run::kWhole;

DWORD WINAPI Drive(void*) {
  switch (run) {
    case Run::kWhole:
      if (FindTheWindow()) {
        TheWindowAtStart();
        MovedToAnotherScreen();
        TypingAndClicking();
        Scenarios();
        Tooltip();
        AccessibleNames();
      }
      break;
    case Run::kMaximized:
      StartedMaximized();
      break;
    case Run::kMinimized:
      StartedMinimized();
      break;
    case Run::kLogOff:
      LoggedOff();
      break;
  }
  // Closing the window ends the program.
  if (window.main) PostMessageA(window.main, WM_CLOSE, 0, 0);
  return 0;
}

// The shipped program at `path`, started as a user starts it and worked from outside with a row
// of the scenarios that starts where the program starts: its window maps at the design's size,
// the number typed converts by a click of the mouse, and Alt+F4 ends it with exit code 0. Its
// tool bar is another process's, so its buttons are found where the design puts them.
int RunShipped(const std::string& path) {
  const scenarios::WindowScenario& row = scenarios::Scenario("1 inch to mm");
  static_assert(scenarios::Scenario("1 inch to mm").before == scenarios::kStartUnit);
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process) != FALSE;
  Check(started, "the shipped program starts: " + path);
  if (!started) {
    PrintSummary();
    return 1;
  }
  programThread = process.dwThreadId;
  if (FindTheWindow()) {
    RECT client;
    GetClientRect(window.main, &client);
    Check(client.right == AtDpi(scenarios::kClientWidth, screenDpi) &&
              client.bottom == AtDpi(scenarios::kClientHeight, screenDpi),
          "its window maps with the design's client area");
    const std::string typed(row.typed);
    const std::string field(row.field);
    SetForegroundWindow(window.main);
    Check(WaitFor([] { return ProgramThreadInfo().hwndFocus == window.edit; }),
          "its field has the keyboard focus");
    Type(typed, false);
    Check(WaitFor([&] { return TextOf(window.edit) == typed; }), "typed " + typed);
    const scenarios::UnitButton& button = scenarios::ButtonOf(row.action.button);
    const int x = scenarios::kBarRect.left + button.rect.left + button.rect.width / 2;
    const int y = scenarios::kBarRect.top + button.rect.top + button.rect.height / 2;
    POINT centre{AtDpi(x, screenDpi), AtDpi(y, screenDpi)};
    ClientToScreen(window.main, &centre);
    MoveMouseTo(centre);
    MouseButtonAt(MOUSEEVENTF_LEFTDOWN, centre);
    MouseButtonAt(MOUSEEVENTF_LEFTUP, centre);
    Check(WaitFor([&] { return TextOf(window.edit) == field; }),
          std::string(row.name) + ", clicked with the mouse: " + field);
    SetForegroundWindow(window.main);
    PressChord(VK_MENU, VK_F4);
  }
  const bool ended = WaitForSingleObject(process.hProcess, Deadline(30000)) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  Check(ended && exitCode == 0, "Alt+F4 ends it with exit code 0");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  PrintSummary();
  return failed == 0 ? 0 : 1;
}

// Runs this program again with the start-up show state `show`; true when it passed its checks.
bool RunAgain(const char* mode, WORD show) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string commandLine = std::string("\"") + path + "\" " + mode;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  DWORD exitCode = 1;
  if (WaitForSingleObject(process.hProcess, Deadline(300000)) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exitCode);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argument = argc > 1 ? argv[1] : "";
  if (argument == "--maximized") {
    run = Run::kMaximized;
  } else if (argument == "--minimized") {
    run = Run::kMinimized;
  } else if (argument == "--log-off") {
    run = Run::kLogOff;
  } else if (argument == "--shipped" && argc == 3) {
    screenDpi = UserDpi();
    shipped = true;
    return RunShipped(argv[2]);
  } else {
    screenshotFolder = argument;
  }
  screenDpi = UserDpi();
  programThread = GetCurrentThreadId();
  const HANDLE driver = CreateThread(nullptr, 0, Drive, nullptr, 0, nullptr);
  const int result = StartProgram(argc, argv);
  const bool driverEnded = WaitForSingleObject(driver, Deadline(60000)) == WAIT_OBJECT_0;
  Check(driverEnded && result == 0, "the program ended with exit code 0 once its window closed");
  if (run != Run::kWhole) return failed == 0 ? 0 : 1;  // the run that started this one counts it
  Check(RunAgain("--maximized", SW_SHOWMAXIMIZED),
        "a start maximized passed its checks, and Alt+F4 ended it");
  Check(RunAgain("--minimized", SW_SHOWMINNOACTIVE), "a start minimized passed its checks");
  Check(RunAgain("--log-off", SW_SHOWDEFAULT), "at log-off the program agreed and ended with 0");
  PrintSummary();
  return result;
}

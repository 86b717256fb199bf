// SPDX-License-Identifier: MIT
// The application operations of platform/Backend.h in a browser, the Win32-shaped calls, the
// resources and the program's start.
//
// The browser never waits for the program. RunMessageLoop hands control back to the browser at
// once: its event loop is the message loop, and every event comes later as a callback that runs
// inside the MainWndProc of its control (WebControls.cpp). The program's start then returns, and
// the application object with its form lives on with the page (TApplication::Run). MessageBoxA
// opens a modal <dialog> and returns without waiting for it: the dialog keeps every input from
// the page while it is up, and its close event gives the focus back (WebDom.js).
//
// Implements: the hidden application window (a record of the title and the extended style), the
// message loop as the browser's, error boxes, and resources compiled into the program.
// Left out: ending the program (a page lives until it is closed, and nothing of it needs saving),
// the start-up show state (a page is shown as its tab is), and a mouse capture (none is taken).
#include <exception>

#include "platform/Backend.h"
#include "platform/web/WebDom.h"
#include "platform/web/WebNative.h"

namespace tolvarix {

// ---- The application

HWND CreateApplicationWindow() {
  return new WindowRecord{};
}

void DestroyApplicationWindow(HWND window) {
  delete window;
}

void SetWindowCaption(HWND window, std::string_view caption) {
  window->caption = std::string(caption);
}

std::string WindowCaption(HWND window) {
  return window->caption;
}

int StartupShowCommand() {
  return SW_SHOWDEFAULT;
}

void MinimizeApplication(HWND) {}

bool RunMessageLoop() {
  return false;
}

void PostQuit() {}

void CancelMouseCapture() {}

// The box is a modal dialog: the page behind it takes no input while it is up, and its close
// event gives the focus back to the element that had it.
void DisableWindows(std::vector<HWND>&, HWND&) {}
void EnableWindows(const std::vector<HWND>&, HWND) {}

// ---- Win32-shaped calls

LONG GetWindowLongA(HWND window, int index) {
  return window && index == GWL_EXSTYLE ? window->exStyle : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (!window || index != GWL_EXSTYLE) return 0;
  const LONG previous = window->exStyle;
  window->exStyle = value;
  return previous;
}

// Opens the box and returns IDOK at once: the page goes on while the box is up.
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  const std::string_view message = text ? text : "";
  const std::string_view title = caption ? caption : "";
  TolvarixDomMessageBox(message.data(), static_cast<int>(message.size()), title.data(),
                        static_cast<int>(title.size()));
  return IDOK;
}

// ---- Resources

std::optional<std::string> FindResourceText(std::string_view name) {
  for (const TWebResource& resource : WebResources()) {
    if (resource.name == name) return std::string(resource.text);
  }
  return std::nullopt;
}

bool HasIconResource(std::string_view name) {
  return FindResourceText(name).has_value();
}

// ---- The start

int RunBackend(int, char**, const std::function<int(const TEntryArguments&)>& program) {
  char commandLine[] = "";
  return program({nullptr, commandLine, SW_SHOWDEFAULT});
}

}  // namespace tolvarix

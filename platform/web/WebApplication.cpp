// SPDX-License-Identifier: MIT
// The application operations of platform/Backend.h in a browser, the resources and the program's
// start. (The application window is the shared stand-in's, platform/Win32Api.cpp, as WinMain's
// Win32-shaped calls are.)
//
// The browser never waits for the program. RunMessageLoop hands control back to the browser at
// once: its event loop is the message loop, and every event comes later as a callback that runs
// inside the MainWndProc of its control (WebControls.cpp). The program's start then returns, and
// the application object with its form lives on with the page (TApplication::Run). ShowErrorBox
// opens a modal <dialog> and returns without waiting for it: the dialog keeps every input from
// the page while it is up, and the handler that closes it gives the focus back at once
// (closeBox, WebDom.js).
//
// Implements: the message loop as the browser's, error boxes, and resources compiled into the
// program. Left out: ending the program (a page lives until it is closed, and nothing of it needs
// saving), the start-up show state (a page is shown as its tab is), and a mouse capture (none is
// taken).
#include <exception>

#include "platform/Backend.h"
#include "platform/web/WebDom.h"
#include "platform/web/WebNative.h"

namespace tolvarix {

// ---- The application

TStartupShow StartupShow() {
  return TStartupShow::kNormal;
}

void MinimizeApplication(TWindowRef) {}

bool RunMessageLoop() {
  return false;
}

void PostQuit() {}

void CancelMouseCapture() {}

// The box is a modal dialog, opened at once, and the call returns without waiting for it: the
// page behind it takes no input while it is up, and closing it gives the focus back to the
// element that had it, in the handler that closes it (closeBox, WebDom.js). A box that comes
// while one is up opens when that one closes.
void ShowErrorBox(TWindowRef, const TNativeControl*, std::string_view text,
                  std::string_view caption, bool) {
  TolvarixDomMessageBox(text.data(), static_cast<int>(text.size()), caption.data(),
                        static_cast<int>(caption.size()));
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
  return program({});
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// The record the web backend keeps behind the plain interface of platform/: the element of each
// control. Only files of platform/web/ see this header.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Controls.h"
#include "platform/Win32Api.h"

namespace tolvarix {

struct TNativeControl {
  // The handle of the control's element in the page (WebDom.h).
  int element = 0;
  // The control the element's events go to.
  TControl* control = nullptr;
  // Set when the control starts to be destroyed: from then on its element's events go nowhere.
  bool detached = false;
};

// A resource of the program: its name and its text.
struct TWebResource {
  std::string_view name;
  std::string_view text;
};
// The program's resources, which the build compiles into the program (tolvarix_web_resources of
// platform/web/CMakeLists.txt), as Qt's resource compiler does for the Linux program.
std::span<const TWebResource> WebResources();

}  // namespace tolvarix

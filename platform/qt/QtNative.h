// SPDX-License-Identifier: MIT
// The record the Qt backend keeps behind the plain interface of platform/: the widget of each
// control. Only files of platform/qt/ and the tests of the window see this header.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/Controls.h"
#include "platform/Win32Api.h"

namespace tolvarix {

struct TNativeControl {
  // The widget; null once Qt has freed it with its parent.
  QPointer<QWidget> widget;
  // Set when the control starts to be destroyed: from then on its widget handles its events
  // without the control, which is no longer whole.
  bool detached = false;
  // A form: its client size, whether it is a tool window, the frame the window manager puts
  // around it, and its icon resource.
  QSize clientSize;
  bool toolWindow = false;
  QMargins frame;
  std::string icon;
};

// Whether the widget's events still go through its control.
inline bool Attached(const TControl& control) {
  return control.Native() && !control.Native()->detached;
}

// The widget of a control, or null.
inline QWidget* WidgetOf(const TControl* control) {
  return control && control->Native() ? control->Native()->widget.data() : nullptr;
}

// On an X11 display (the xcb platform), marks the not yet mapped `window` to be kept off the task
// bar and the pager (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER). Does nothing on any
// other platform, the offscreen one included.
void SkipTaskbarAndPager(QWindow* window);

// On an X11 display with a window manager that tells it, the widths of the frame that the
// manager will put around the not yet mapped `window`; zero margins otherwise.
QMargins RequestFrameExtents(QWindow* window);

}  // namespace tolvarix

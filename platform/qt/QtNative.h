// SPDX-License-Identifier: MIT
// The record the Qt backend keeps behind the plain interface of platform/: the widget of each
// control. Only files of platform/qt/ and the tests of the window see this header.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/Controls.h"
#include "platform/Win32Api.h"

namespace tolvarix {

// The frame's widths asked of the window manager and not yet read (QtX11.cpp): the sequence of the
// read of what the manager supports, and the atoms of the request and of its answer.
struct TFrameQuery {
  bool asked = false;
  unsigned int supported = 0;
  std::uint32_t request = 0;
  std::uint32_t extents = 0;
};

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
  TFrameQuery frameQuery;
  bool keptOffTaskbar = false;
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

// On an X11 display, asks the window manager for the widths of the frame it will put around the not
// yet mapped `window`, and goes on without waiting for the answer. Does nothing on any other
// platform.
void AskFrameExtents(QWindow* window, TFrameQuery& query);
// On an X11 display with a window manager that tells it, the widths of the frame that the manager
// will put around the not yet mapped `window`, awaiting the answer to the question asked before
// (asked now if it was not); zero margins otherwise.
QMargins FrameExtents(QWindow* window, TFrameQuery& query);

}  // namespace tolvarix

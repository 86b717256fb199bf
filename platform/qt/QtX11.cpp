// SPDX-License-Identifier: MIT
// The two things Qt has no API for on X11, done through Qt's native interface to the xcb
// connection, for the other files of the Qt backend (QtNative.h); no operation of Backend.h is
// defined here.
//
// Implements: keeping a not yet mapped window off the task bar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER), and learning the frame the window
// manager will draw before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the whole
// frame can be centred: asked as soon as the window is made, and read just before the map.
// Left out: every platform but xcb, where both do nothing (no task-bar state; zero frame
// margins), the offscreen one included, which never touches xcb; a window manager that does not
// answer the frame request within a tenth of a second counts as one that draws no frame.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMargins>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/qt/QtNative.h"

namespace tolvarix {
namespace {

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 32-bit items of the property the cookie asked for.
std::vector<std::uint32_t> PropertyItems(xcb_connection_t* connection,
                                         xcb_get_property_cookie_t cookie) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  std::vector<std::uint32_t> items;
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    items.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
  }
  return items;
}

// The 32-bit items of a property, at most `count`.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type, std::uint32_t count) {
  return PropertyItems(connection,
                       xcb_get_property(connection, 0, window, property, type, 0, count));
}

}  // namespace

void SkipTaskbarAndPager(QWindow* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window) return;
  // Qt merges its own states into the property when it maps the window.
  const xcb_atom_t states[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                      Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(connection);
}

void AskFrameExtents(QWindow* window, TFrameQuery& query) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window) return;
  // Every request before the manager's answer goes out at once: the three atoms in one round
  // trip, then the manager's list of what it supports together with the request itself, which a
  // manager that does not support it ignores. The list is read with the answer.
  const char* const names[] = {"_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED",
                               "_NET_FRAME_EXTENTS"};
  xcb_intern_atom_cookie_t cookies[3];
  for (int index = 0; index < 3; ++index) {
    cookies[index] = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
  }
  xcb_atom_t atoms[3];
  for (int index = 0; index < 3; ++index) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookies[index], nullptr), &std::free);
    atoms[index] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  query.request = atoms[0];
  query.extents = atoms[2];
  const xcb_window_t root = RootOf(connection);
  query.supported =
      xcb_get_property(connection, 0, root, atoms[1], XCB_ATOM_ATOM, 0, 4096).sequence;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window->winId());
  message.type = query.request;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  query.asked = true;
}

QMargins FrameExtents(QWindow* window, TFrameQuery& query) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window) return {};
  if (!query.asked) AskFrameExtents(window, query);
  query.asked = false;
  const auto supported = PropertyItems(connection, xcb_get_property_cookie_t{query.supported});
  if (std::find(supported.begin(), supported.end(), query.request) == supported.end()) return {};
  // The manager answers by setting the property; a manager that is slow to answer costs at most
  // a tenth of a second, after which the window is placed as if it had no frame. The property is
  // read again every 50 microseconds: the answer takes the manager about a millisecond.
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (true) {
    const auto items = Property(connection, id, query.extents, XCB_ATOM_CARDINAL, 4);
    if (items.size() == 4) {
      return QMargins(static_cast<int>(items[0]), static_cast<int>(items[2]),
                      static_cast<int>(items[1]), static_cast<int>(items[3]));
    }
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace tolvarix

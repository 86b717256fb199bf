// SPDX-License-Identifier: MIT
// The first steps of Qt's start, begun early on threads of their own so that they overlap with the
// steps the program must take one after the other: Qt itself takes the same steps later, with the
// same inputs, and then finds them done. For QtApplication.cpp (QtWarmStart.h).
//
// Implements: the C library's locale set from the environment, which the QApplication does first,
// before any thread begins; fontconfig's initialisation (FcInit: reading the configuration files
// and the font caches, which Qt's font database does first at the first use of a font, with the
// same default configuration and environment), run while the QApplication loads its platform
// plugin and connects to the display; and the loading of the xcb platform plugin with the
// libraries it needs, from the directory and with the flags Qt would load it from and with, while
// Qt reads its environment and its plugins' metadata. Both threads are joined as soon as the
// QApplication is made, before the program makes its first widget; what a thread has not done, Qt
// does itself as it would have anyway, and a plugin loaded twice is loaded once. Then, with the
// QApplication made, Qt's own font database is filled on a third thread (QFontDatabase is
// thread-safe) while the program reads its form and makes its first widgets; the QApplication
// outlives that thread.
// Left out: the plugin when the user chose another platform or the plugins' place
// (QT_QPA_PLATFORM, -platform, QT_PLUGIN_PATH, -platformpluginpath), or a build of the program
// with plugins of its own beside it: then Qt alone finds its plugin. The session-bus connection
// Qt's accessibility bridge opens when the first field is made: Qt does not document
// QDBusConnection::sessionBus as safe to call from another thread, and Qt holds back the delivery
// of messages on a connection the main thread opens until its event loop runs, which a
// connection opened on another thread would not have.
#include "platform/qt/QtWarmStart.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <clocale>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tolvarix {
namespace {

// The xcb platform plugin Qt will load, or an empty path where the choice is not plainly Qt's
// default one.
QString DefaultPlatformPlugin(int argc, char** argv) {
  // Without a choice, Qt takes xcb on an X display, and may take Wayland in a Wayland session.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty()
          ? qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland"
          : platform != "xcb") {
    return {};
  }
  if (!qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH")) return {};
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument(argv[index]);
    if (argument == "-platform" || argument == "--platform" || argument == "-platformpluginpath" ||
        argument == "--platformpluginpath") {
      return {};
    }
  }
  // Qt looks beside the program too, and reads a qt.conf there: a program that brings its own
  // plugins or its own places keeps them.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || std::filesystem::exists(program.parent_path() / "platforms", error) ||
      std::filesystem::exists(program.parent_path() / "qt.conf", error)) {
    return {};
  }
  const QString path =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
  return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

TWarmStart::TWarmStart(int argc, char** argv) {
  // The QApplication's first step sets the C library's locale from the environment; setlocale may
  // not run while another thread reads the locale, as fontconfig does when it reads numbers in its
  // configuration, so it runs here first, and the locale's files are mapped while the process
  // still has one thread. Qt's own call then finds the same locale loaded.
  std::setlocale(LC_ALL, "");
  fonts_ = std::thread([] { FcInit(); });
  const QString plugin = DefaultPlatformPlugin(argc, argv);
  if (!plugin.isEmpty()) {
    // With the flags of Qt's plugin loader; the library stays loaded, as Qt's own load keeps it.
    plugin_ = std::thread([path = QFile::encodeName(plugin)] {
      dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    });
  }
}

TWarmStart::~TWarmStart() {
  ApplicationMade();
}

void TWarmStart::ApplicationMade() {
  if (plugin_.joinable()) plugin_.join();
  if (fonts_.joinable()) fonts_.join();
}

// Every function of QFontDatabase may be called from any thread; the first one fills the database
// from the platform's fonts, as the first font a widget needs would.
TFontDatabaseFill::TFontDatabaseFill() : thread_([] { QFontDatabase::families(); }) {}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
// Qt's first steps begun early, on threads, for the start in QtApplication.cpp
// (platform/qt/QtWarmStart.cpp).
#pragma once

#include <thread>

namespace tolvarix {

class TWarmStart {
 public:
  // Begins the steps that need no QApplication; to be made just before it, with its arguments.
  TWarmStart(int argc, char** argv);
  TWarmStart(const TWarmStart&) = delete;
  TWarmStart& operator=(const TWarmStart&) = delete;
  ~TWarmStart();

  // Called once the QApplication is made, before any widget: waits for every step. The
  // destructor waits too, should the QApplication throw.
  void ApplicationMade();

 private:
  std::thread fonts_;
  std::thread plugin_;
};

// Qt's font database filled on a thread of its own while the program reads its form and makes its
// first widgets, which wait for it at their first font. Made once the QApplication is, and gone,
// its thread joined, before the QApplication is.
class TFontDatabaseFill {
 public:
  TFontDatabaseFill();

 private:
  std::jthread thread_;
};

}  // namespace tolvarix

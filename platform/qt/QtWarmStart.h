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

}  // namespace tolvarix

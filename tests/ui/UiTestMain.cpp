// SPDX-License-Identifier: MIT
// Runs every test class of the window with one Qt application and one application object, as
// the program has them.
#include <QApplication>
#include <QTest>

#include "core/FloatEnvironment.h"
#include "tests/ui/UiTestSupport.h"

QObject* NewWindowTest();
QObject* NewErrorBoxTest();
QObject* NewFormDescriptionTest();
QObject* NewKeyboardTest();

int main(int argc, char** argv) {
  tolvarix::InitFloatEnvironment();
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  tolvarix::TApplication application;
  application.Title = tolvarix::kTitle;
  int failures = 0;
  // ErrorBoxTest ends the application: it runs last.
  for (QObject* test :
       {NewFormDescriptionTest(), NewWindowTest(), NewKeyboardTest(), NewErrorBoxTest()}) {
    failures += QTest::qExec(test, argc, argv);
    delete test;
  }
  return failures == 0 ? 0 : 1;
}

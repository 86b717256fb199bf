// SPDX-License-Identifier: MIT
// WinMain with a form description that cannot be read: one error box, no window ever shown, and
// the result 0.
#include <QApplication>
#include <QTest>

#include "core/FloatEnvironment.h"
#include "tests/scenarios/WindowDesign.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::test;

// The whole program start is run as one test: the slot calls WinMain itself and checks what it
// leaves behind, while a BoxWatcher answers the error box so that the call can return. The
// QApplication and the TApplication that WinMain works with must exist before, so main makes them
// first.
class BrokenFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietOffscreenNotes(); }

  void oneBoxNoWindowAndResultZero() {
    // Stays -1 if the box never appears, so the comparison with 0 below also fails when the probe
    // did not run.
    int windowsShownBesideTheBox = -1;
    BoxWatcher watcher([&](QMessageBox& box) {
      windowsShownBesideTheBox = 0;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &box && widget->isVisible()) ++windowsShownBesideTheBox;
      }
    });
    char commandLine[] = "";
    QCOMPARE(WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT), 0);
    QCOMPARE(watcher.Boxes().size(), std::size_t{1});
    QCOMPARE(watcher.Boxes()[0].title, FromView(scenarios::kCaption));
    QCOMPARE(watcher.Boxes()[0].text,
             QStringLiteral("Error reading TWINFORM, line 6: unknown class TRichEdit."));
    QCOMPARE(windowsShownBesideTheBox, 0);
    // Neither the global form pointer nor the main form may keep a half-built form.
    QCOMPARE(WinForm, nullptr);
    QCOMPARE(Application->MainForm(), nullptr);
    QCOMPARE(std::string(Application->Title), std::string(scenarios::kCaption));
    QVERIFY(GetWindowLongA(Application->Handle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  }
};

int main(int argc, char** argv) {
  InitFloatEnvironment();
  QApplication qt(argc, argv);
  TApplication application;
  BrokenFormTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "BrokenFormTest.moc"

// SPDX-License-Identifier: MIT
// The error boxes: what they show, that the window takes no input while one is up and is active
// again after, that their text is the display rule's, the errors that are never shown, and the
// restoring of the floating-point environment by the message wrapper.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <stdexcept>

#include "core/FloatEnvironment.h"
#include "tests/scenarios/WindowDesign.h"
#include "tests/scenarios/WindowScenarios.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::scenarios;
using namespace tolvarix::test;

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietOffscreenNotes(); }

  void init() { QVERIFY(StartWinForm()); }

  void cleanup() { FreeWinForm(); }

  void theBoxIsAModalStopBoxAboveTheWindow() {
    Edit()->setText(QStringLiteral("1/0"));
    bool inputReachedTheWindow = true;
    BoxWatcher watcher([&](QMessageBox& box) {
      QVERIFY(box.isActiveWindow());
      // Input sent to the main window while the box is up goes nowhere.
      QTest::sendKeyEvent(QTest::Click, FormWidget()->windowHandle(), Qt::Key_unknown,
                          QStringLiteral("9"), Qt::NoModifier);
      QTest::mouseClick(FormWidget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        Button(LengthUnit::MM)->mapTo(FormWidget(), QPoint(20, 10)));
      inputReachedTheWindow =
          Edit()->text() != QStringLiteral("1/0") || Button(LengthUnit::MM)->isChecked();
    });
    PressKey(Qt::Key_Return);
    QCOMPARE(watcher.Boxes().size(), std::size_t{1});
    const SeenBox& box = watcher.Boxes()[0];
    QCOMPARE(box.title, FromView(kCaption));
    QCOMPARE(box.text, FromView(kZeroDivide));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.staysOnTop);
    QVERIFY(box.modal);
    QVERIFY(!inputReachedTheWindow);
    // Afterwards the window is active again, the field has the focus and its text.
    QVERIFY(QTest::qWaitForWindowActive(FormWidget()));
    QCOMPARE(QApplication::focusWidget(), Edit());
    QCOMPARE(Edit()->text(), QStringLiteral("1/0"));
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
  }

  void severalFaultsGiveOneBoxEach() {
    BoxWatcher watcher;
    for (const char* text : {"1/0", "0/0", "1e30*1e30"}) {
      Edit()->setText(QString::fromLatin1(text));
      PressKey(Qt::Key_Return);
    }
    QCOMPARE(watcher.Boxes().size(), std::size_t{3});
    QCOMPARE(watcher.Boxes()[1].text, FromView(kInvalidOp));
    QCOMPARE(watcher.Boxes()[2].text, FromView(kOverflow));
  }

  void ctrlCInTheBoxCopiesItsMessage() {
    Edit()->setText(QStringLiteral("1/0"));
    QString copied;
    BoxWatcher watcher([&](QMessageBox& box) {
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(box.windowHandle(), Qt::Key_C, Qt::ControlModifier);
      copied = QGuiApplication::clipboard()->text();
    });
    PressKey(Qt::Key_Return);
    const QString rule = QStringLiteral("---------------------------\n");
    QCOMPARE(copied, rule + FromView(kCaption) + "\n" + rule + FromView(kZeroDivide) + "\n" + rule +
                         "OK   \n" + rule);
  }

  // An error raised while a window handles a message, through its MainWndProc: the box shows
  // the message as the display rule gives it (the rule itself is tested in full with the runtime).
  void theBoxShowsTheDisplayText() {
    const std::string message = "Disk full";
    BoxWatcher watcher;
    WinForm->CalcEdit->MainWndProc([&] { throw Exception(message); });
    QCOMPARE(watcher.Boxes().size(), std::size_t{1});
    QCOMPARE(watcher.Boxes()[0].text, QString::fromStdString(DisplayText(message)));
    QVERIFY(watcher.Boxes()[0].text != QString::fromStdString(message));
  }

  void anAbortIsNeverShown() {
    BoxWatcher watcher;
    WinForm->CalcEdit->MainWndProc([] { throw EAbort(); });
    QCoreApplication::processEvents();
    QCOMPARE(watcher.Boxes().size(), std::size_t{0});
  }

  void anAssignedOnExceptionReplacesTheBox() {
    std::string handled;
    Application->OnException = [&](TObject*, const Exception& error) {
      handled = std::string(error.Message());
    };
    BoxWatcher watcher;
    WinForm->CalcEdit->MainWndProc([] { throw EOverflow(); });
    Application->OnException = nullptr;
    QCOMPARE(watcher.Boxes().size(), std::size_t{0});
    QCOMPARE(handled, std::string(kOverflowMessage));
  }

  void anErrorOfAnotherFamilyIsShownToo() {
    BoxWatcher watcher;
    WinForm->ButtonBar->MainWndProc([] { throw std::runtime_error("Out of paper"); });
    QCOMPARE(watcher.Boxes().size(), std::size_t{1});
    QCOMPARE(watcher.Boxes()[0].text, QStringLiteral("Out of paper."));
  }

  void theWrapperRestoresTheFloatingPointEnvironment() {
    BoxWatcher watcher;
    WinForm->CalcEdit->MainWndProc([] {
      const std::uint16_t truncating = 0x0F7F;  // round toward zero, 64-bit precision
      asm volatile("fldcw %0" : : "m"(truncating));
      throw EInvalidOp();
    });
    QCOMPARE(CurrentX87ControlWord(), kX87ControlWord);
  }

  // Last: the application is terminated afterwards.
  void closingTheMainFormEndsTheApplication() {
    QVERIFY(!Application->Terminated());
    FormWidget()->close();
    QVERIFY(Application->Terminated());
    QVERIFY(!FormWidget()->isVisible());
  }
};

QObject* NewErrorBoxTest() {
  return new ErrorBoxTest;
}

#include "ErrorBoxTest.moc"

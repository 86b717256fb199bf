// The calculator window: its start, its controls, typing, clicks on the unit buttons, Enter, the
// selection of results and the focus.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::test;

Q_DECLARE_METATYPE(tolvarix::LengthUnit)

namespace {

const char* ButtonName(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::MM:
      return "toMM";
    case LengthUnit::MICRON:
      return "toMICRON";
    case LengthUnit::MIL:
      return "toMIL";
    case LengthUnit::INCH:
      break;
  }
  return "toINCH";
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietOffscreenNotes(); }

  void init() {
    CurrentUnit = LengthUnit::INCH;
    Application->CreateForm(WinForm);
    QVERIFY(WinForm);
    WinForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(FormWidget()));
  }

  void cleanup() {
    delete WinForm;
    WinForm = nullptr;
  }

  void theEnvironmentIsSetAfterTheApplicationStarts() {
    QCOMPARE(CurrentX87ControlWord(), kX87ControlWord);
  }

  void theWindowHasItsSettings() {
    QWidget* form = FormWidget();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tolvarix"));
    QCOMPARE(form->size(), QSize(225, 58));
    QCOMPARE(form->minimumSize(), QSize(225, 58));
    QCOMPARE(form->maximumSize(), QSize(225, 58));
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(Application->MainForm(), WinForm);
  }

  void theControlsLieWhereTheDescriptionPutsThem() {
    QCOMPARE(Edit()->geometry(), QRect(0, 0, 225, 28));
    QCOMPARE(WidgetOf(WinForm->ButtonBar)->geometry(), QRect(0, 28, 225, 30));
    const struct {
      const char* name;
      const char* caption;
      int left;
    } buttons[] = {{"toMICRON", "\u00B5m", 0},
                   {"toMM", "mm", 56},
                   {"toINCH", "inch", 112},
                   {"toMIL", "mil", 168}};
    for (const auto& button : buttons) {
      QToolButton* widget = Button(button.name);
      QVERIFY2(widget, button.name);
      QCOMPARE(widget->text(), QString::fromUtf8(button.caption));
      QCOMPARE(widget->mapTo(FormWidget(), QPoint(0, 0)), QPoint(button.left, 30));
      QCOMPARE(widget->size(), QSize(56, 28));
      QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
      QVERIFY(!widget->autoRaise());
      QCOMPARE(widget->font().pixelSize(), 16);
      QVERIFY(widget->font().bold());
    }
    QCOMPARE(Edit()->font().pixelSize(), 16);
    QVERIFY(Edit()->font().bold());
  }

  void atStartZeroIsSelectedInchIsDownAndTypingReplacesIt() {
    QCOMPARE(Edit()->text(), QStringLiteral("0"));
    QCOMPARE(Edit()->selectedText(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), Edit());
    QCOMPARE(DownButtons(), QStringList{"toINCH"});
    TypeText(QStringLiteral("5"));
    QCOMPARE(Edit()->text(), QStringLiteral("5"));
  }

  void aClickConvertsAndSelects_data() {
    QTest::addColumn<LengthUnit>("unit");  // CurrentUnit and its button down before the click
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");   // empty: an error box, and the text stays
    QTest::addColumn<QString>("message");  // the box's text
    QTest::addColumn<LengthUnit>("after");

    const QString overflow = QStringLiteral("Floating point overflow.");
    QTest::newRow("1 inch to mm") << LengthUnit::INCH << "1"
                                  << "toMM"
                                  << "25.400000"
                                  << "" << LengthUnit::MM;
    QTest::newRow("the down button again") << LengthUnit::INCH << "5"
                                           << "toINCH"
                                           << "5.000000"
                                           << "" << LengthUnit::INCH;
    QTest::newRow("25.4 mm to inch") << LengthUnit::MM << "25.4"
                                     << "toINCH"
                                     << "1.000000"
                                     << "" << LengthUnit::INCH;
    QTest::newRow("1 mil to micrometres") << LengthUnit::MIL << "1"
                                          << "toMICRON"
                                          << "25.400000"
                                          << "" << LengthUnit::MICRON;
    QTest::newRow("1e400 reads as infinity") << LengthUnit::INCH << "1e400"
                                             << "toMM"
                                             << "+INF"
                                             << "" << LengthUnit::MM;
    QTest::newRow("text after the number") << LengthUnit::INCH << "2 apples"
                                           << "toMIL"
                                           << "2000.000000"
                                           << "" << LengthUnit::MIL;
    QTest::newRow("to-stage overflow") << LengthUnit::INCH << "7.08e303"
                                       << "toMICRON"
                                       << "" << overflow << LengthUnit::INCH;
    QTest::newRow("negative to-stage overflow") << LengthUnit::MM << "-1e306"
                                                << "toMICRON"
                                                << "" << overflow << LengthUnit::MM;
    QTest::newRow("overflow while reading") << LengthUnit::MIL << "10e4932"
                                            << "toMICRON"
                                            << "" << overflow << LengthUnit::MIL;
  }

  void aClickConvertsAndSelects() {
    QFETCH(LengthUnit, unit);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, result);
    QFETCH(QString, message);
    QFETCH(LengthUnit, after);
    CurrentUnit = unit;
    Button(ButtonName(unit))->setChecked(true);
    Edit()->setText(text);
    Edit()->setCursorPosition(static_cast<int>(text.size()));

    QStringList downWhileTheBoxIsUp;
    BoxWatcher watcher([&](QMessageBox&) { downWhileTheBoxIsUp = DownButtons(); });
    ClickAt(Button(button.toLatin1().constData()));

    QCOMPARE(CurrentUnit, after);
    QCOMPARE(DownButtons(), QStringList{ButtonName(after)});
    QCOMPARE(QApplication::focusWidget(), Edit());
    if (message.isEmpty()) {
      QCOMPARE(watcher.Boxes().size(), std::size_t{0});
      QCOMPARE(Edit()->text(), result);
      QCOMPARE(Edit()->selectedText(), result);
    } else {
      QCOMPARE(watcher.Boxes().size(), std::size_t{1});
      QCOMPARE(watcher.Boxes()[0].text, message);
      // The button of the unit the text is in is down again before the box shows.
      QCOMPARE(downWhileTheBoxIsUp, QStringList{ButtonName(after)});
      QCOMPARE(Edit()->text(), text);
      QVERIFY(!Edit()->hasSelectedText());
    }
  }

  void enterEvaluatesAndSelects_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");   // the text afterwards
    QTest::addColumn<QString>("message");  // empty: no box
    QTest::newRow("product") << "12.5*4"
                             << "50.000000"
                             << "";
    QTest::newRow("lone number") << "7"
                                 << "7.000000"
                                 << "";
    QTest::newRow("NaN operand") << "+NAN+1"
                                 << "+NAN"
                                 << "";
    QTest::newRow("infinity over zero") << "1e39/0"
                                        << "+INF"
                                        << "";
    QTest::newRow("division by zero") << "1/0"
                                      << "1/0"
                                      << "Floating point division by zero.";
    QTest::newRow("by negative zero") << "1/-0"
                                      << "1/-0"
                                      << "Floating point division by zero.";
    QTest::newRow("zero over zero") << "0/0"
                                    << "0/0"
                                    << "Invalid floating point operation.";
    QTest::newRow("infinity minus infinity") << "1e39-1e39"
                                             << "1e39-1e39"
                                             << "Invalid floating point operation.";
    QTest::newRow("single overflow") << "1e30*1e30"
                                     << "1e30*1e30"
                                     << "Floating point overflow.";
    QTest::newRow("not an operation") << "abc"
                                      << "abc" << QString::fromLatin1(kNotAnOperationMessage) + ".";
    QTest::newRow("blank: the silent abort") << "   "
                                             << "   "
                                             << "";
  }

  void enterEvaluatesAndSelects() {
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QString, message);
    Edit()->setText(text);
    Edit()->setCursorPosition(static_cast<int>(text.size()));
    BoxWatcher watcher;
    PressKey(Qt::Key_Return);
    QCOMPARE(Edit()->text(), result);
    QCOMPARE(CurrentUnit, LengthUnit::INCH);
    if (message.isEmpty()) {
      QCOMPARE(watcher.Boxes().size(), std::size_t{0});
      if (result != text) QCOMPARE(Edit()->selectedText(), result);
    } else {
      QCOMPARE(watcher.Boxes().size(), std::size_t{1});
      QCOMPARE(watcher.Boxes()[0].text, message);
      QVERIFY(!Edit()->hasSelectedText());
      QCOMPARE(Edit()->cursorPosition(), text.size());  // the caret stays where the user left it
    }
    // The next command works in the restored environment.
    Edit()->setText(QStringLiteral("1+1"));
    PressKey(Qt::Key_Return);
    QCOMPARE(Edit()->text(), QStringLiteral("2.000000"));
    QCOMPARE(CurrentX87ControlWord(), kX87ControlWord);
  }

  void otherCharactersAreEditedIntoTheText() {
    TypeText(QStringLiteral("1+2\u00B5"));
    QCOMPARE(Edit()->text(), QStringLiteral("1+2\u00B5"));
    PressKey(Qt::Key_Backspace);
    QCOMPARE(Edit()->text(), QStringLiteral("1+2"));
    QCOMPARE(DownButtons(), QStringList{"toINCH"});
  }

  void aPressReleasedElsewhereRunsNothing() {
    Edit()->setText(QStringLiteral("1"));
    QWindow* window = FormWidget()->windowHandle();
    const auto centre = [](QWidget* widget) {
      return widget->mapTo(FormWidget(), widget->rect().center());
    };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(Button("toMM")));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(Button("toMIL")));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(Button("toMICRON")));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(Edit()));
    QCOMPARE(Edit()->text(), QStringLiteral("1"));
    QCOMPARE(DownButtons(), QStringList{"toINCH"});
    QCOMPARE(CurrentUnit, LengthUnit::INCH);
  }

  void theFocusStaysInTheField() {
    ClickAt(Button("toMM"));
    QCOMPARE(QApplication::focusWidget(), Edit());
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Edit());
    FormWidget()->setFocus();  // focus given to the form goes on to the field
    QCOMPARE(QApplication::focusWidget(), Edit());
  }

  void aClickIntoTheFieldDoesNotSelect() {
    Edit()->setText(QStringLiteral("123"));
    Edit()->deselect();
    QTest::mouseClick(FormWidget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Edit()->geometry().center());
    QVERIFY(!Edit()->hasSelectedText());
  }

  void theFieldTakesLongTextsWhole() {
    const QString digits = QStringLiteral("1") + QString(299, QLatin1Char('0'));
    QGuiApplication::clipboard()->setText(digits + QString(100000 - 300, QLatin1Char('x')));
    PressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit()->text().size(), 100000);
    ClickAt(Button("toINCH"));
    // The whole text is read: the 300-digit number, not a cut copy of it.
    const QString whole =
        QString::fromStdString(ConvertCommand(digits.toStdString(), LengthUnit::INCH));
    const QString cut =
        QString::fromStdString(ConvertCommand(digits.left(255).toStdString(), LengthUnit::INCH));
    QVERIFY(whole != cut);
    QCOMPARE(Edit()->text(), whole);
  }
};

QObject* NewWindowTest() {
  return new WindowTest;
}

#include "WindowTest.moc"

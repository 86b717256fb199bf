// SPDX-License-Identifier: MIT
// The calculator window: its start, its controls, typing, clicks on the unit buttons, Enter, the
// selection of results and the focus.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "tests/scenarios/WindowScenarios.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::scenarios;
using namespace tolvarix::test;

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the user does after typing: a click on a unit button, its shortcut, Enter, or nothing.
void Act(const Action& action) {
  switch (action.kind) {
    case ActionKind::kClick:
      ClickAt(Button(ButtonName(action.button)));
      break;
    case ActionKind::kShortcut:
      PressKey(static_cast<Qt::Key>(Qt::Key_1 + ButtonIndex(action.button)),
               Qt::ControlModifier | (action.numberPad ? Qt::KeypadModifier : Qt::NoModifier));
      break;
    case ActionKind::kEnter:
      PressKey(Qt::Key_Return);
      break;
    case ActionKind::kNone:
      break;
  }
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietOffscreenNotes(); }

  void init() { QVERIFY(StartWinForm()); }

  void cleanup() { FreeWinForm(); }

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

  // Every row of the table of window scenarios: typed, clicked or entered, and what shows.
  void theScenarios_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kWindowScenarios); ++i) {
      const std::string name(kWindowScenarios[i].name);
      QTest::newRow(name.c_str()) << static_cast<int>(i);
    }
  }

  void theScenarios() {
    QFETCH(int, index);
    const WindowScenario& row = kWindowScenarios[index];
    const QString typed = FromView(row.typed);
    const QString field = FromView(row.field);
    const QString message = FromView(row.message);
    const QStringList down{ButtonName(row.down)};
    CurrentUnit = row.before;
    Button(ButtonName(row.before))->setChecked(true);
    Edit()->selectAll();
    TypeText(typed);
    QCOMPARE(Edit()->text(), typed);

    QStringList downWhileTheBoxIsUp;
    BoxWatcher watcher([&](QMessageBox&) { downWhileTheBoxIsUp = DownButtons(); });
    Act(row.action);

    QCOMPARE(CurrentUnit, row.down);
    QCOMPARE(DownButtons(), down);
    QCOMPARE(QApplication::focusWidget(), Edit());
    QCOMPARE(Edit()->text(), field);
    if (message.isEmpty()) {
      QCOMPARE(watcher.Boxes().size(), std::size_t{0});
      if (field != typed) QCOMPARE(Edit()->selectedText(), field);
    } else {
      QCOMPARE(watcher.Boxes().size(), std::size_t{1});
      QCOMPARE(watcher.Boxes()[0].text, message);
      // The button of the unit the text is in is down again before the box shows.
      QCOMPARE(downWhileTheBoxIsUp, down);
      QVERIFY(!Edit()->hasSelectedText());
      QCOMPARE(Edit()->cursorPosition(), typed.size());  // the caret stays where the user left it
      // The same again: the same box, and the window as it was.
      Act(row.action);
      QCOMPARE(watcher.Boxes().size(), std::size_t{2});
      QCOMPARE(watcher.Boxes()[1].text, message);
      QCOMPARE(Edit()->text(), field);
      QCOMPARE(CurrentUnit, row.down);
      QCOMPARE(DownButtons(), down);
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

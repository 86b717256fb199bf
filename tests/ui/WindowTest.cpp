// SPDX-License-Identifier: MIT
// The calculator window: its start, its controls, typing, clicks on the unit buttons, Enter, the
// selection of results and the focus.
#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QTest>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "tests/scenarios/WindowDesign.h"
#include "tests/scenarios/WindowScenarios.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::scenarios;
using namespace tolvarix::test;

namespace {

// What the user does after typing: a click on a unit button, its shortcut, Enter, or nothing.
void Act(const Action& action) {
  switch (action.kind) {
    case ActionKind::kClick:
      ClickAt(Button(action.button));
      break;
    case ActionKind::kShortcut:
      // Qt numbers the digit keys in a row from Key_0, so a digit of 3 gives Key_3. The number pad
      // sends the same key code and differs only by KeypadModifier.
      PressKey(static_cast<Qt::Key>(Qt::Key_0 + ButtonOf(action.button).digit),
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

  // When this check fails, Qt Test skips the test function itself, so the tests may use the form
  // without looking for null.
  void init() { QVERIFY(StartWinForm()); }

  void cleanup() { FreeWinForm(); }

  void theWindowHasItsSettings() {
    QWidget* form = FormWidget();
    const QSize size(kClientWidth, kClientHeight);
    QCOMPARE(form->windowTitle(), FromView(kCaption));
    QCOMPARE(form->size(), size);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), size);
    QCOMPARE(form->maximumSize(), size);
    const Qt::WindowFlags flags = form->windowFlags();
    // The window types share bits with one another, so the type is cut out with the mask and
    // compared whole; testFlag suits only the single-bit hints below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(Application->MainForm(), WinForm);
  }

  void theControlsLieWhereTheDescriptionPutsThem() {
    const auto rect = [](const DesignRect& r) { return QRect(r.left, r.top, r.width, r.height); };
    QCOMPARE(Edit()->geometry(), rect(kFieldRect));
    QCOMPARE(WidgetOf(WinForm->ButtonBar)->geometry(), rect(kBarRect));
    for (const UnitButton& button : kUnitButtons) {
      QToolButton* widget = Button(button.name);
      // A button that is not found ends the test here with its name, before the lines below
      // dereference it.
      QVERIFY2(widget, button.name.data());
      QCOMPARE(widget->text(), FromView(button.caption));
      QCOMPARE(widget->geometry(), rect(button.rect));
      // Without a focus policy a button takes neither a click's focus nor Tab, which
      // theFocusStaysInTheField relies on.
      QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
      QVERIFY(!widget->autoRaise());
      QCOMPARE(widget->font().pixelSize(), kFontPixels);
      QVERIFY(widget->font().bold());
    }
    QCOMPARE(Edit()->font().pixelSize(), kFontPixels);
    QVERIFY(Edit()->font().bold());
  }

  void atStartZeroIsSelectedInchIsDownAndTypingReplacesIt() {
    QCOMPARE(Edit()->text(), FromView(kFieldStartText));
    QCOMPARE(Edit()->selectedText(), FromView(kFieldStartText));
    QCOMPARE(QApplication::focusWidget(), Edit());
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
    TypeText(QStringLiteral("5"));
    QCOMPARE(Edit()->text(), QStringLiteral("5"));
  }

  // Every row of the table of window scenarios: typed, clicked or entered, and what shows.
  void theScenarios_data() {
    // Only the index goes through Qt's data table, so the scenario type need not be known to the
    // meta-type system; theScenarios looks the row up again.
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
    QVERIFY(StartFrom(row.before));
    TypeText(typed);
    QCOMPARE(Edit()->text(), typed);

    QStringList downWhileTheBoxIsUp;
    BoxWatcher watcher([&](QMessageBox&) { downWhileTheBoxIsUp = DownButtons(); });
    // How often each button's shown state changes: once for the button that goes up and the one
    // that goes down, never for the others, and never at all when the action fails: no button is
    // shown down and then put back.
    QMap<QString, int> changes;
    std::vector<QMetaObject::Connection> watched;
    for (const UnitButton& button : kUnitButtons) {
      QToolButton* widget = Button(button.name);
      watched.push_back(QObject::connect(widget, &QAbstractButton::toggled,
                                         [&changes, widget] { ++changes[widget->objectName()]; }));
    }
    Act(row.action);
    for (const QMetaObject::Connection& connection : watched)
      QObject::disconnect(connection);
    for (const UnitButton& button : kUnitButtons) {
      const bool changed =
          row.before != row.down && (button.unit == row.before || button.unit == row.down);
      QCOMPARE(changes.value(FromView(button.name)), changed ? 1 : 0);
    }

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
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
  }

  void aPressReleasedElsewhereRunsNothing() {
    Edit()->setText(QStringLiteral("1"));
    QWindow* window = FormWidget()->windowHandle();
    const auto centre = [](QWidget* widget) {
      // The events go to the window and not to a widget, so each point is given in the form's
      // coordinates.
      return widget->mapTo(FormWidget(), widget->rect().center());
    };
    // Qt sends the release to the widget that took the press. MM therefore gets a release outside
    // itself, which is no click, and MIL gets nothing.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(Button(LengthUnit::MM)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(Button(LengthUnit::MIL)));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(Button(LengthUnit::MICRON)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(Edit()));
    QCOMPARE(Edit()->text(), QStringLiteral("1"));
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
    QCOMPARE(CurrentUnit, kStartUnit);
  }

  void theFocusStaysInTheField() {
    ClickAt(Button(LengthUnit::MM));
    QCOMPARE(QApplication::focusWidget(), Edit());
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Edit());
    FormWidget()->setFocus();  // focus given to the form goes on to the field
    QCOMPARE(QApplication::focusWidget(), Edit());
  }

  void aClickIntoTheFieldDoesNotSelect() {
    Edit()->setText(QStringLiteral("123"));
    // With no selection beforehand, one found after the click can only come from the click.
    Edit()->deselect();
    QTest::mouseClick(FormWidget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Edit()->geometry().center());
    QVERIFY(!Edit()->hasSelectedText());
  }

  void theFieldTakesLongTextsWhole() {
    const QString digits = QStringLiteral("1") + QString(299, QLatin1Char('0'));
    // 300 digits and 99700 letters make 100000 characters, well above the 32767 that a QLineEdit
    // takes by default, so a field left at that limit would cut the paste.
    QGuiApplication::clipboard()->setText(digits + QString(100000 - 300, QLatin1Char('x')));
    // The paste replaces the selected start text, which is why the length comes to exactly 100000.
    PressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit()->text().size(), 100000);
    ClickAt(Button(kStartUnit));
    // The whole text is read: the 300-digit number, not a cut copy of it.
    const QString whole =
        QString::fromStdString(ConvertCommand(digits.toStdString(), LengthUnit::INCH));
    const QString cut =
        QString::fromStdString(ConvertCommand(digits.left(255).toStdString(), LengthUnit::INCH));
    // The digits stand for 10^299 and their first 255 for 10^254. If both converted to the same
    // text, the last comparison could not tell a full reading from a cut one.
    QVERIFY(whole != cut);
    QCOMPARE(Edit()->text(), whole);
  }
};

// The class is local to this source file, so other code gets the test through this function. The
// object has no parent, and the caller owns it.
QObject* NewWindowTest() {
  return new WindowTest;
}

#include "WindowTest.moc"

// SPDX-License-Identifier: MIT
// The window from the keyboard and for assistive technology: Ctrl+1 to Ctrl+4 as clicks on the
// unit buttons, the buttons' tooltips, and the names and states screen readers are given.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "core/Commands.h"
#include "tests/scenarios/WindowScenarios.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::test;
using scenarios::ButtonName;

Q_DECLARE_METATYPE(tolvarix::LengthUnit)

namespace {

// What the window shows after an action: enough to tell a click from a shortcut.
struct Outcome {
  QString text;
  QString selected;
  LengthUnit unit = LengthUnit::INCH;
  QStringList down;
  QStringList boxes;         // the texts of the error boxes shown
  QStringList downWhileBox;  // the buttons down while the box was up
  bool operator==(const Outcome&) const = default;
};

QString Describe(const Outcome& o) {
  return QStringLiteral("text '%1', selected '%2', unit %3, down %4, boxes [%5], down then %6")
      .arg(o.text, o.selected)
      .arg(static_cast<int>(o.unit))
      .arg(o.down.join(QLatin1Char(',')), o.boxes.join(QLatin1Char('|')),
           o.downWhileBox.join(QLatin1Char(',')));
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QuietOffscreenNotes(); }

  void init() { QVERIFY(StartWinForm()); }

  void cleanup() { FreeWinForm(); }

  void aShortcutDoesWhatAClickDoes_data() {
    QTest::addColumn<LengthUnit>("unit");  // CurrentUnit and its button down before
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digit");       // Ctrl with this digit...
    QTest::addColumn<bool>("numPad");     // ...of the number pad
    QTest::addColumn<QString>("button");  // the button whose click it is
    QTest::addColumn<QString>("result");  // empty: an error box, and the text stays
    QTest::addColumn<LengthUnit>("after");

    QTest::newRow("Ctrl+1: 1 mil to micrometres")
        << LengthUnit::MIL << "1" << 1 << false << "toMICRON"
        << "25.400000" << LengthUnit::MICRON;
    QTest::newRow("Ctrl+2: 1 inch to mm") << LengthUnit::INCH << "1" << 2 << false << "toMM"
                                          << "25.400000" << LengthUnit::MM;
    QTest::newRow("Ctrl+3: 25.4 mm to inch") << LengthUnit::MM << "25.4" << 3 << false << "toINCH"
                                             << "1.000000" << LengthUnit::INCH;
    QTest::newRow("Ctrl+4: 2 inch to mil")
        << LengthUnit::INCH << "2 apples" << 4 << false << "toMIL"
        << "2000.000000" << LengthUnit::MIL;
    QTest::newRow("Ctrl+3 on inch, the button down")
        << LengthUnit::INCH << "5" << 3 << false << "toINCH"
        << "5.000000" << LengthUnit::INCH;
    QTest::newRow("number pad Ctrl+2") << LengthUnit::INCH << "1" << 2 << true << "toMM"
                                       << "25.400000" << LengthUnit::MM;
    QTest::newRow("number pad Ctrl+4") << LengthUnit::MM << "25.4" << 4 << true << "toMIL"
                                       << "1000.000000" << LengthUnit::MIL;
    QTest::newRow("Ctrl+1: to-stage overflow, mm put back")
        << LengthUnit::MM << "-1e306" << 1 << false << "toMICRON"
        << "" << LengthUnit::MM;
    QTest::newRow("number pad Ctrl+1: overflow while reading, mil put back")
        << LengthUnit::MIL << "10e4932" << 1 << true << "toMICRON"
        << "" << LengthUnit::MIL;
  }

  // The same start, once clicked and once by the key: the same text, selection, unit, buttons
  // and error box; and the key's own digit never reaches the field.
  void aShortcutDoesWhatAClickDoes() {
    QFETCH(LengthUnit, unit);
    QFETCH(QString, text);
    QFETCH(int, digit);
    QFETCH(bool, numPad);
    QFETCH(QString, button);
    QFETCH(QString, result);
    QFETCH(LengthUnit, after);

    const auto run = [&](const std::function<void()>& act) {
      CurrentUnit = unit;
      Button(ButtonName(unit))->setChecked(true);
      Edit()->setText(text);
      Edit()->setCursorPosition(static_cast<int>(text.size()));
      Outcome outcome;
      BoxWatcher watcher([&](QMessageBox&) { outcome.downWhileBox = DownButtons(); });
      act();
      outcome.text = Edit()->text();
      outcome.selected = Edit()->selectedText();
      outcome.unit = CurrentUnit;
      outcome.down = DownButtons();
      for (const SeenBox& box : watcher.Boxes())
        outcome.boxes << box.text;
      return outcome;
    };
    const Outcome clicked = run([&] { ClickAt(Button(button.toLatin1().constData())); });
    const Outcome pressed = run([&] {
      PressKey(static_cast<Qt::Key>(Qt::Key_0 + digit),
               Qt::ControlModifier | (numPad ? Qt::KeypadModifier : Qt::NoModifier));
    });

    QVERIFY2(pressed == clicked, qPrintable(Describe(pressed) + " / " + Describe(clicked)));
    QCOMPARE(pressed.unit, after);
    QCOMPARE(pressed.down, QStringList{ButtonName(after)});
    QCOMPARE(QApplication::focusWidget(), Edit());
    if (result.isEmpty()) {
      QCOMPARE(pressed.boxes, QStringList{QStringLiteral("Floating point overflow.")});
      QCOMPARE(pressed.downWhileBox, QStringList{ButtonName(after)});
      QCOMPARE(pressed.text, text);  // no digit typed into it
      QVERIFY(pressed.selected.isEmpty());
    } else {
      QVERIFY(pressed.boxes.isEmpty());
      QCOMPARE(pressed.text, result);
      QCOMPARE(pressed.selected, result);
    }
    // The button's tooltip names the key that clicks it.
    QVERIFY(Button(button.toLatin1().constData())
                ->toolTip()
                .endsWith(QStringLiteral("(Ctrl+%1)").arg(digit)));
  }

  // Keys that are no shortcut go to the field as before: digits with Shift, the field's own
  // Ctrl keys, and Ctrl with other digits.
  void theFieldKeepsItsKeys() {
    Edit()->setText(QStringLiteral("12"));
    Edit()->setCursorPosition(2);
    PressKey(Qt::Key_5, Qt::ControlModifier);
    PressKey(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(Edit()->text(), QStringLiteral("12"));
    QCOMPARE(CurrentUnit, LengthUnit::INCH);
    TypeText(QStringLiteral("3"));
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Edit()->selectedText(), QStringLiteral("123"));
    PressKey(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Edit()->text(), QString());
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Edit()->text(), QStringLiteral("123"));
    PressKey(Qt::Key_End);
    PressKey(Qt::Key_Backspace);
    PressKey(Qt::Key_Return);
    QCOMPARE(Edit()->text(), QStringLiteral("12.000000"));
    QCOMPARE(DownButtons(), QStringList{"toINCH"});
  }

  // While an error box is up, the window's shortcuts do nothing.
  void noShortcutWhileAnErrorBoxIsUp() {
    Edit()->setText(QStringLiteral("1/0"));
    BoxWatcher watcher([](QMessageBox& box) {
      QTest::keyClick(box.windowHandle(), Qt::Key_2, Qt::ControlModifier);
    });
    PressKey(Qt::Key_Return);
    QCOMPARE(watcher.Boxes().size(), std::size_t{1});
    QCOMPARE(Edit()->text(), QStringLiteral("1/0"));
    QCOMPARE(CurrentUnit, LengthUnit::INCH);
    QCOMPARE(DownButtons(), QStringList{"toINCH"});
  }

  // The tooltips, and what a screen reader is told: the names come from the hints, without the
  // shortcut; the field shows no tooltip.
  void hintsAndAccessibleNames() {
    const struct {
      const char* button;
      const char* tip;
      const char* name;
    } buttons[] = {
        {"toMICRON", "Micrometres (Ctrl+1)", "Micrometres"},
        {"toMM", "Millimetres (Ctrl+2)", "Millimetres"},
        {"toINCH", "Inches (Ctrl+3)", "Inches"},
        {"toMIL", "Mils, thousandths of an inch (Ctrl+4)", "Mils, thousandths of an inch"},
    };
    for (const auto& b : buttons) {
      QToolButton* widget = Button(b.button);
      QCOMPARE(widget->toolTip(), QString::fromLatin1(b.tip));
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      QVERIFY(accessible);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(b.name));
      QCOMPARE(accessible->role(), QAccessible::Button);
      QVERIFY(accessible->state().checkable);
      QCOMPARE(bool(accessible->state().checked), widget->isChecked());
    }
    QVERIFY(Edit()->toolTip().isEmpty());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit());
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Length or operation"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("0"));
    QVERIFY(!WinForm->CalcEdit->ShowHint());
    QVERIFY(WinForm->ButtonBar->ShowHint() && WinForm->toMM->ShowHint());
  }

  // A screen reader's press of a button is a click: it converts, and the button goes down.
  void anAccessiblePressConverts() {
    Edit()->setText(QStringLiteral("1"));
    QAccessibleInterface* mm = QAccessible::queryAccessibleInterface(Button("toMM"));
    QVERIFY(mm && mm->actionInterface());
    QCOMPARE(mm->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    mm->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Edit()->text(), QStringLiteral("25.400000"));
    QCOMPARE(Edit()->selectedText(), QStringLiteral("25.400000"));
    QCOMPARE(CurrentUnit, LengthUnit::MM);
    QCOMPARE(DownButtons(), QStringList{"toMM"});
    QVERIFY(mm->state().checked);
  }
};

QObject* NewKeyboardTest() {
  return new KeyboardTest;
}

#include "KeyboardTest.moc"

// SPDX-License-Identifier: MIT
// The window from the keyboard and for assistive technology: Ctrl+1 to Ctrl+4 as clicks on the
// unit buttons, the buttons' tooltips, and the names and states screen readers are given.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Commands.h"
#include "tests/scenarios/WindowScenarios.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;
using namespace tolvarix::scenarios;
using namespace tolvarix::test;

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

  // Every shortcut row of the table of window scenarios.
  void aShortcutDoesWhatAClickDoes_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kWindowScenarios); ++i) {
      if (kWindowScenarios[i].action.kind != ActionKind::kShortcut) continue;
      const std::string name(kWindowScenarios[i].name);
      QTest::newRow(name.c_str()) << static_cast<int>(i);
    }
  }

  // The same start, once clicked and once by the key: the same text, selection, unit, buttons
  // and error box, those of the row; and the key's own digit never reaches the field.
  void aShortcutDoesWhatAClickDoes() {
    QFETCH(int, index);
    const WindowScenario& row = kWindowScenarios[index];
    const UnitButton& button = ButtonOf(row.action.button);
    const QString typed = FromView(row.typed);

    const auto run = [&](const std::function<void()>& act) {
      Outcome outcome;
      if (!StartFrom(row.before)) return outcome;
      TypeText(typed);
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
    const Outcome clicked = run([&] { ClickAt(Button(row.action.button)); });
    const Outcome pressed = run([&] {
      PressKey(static_cast<Qt::Key>(Qt::Key_0 + button.digit),
               Qt::ControlModifier | (row.action.numberPad ? Qt::KeypadModifier : Qt::NoModifier));
    });

    QVERIFY2(pressed == clicked, qPrintable(Describe(pressed) + " / " + Describe(clicked)));
    const QStringList down{ButtonName(row.down)};
    QCOMPARE(pressed.unit, row.down);
    QCOMPARE(pressed.down, down);
    QCOMPARE(pressed.text, FromView(row.field));  // no digit typed into it
    QCOMPARE(QApplication::focusWidget(), Edit());
    if (row.message.empty()) {
      QVERIFY(pressed.boxes.isEmpty());
      QCOMPARE(pressed.selected, FromView(row.field));
    } else {
      QCOMPARE(pressed.boxes, QStringList{FromView(row.message)});
      QCOMPARE(pressed.downWhileBox, down);
      QVERIFY(pressed.selected.isEmpty());
    }
  }

  // Keys that are no shortcut go to the field as before: digits with Shift, the field's own
  // Ctrl keys, and Ctrl with other digits.
  void theFieldKeepsItsKeys() {
    Edit()->setText(QStringLiteral("12"));
    Edit()->setCursorPosition(2);
    PressKey(Qt::Key_5, Qt::ControlModifier);
    PressKey(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(Edit()->text(), QStringLiteral("12"));
    QCOMPARE(CurrentUnit, kStartUnit);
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
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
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
    QCOMPARE(CurrentUnit, kStartUnit);
    QCOMPARE(DownButtons(), QStringList{ButtonName(kStartUnit)});
  }

  // The tooltips, and what a screen reader is told: a button's name begins with its caption and
  // goes on with its full name, without the shortcut that the tooltip names; the field's name is
  // its hint, and it shows no tooltip.
  void hintsAndAccessibleNames() {
    for (const UnitButton& button : kUnitButtons) {
      QToolButton* widget = Button(button.name);
      QCOMPARE(widget->toolTip(), QString::fromStdString(Tooltip(button)));
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      QVERIFY(accessible);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromStdString(AccessibleName(button)));
      QCOMPARE(accessible->role(), QAccessible::Button);
      QVERIFY(accessible->state().checkable);
      QCOMPARE(bool(accessible->state().checked), widget->isChecked());
    }
    QVERIFY(Edit()->toolTip().isEmpty());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit());
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), FromView(kFieldName));
    QCOMPARE(field->text(QAccessible::Value), FromView(kFieldStartText));
    QVERIFY(!WinForm->CalcEdit->ShowHint());
    QVERIFY(WinForm->ButtonBar->ShowHint() && WinForm->toMM->ShowHint());
  }

  // A screen reader's press of a button is a click: it converts, and the button goes down.
  void anAccessiblePressConverts() {
    Edit()->setText(QStringLiteral("1"));
    QAccessibleInterface* mm = QAccessible::queryAccessibleInterface(Button(LengthUnit::MM));
    QVERIFY(mm && mm->actionInterface());
    QCOMPARE(mm->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    mm->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Edit()->text(), QStringLiteral("25.400000"));
    QCOMPARE(Edit()->selectedText(), QStringLiteral("25.400000"));
    QCOMPARE(CurrentUnit, LengthUnit::MM);
    QCOMPARE(DownButtons(), QStringList{ButtonName(LengthUnit::MM)});
    QVERIFY(mm->state().checked);
  }
};

QObject* NewKeyboardTest() {
  return new KeyboardTest;
}

#include "KeyboardTest.moc"

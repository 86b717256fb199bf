// SPDX-License-Identifier: MIT
// The helpers of UiTestSupport.h.
#include "tests/ui/UiTestSupport.h"

#include <QApplication>
#include <QTest>

#include "platform/qt/QtNative.h"
#include "tests/core/StartingUnit.h"
#include "tests/scenarios/WindowDesign.h"

namespace tolvarix::test {

// A modal box blocks the code that raised it but runs an event loop of its own, in which this
// timer still fires. The watcher must therefore exist before the action that may raise a box;
// otherwise nothing closes the box and the test hangs.
BoxWatcher::BoxWatcher(std::function<void(QMessageBox&)> probe) : probe_(std::move(probe)) {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

BoxWatcher::~BoxWatcher() {
  timer_.stop();
}

void BoxWatcher::Tick() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // A box is seen once it is shown and active, as a user sees it.
  if (!box || !box->isVisible() || !box->windowHandle() || !box->isActiveWindow()) return;
  SeenBox seen;
  seen.title = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  // The ampersand marks a button's shortcut letter and is removed, so "&OK" is recorded as "OK".
  for (auto* button : box->buttons())
    seen.buttons << button->text().remove(QLatin1Char('&'));
  seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  seen.modal = box->windowModality() == Qt::ApplicationModal;
  boxes_.push_back(seen);
  // The probe runs while the box is still open; the Return key sent after it then presses the
  // default button and closes the box.
  if (probe_) probe_(*box);
  QTest::keyClick(box->windowHandle(), Qt::Key_Return);
}

namespace {

QtMessageHandler testlibHandler = nullptr;

void DropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (testlibHandler) testlibHandler(type, context, text);
}

}  // namespace

// Called from initTestCase, when the test library has already installed its handler, so that this
// is the one saved and given all other messages.
void QuietOffscreenNotes() {
  testlibHandler = qInstallMessageHandler(DropOffscreenNotes);
}

// The starting unit is set before the form is created. CreateForm leaves WinForm null when the
// building fails, and the wait lets key events reach an active window.
bool StartWinForm() {
  testing::StartFromUnit();
  Application->CreateForm(WinForm);
  if (!WinForm) return false;
  WinForm->Show();
  return QTest::qWaitForWindowActive(FormWidget());
}

// The pointer is cleared so that no later test sees the deleted form.
void FreeWinForm() {
  delete WinForm;
  WinForm = nullptr;
}

// The length is passed along because a view need not end in a null character.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* FormWidget() {
  return WidgetOf(WinForm);
}
QLineEdit* Edit() {
  return static_cast<QLineEdit*>(WidgetOf(WinForm->CalcEdit));
}
QToolButton* Button(std::string_view name) {
  return FormWidget()->findChild<QToolButton*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}
QToolButton* Button(LengthUnit unit) {
  return Button(scenarios::ButtonName(unit));
}

// The names come in the order of the unit table, so lists can be compared directly.
QStringList DownButtons() {
  QStringList down;
  for (const scenarios::UnitButton& button : scenarios::kUnitButtons) {
    if (Button(button.name)->isChecked()) down << Button(button.name)->objectName();
  }
  return down;
}

// Zero converts to zero from whichever unit was set before. The text changing from "0" to
// "0.000000" shows that the click did convert.
bool StartFrom(LengthUnit unit) {
  Edit()->setText(QStringLiteral("0"));
  ClickAt(Button(unit));
  return Edit()->text() == QStringLiteral("0.000000") && Edit()->selectedText() == Edit()->text() &&
         DownButtons() == QStringList{Button(unit)->objectName()};
}

// The click goes to the top-level window at the widget's position, so Qt finds the target itself
// and a modal box can block it, as with a real mouse.
void ClickAt(QWidget* widget) {
  const QPoint centre = widget->mapTo(FormWidget(), widget->rect().center());
  QTest::mouseClick(FormWidget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Each character is sent as text without a key code.
void TypeText(const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, FormWidget()->windowHandle(), Qt::Key_unknown, c,
                        Qt::NoModifier);
  }
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(FormWidget()->windowHandle(), key, modifiers);
}

}  // namespace tolvarix::test

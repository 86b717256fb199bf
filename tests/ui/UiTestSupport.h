// SPDX-License-Identifier: MIT
// What the tests of the window share: the error boxes seen while an action runs, and input sent
// to windows the way the window system sends it, so that modal blocking applies.
#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LengthUnit.h"
#include "platform/qt/QtNative.h"
#include "ui/WinMain.h"

namespace tolvarix::test {

// One error box as it was shown.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool staysOnTop = false;
  bool modal = false;
};

// Watches for error boxes while it lives: each box that opens is recorded, `probe` runs while it
// is up, and the box is closed by Enter sent to its window. The timer is set before any box
// opens and ticks inside the box's own loop.
class BoxWatcher {
 public:
  explicit BoxWatcher(std::function<void(QMessageBox&)> probe = {});
  ~BoxWatcher();
  const std::vector<SeenBox>& Boxes() const { return boxes_; }

 private:
  void Tick();
  QTimer timer_;
  std::function<void(QMessageBox&)> probe_;
  std::vector<SeenBox> boxes_;
};

// The offscreen platform says, for every window shown, that it cannot raise it or pass on size
// hints; the tests rely on neither. Called from initTestCase, after Qt Test has set its handler.
void QuietOffscreenNotes();

// A new window as the program starts with it, in the start's unit: created, shown and active.
// False when it could not be made or never became active.
bool StartWinForm();
// Frees the window StartWinForm made.
void FreeWinForm();
// Makes `unit` current the way the Wine driver does, through the form's own click: a 0 in the
// field (0 in any unit is 0.000000) and a click on the unit's button. Afterwards 0.000000 is
// selected, so that typing replaces it; false when the window does not show that.
bool StartFrom(LengthUnit unit);

// A UTF-8 text of the tests' tables as Qt's string.
QString FromView(std::string_view text);

// The form's widgets.
QWidget* FormWidget();
QLineEdit* Edit();
QToolButton* Button(std::string_view name);
QToolButton* Button(LengthUnit unit);
// The names of the unit buttons that are down.
QStringList DownButtons();

// A click on a widget and keys, sent to the form's window.
void ClickAt(QWidget* widget);
void TypeText(const QString& text);
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace tolvarix::test

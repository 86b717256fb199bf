// SPDX-License-Identifier: MIT
// The floor of the window's start-up: the same controls in a bare Qt 6 Widgets program, built with
// the same Qt and flags. A tool window that stays on top, 225x58: a text field over four checkable
// tool buttons in an exclusive group, shown with the field focused and its text selected. It does
// nothing else: no form description, no fonts of its own, no frame request, no icon.
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  window.setWindowTitle(QStringLiteral("Floor"));
  window.setFixedSize(225, 58);
  auto* field = new QLineEdit(QStringLiteral("0"), &window);
  field->setGeometry(0, 0, 225, 28);
  auto* group = new QButtonGroup(&window);
  group->setExclusive(true);
  const char* const captions[] = {"\u00b5m", "mm", "inch", "mil"};
  for (int index = 0; index < 4; ++index) {
    auto* button = new QToolButton(&window);
    button->setText(QString::fromUtf8(captions[index]));
    button->setCheckable(true);
    button->setGeometry(index * 56, 30, 56, 28);
    group->addButton(button, index);
  }
  group->button(2)->setChecked(true);
  field->setFocus();
  field->selectAll();
  window.show();
  window.activateWindow();
  return QApplication::exec();
}

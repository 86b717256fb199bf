// SPDX-License-Identifier: MIT
// The application operations of platform/Backend.h on Qt 6 Widgets: the message loop, the error
// box, resources and the program's start. The hidden application window is the shared record of
// platform/Win32Api.cpp, not a widget.
//
// Implements: Qt's message loop, which PostQuit ends; letting go of the mouse; the error box, a
// QMessageBox that is modal for the whole application (so the program's windows take no input while
// it is up), stays above the stay-on-top main window, keeps off the task bar and the pager with the
// task-bar flag, gives the active window back afterwards, and copies itself on Ctrl+C; resources
// from Qt's resource system; and the start, which makes the QApplication, on a Wayland session
// through XWayland.
// Left out, as no-ops: a start-up show state (Qt gives none: always the normal state) and
// minimizing the application, which therefore never happens.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <cstdlib>
#include <exception>

#include "platform/Backend.h"
#include "platform/qt/QtNative.h"
#include "platform/qt/QtWarmStart.h"

namespace tolvarix {

// ---- The application

TStartupShow StartupShow() {
  return TStartupShow::kNormal;
}

void MinimizeApplication(TWindowRef) {}

bool RunMessageLoop() {
  QApplication::exec();
  return true;
}

void PostQuit() {
  QCoreApplication::exit(0);
}

void CancelMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

namespace {

// Ctrl+C in the box copies its caption, message and buttons, in the layout of the system boxes of
// Windows, so that a user can paste an error into a report.
class ErrorBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->matches(QKeySequence::Copy)) {
      QMessageBox::keyPressEvent(event);
      return;
    }
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttonTexts;
    for (const QAbstractButton* button : buttons()) {
      buttonTexts += button->text().remove(QLatin1Char('&')) + QStringLiteral("   ");
    }
    QGuiApplication::clipboard()->setText(rule + windowTitle() + QLatin1Char('\n') + rule + text() +
                                          QLatin1Char('\n') + rule + buttonTexts +
                                          QLatin1Char('\n') + rule);
  }
};

}  // namespace

void ShowErrorBox(TWindowRef, const TNativeControl* mainForm, std::string_view text,
                  std::string_view caption, bool skipTaskbar) {
  if (!qApp) return;
  // The active window takes no input while the box is up, and is active again after it.
  QPointer<QWidget> active = QApplication::activeWindow();
  QWidget* parent = active;
  if (!parent && mainForm) {
    QWidget* main = mainForm->widget;
    if (main && main->isVisible()) parent = main;
  }
  ErrorBox box(parent);
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // Above the stay-on-top main window.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.winId();
  if (skipTaskbar) SkipTaskbarAndPager(box.windowHandle());
  box.exec();
  if (active) active->activateWindow();
}

std::optional<std::string> FindResourceText(std::string_view name) {
  QFile file(QStringLiteral(":/") +
             QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool HasIconResource(std::string_view name) {
  return FindResourceText(name).has_value();
}

int RunBackend(int argc, char** argv, const std::function<int(const TEntryArguments&)>& program) {
  // On a Wayland session the window goes through XWayland, where it can stay on top and keep
  // off the task bar; a platform the user chose is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  TWarmStart warmStart(argc, argv);
  QApplication qt(argc, argv);
  warmStart.ApplicationMade();
  const TFontDatabaseFill fonts;
  // The program ends when its main form closes, whatever kind of window that is.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry the window belongs to, for its icon and name in the desktop's lists.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tolvarix.Tolvarix"));
  return program({});
}

}  // namespace tolvarix

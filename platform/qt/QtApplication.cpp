// SPDX-License-Identifier: MIT
// The application object, the Win32-shaped calls and the program's start on Qt 6 Widgets.
//
// The hidden application window is a record, not a widget: it holds the title and the extended
// style. WS_EX_TOOLWINDOW in that style keeps every window the program shows off the task bar
// and the pager. The message loop is Qt's; Terminate ends it. MessageBoxA is a QMessageBox that
// is modal for the whole application and stays above the stay-on-top main window.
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

namespace tolvarix {

// ---- The application

HWND CreateApplicationWindow() {
  return new WindowRecord{};
}

void DestroyApplicationWindow(HWND window) {
  delete window;
}

void SetWindowCaption(HWND window, std::string_view caption) {
  window->caption = std::string(caption);
}

std::string WindowCaption(HWND window) {
  return window->caption;
}

int StartupShowCommand() {
  return SW_SHOWDEFAULT;
}

void MinimizeApplication(HWND) {}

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

// The box is modal for the whole application and gives the active window back itself.
void DisableWindows(std::vector<HWND>&, HWND&) {}
void EnableWindows(const std::vector<HWND>&, HWND) {}

// ---- Win32-shaped calls

LONG GetWindowLongA(HWND window, int index) {
  return window && index == GWL_EXSTYLE ? window->exStyle : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  if (!window || index != GWL_EXSTYLE) return 0;
  const LONG previous = window->exStyle;
  window->exStyle = value;
  return previous;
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

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!qApp) return 0;
  // The active window takes no input while the box is up, and is active again after it.
  QPointer<QWidget> active = QApplication::activeWindow();
  QWidget* parent = active;
  if (!parent && Application && Application->MainForm()) {
    QWidget* main = WidgetOf(Application->MainForm());
    if (main && main->isVisible()) parent = main;
  }
  ErrorBox box(parent);
  box.setIcon((type & MB_ICONSTOP) ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setWindowTitle(QString::fromUtf8(caption ? caption : ""));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text ? text : ""));
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // Above the stay-on-top main window.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.winId();
  if (owner && (owner->exStyle & WS_EX_TOOLWINDOW)) SkipTaskbarAndPager(box.windowHandle());
  box.exec();
  if (active) active->activateWindow();
  return IDOK;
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
  QApplication qt(argc, argv);
  // The program ends when its main form closes, whatever kind of window that is.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry the window belongs to, for its icon and name in the desktop's lists.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tolvarix.Tolvarix"));
  char commandLine[] = "";
  return program({nullptr, commandLine, SW_SHOWDEFAULT});
}

}  // namespace tolvarix

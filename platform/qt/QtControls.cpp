// SPDX-License-Identifier: MIT
// The controls of platform/Backend.h on Qt 6 Widgets: a TForm is a top-level QWidget, a TEdit a
// QLineEdit, a TToolBar a plain QWidget that holds QToolButtons where the shared layout puts them.
// A check button shows the down state the shared side gives it and never toggles itself: a click
// only reports TToolButton::Press, and Qt keeps no group. Each widget handles every event inside
// the MainWndProc
// of its control (a tool button inside that of its bar), and every signal handler is wrapped the
// same way, so no error ever travels through Qt.
//
// Implements: the control operations of Backend.h (windows, text, focus reports, buttons, the
// form's window flags, placing and showing).
// Left out: scroll bars, docking, images on buttons, and every setting the program does not use.
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWindow>
#include <climits>

#include "platform/Backend.h"
#include "platform/qt/QtNative.h"

namespace tolvarix {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class EditWidget final : public QLineEdit {
 public:
  explicit EditWidget(TEdit& edit) : edit_(edit) {}

 protected:
  bool event(QEvent* event) override {
    if (!Attached(edit_)) return QLineEdit::event(event);
    bool result = false;
    edit_.MainWndProc([&] { result = Handle(event); });
    return result;
  }

 private:
  bool Handle(QEvent* event) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
      case QEvent::FocusIn:
        return FocusIn(static_cast<QFocusEvent*>(event));
      case QEvent::FocusOut: {
        // The field is left only when the focus goes to another control of its window.
        if (!WithActivation(static_cast<QFocusEvent*>(event)->reason())) edit_.DoExit();
        return QLineEdit::event(event);
      }
      default:
        return QLineEdit::event(event);
    }
  }

  // A typed character goes to OnKeyPress first, as one byte: a Latin-1 character as itself,
  // any other as '?'. An error in the handler keeps the character from the field.
  bool KeyPress(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1) return QLineEdit::event(event);
    const char16_t code = text.front().unicode();
    const char typed = code < 0x100 ? static_cast<char>(code) : '?';
    char key = typed;
    edit_.KeyPress(key);
    if (key == typed) return QLineEdit::event(event);
    if (key != 0) insert(QString(QChar(static_cast<unsigned char>(key))));
    return true;
  }

  bool FocusIn(QFocusEvent* event) {
    const bool result = QLineEdit::event(event);
    const auto reason = event->reason();
    edit_.DoEnter(reason == Qt::MouseFocusReason, WithActivation(reason));
    return result;
  }

  static bool WithActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  }

  TEdit& edit_;
};

class BarWidget final : public QWidget {
 public:
  explicit BarWidget(TToolBar& bar) : bar_(bar) { setFocusPolicy(Qt::NoFocus); }

 protected:
  bool event(QEvent* event) override {
    if (!Attached(bar_)) return QWidget::event(event);
    bool result = false;
    bar_.MainWndProc([&] { result = QWidget::event(event); });
    return result;
  }

 private:
  TToolBar& bar_;
};

class ButtonWidget final : public QToolButton {
 public:
  explicit ButtonWidget(TToolButton& button) : button_(button) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QAbstractButton::clicked, [this] { WithBar([this] { button_.Press(); }); });
  }

 protected:
  // A click leaves the checked state as it is: the shared side decides it (ShowButtonsDown).
  void nextCheckState() override {}

  bool event(QEvent* event) override {
    if (!Attached(button_)) return QToolButton::event(event);
    bool result = false;
    WithBar([&] { result = QToolButton::event(event); });
    return result;
  }

 private:
  // A button has no window of its own: its messages are handled by its bar.
  template <class Handler>
  void WithBar(Handler&& handle) {
    if (TWinControl* bar = button_.Parent()) {
      bar->MainWndProc(handle);
    } else {
      MainWndProc(&button_, handle);
    }
  }

  TToolButton& button_;
};

// What a screen reader is told of a unit button: a push button that says whether it is checked,
// whose one action is a click. (Qt's own interface of a checkable tool button calls it a check
// box, whose "Toggle" would change the button without the click that converts.) The click is
// queued, so that the reader's call returns before a handler opens an error box.
class ButtonAccessible final : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text();
    return QAccessibleWidget::text(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = Button()->isCheckable();
    state.checked = Button()->isChecked();
    state.pressed = Button()->isDown();
    return state;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
    }
  }

 private:
  QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* AccessibleOf(const QString&, QObject* object) {
  auto* button = dynamic_cast<ButtonWidget*>(object);
  return button ? new ButtonAccessible(button) : nullptr;
}

class FormWidget final : public QWidget {
 public:
  explicit FormWidget(TForm& form) : QWidget(nullptr, Qt::Window), form_(form) {}

 protected:
  bool event(QEvent* event) override {
    if (!Attached(form_)) return QWidget::event(event);
    bool result = false;
    form_.MainWndProc([&] {
      if (event->type() == QEvent::Close) {
        // The form closes itself: it hides the window and, as the main form, ends the
        // application, which Qt would not end for a tool window.
        event->ignore();
        form_.Close();
        result = true;
      } else if (event->type() == QEvent::WindowStateChange && form_.Native()->toolWindow &&
                 (windowState() & Qt::WindowMinimized)) {
        // A tool window cannot be minimized: with no task-bar entry it could not come back.
        result = QWidget::event(event);
        setWindowState(windowState() & ~Qt::WindowMinimized);
      } else {
        result = QWidget::event(event);
      }
    });
    return result;
  }

 private:
  TForm& form_;
};

}  // namespace

std::string FromFormText(std::string_view text) {
  return std::string(text);
}

// ---- Every control

void DetachNative(TNativeControl& native) {
  native.detached = true;
}

void FreeNative(TNativeControl* native) {
  if (native) delete native->widget.data();
  delete native;
}

void SetNativeParent(TNativeControl& native, TNativeControl* parent) {
  if (QWidget* widget = native.widget) {
    widget->setParent(parent ? parent->widget.data() : nullptr);
    widget->show();  // a child is visible with its window
  }
}

void SetNativeName(TNativeControl& native, std::string_view name) {
  if (QWidget* widget = native.widget) widget->setObjectName(FromUtf8(name));
}

void SetNativeBounds(TNativeControl& native, int left, int top, int width, int height) {
  QWidget* widget = native.widget;
  if (widget && !widget->isWindow()) widget->setGeometry(left, top, width, height);
}

void SetNativeFont(TNativeControl& native, const TFont& font) {
  QWidget* widget = native.widget;
  if (!widget) return;
  QFont qfont(QString::fromStdString(font.Name));
  // Where the face is not installed, the desktop's sans-serif at the same pixel height serves.
  qfont.setStyleHint(QFont::SansSerif);
  qfont.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.StrikeOut);
  widget->setFont(qfont);
}

// ---- The edit field

TNativeControl* CreateEditNative(TEdit& edit) {
  auto* native = new TNativeControl;
  native->widget = new EditWidget(edit);
  return native;
}

std::string EditText(const TNativeControl& edit) {
  auto* widget = static_cast<QLineEdit*>(edit.widget.data());
  return widget ? widget->text().toStdString() : std::string();
}

void SetEditText(TNativeControl& edit, std::string_view text) {
  if (auto* widget = static_cast<QLineEdit*>(edit.widget.data())) widget->setText(FromUtf8(text));
}

void SelectEditText(TNativeControl& edit) {
  if (auto* widget = static_cast<QLineEdit*>(edit.widget.data())) widget->selectAll();
}

void SetEditMaxLength(TNativeControl& edit, int maxLength) {
  if (auto* widget = static_cast<QLineEdit*>(edit.widget.data())) {
    widget->setMaxLength(maxLength == 0 ? INT_MAX : maxLength);
  }
}

// The tooltip opens without taking the focus; the accessible name reaches screen readers through
// AT-SPI.
void SetNativeHint(TNativeControl& native, std::string_view tooltip, std::string_view name) {
  if (QWidget* widget = native.widget) {
    widget->setToolTip(FromUtf8(tooltip));
    widget->setAccessibleName(FromUtf8(name));
  }
}

// ---- The tool bar and its buttons

TNativeControl* CreateToolBarNative(TToolBar& bar) {
  auto* native = new TNativeControl;
  native->widget = new BarWidget(bar);
  return native;
}

TNativeControl* CreateToolButtonNative(TToolButton& button) {
  static const bool accessible = [] {
    QAccessible::installFactory(AccessibleOf);
    return true;
  }();
  (void)accessible;
  auto* native = new TNativeControl;
  native->widget = new ButtonWidget(button);
  return native;
}

void ArrangeToolBar(TNativeControl&, const std::vector<TButtonLayout>& buttons, int width,
                    int height, bool flat) {
  for (const TButtonLayout& layout : buttons) {
    auto* widget = static_cast<QToolButton*>(layout.button->widget.data());
    if (!widget) continue;
    widget->setText(FromUtf8(layout.caption));
    widget->setGeometry(layout.left, layout.top, width, height);
    widget->setAutoRaise(flat);
    widget->setCheckable(layout.check);
    widget->setChecked(layout.check && layout.down);
  }
}

void SizeToolBarButtons(TNativeControl&, const std::vector<TButtonLayout>& buttons, int width,
                        int height) {
  for (const TButtonLayout& layout : buttons) {
    if (QWidget* widget = layout.button->widget) {
      widget->setGeometry(layout.left, layout.top, width, height);
    }
  }
}

void SetButtonCaption(TNativeControl& button, std::string_view caption) {
  if (auto* widget = static_cast<QToolButton*>(button.widget.data())) {
    widget->setText(FromUtf8(caption));
  }
}

void ShowButtonsDown(TNativeControl&, const std::vector<TButtonDown>& buttons) {
  for (const TButtonDown& button : buttons) {
    if (auto* widget = static_cast<QToolButton*>(button.button->widget.data())) {
      widget->setChecked(button.down);
    }
  }
}

// ---- The form

TNativeControl* CreateFormNative(TForm& form, std::string_view) {
  auto* native = new TNativeControl;
  native->widget = new FormWidget(form);
  return native;
}

// Qt shows every window at its screen's resolution itself, each pixel of the program's a device
// pixel times the screen's device pixel ratio: the program keeps the design's pixels.
int FormDpi(const TNativeControl&) {
  return kDesignDpi;
}

void SetFormCaption(TNativeControl& form, std::string_view caption) {
  if (QWidget* widget = form.widget) widget->setWindowTitle(FromUtf8(caption));
}

namespace {

// The window's kind, flags and size, which decide the frame the window manager puts around it.
void ApplyWindowSettings(TNativeControl& form, const TFormSettings& settings) {
  QWidget* widget = form.widget;
  form.clientSize = QSize(settings.clientWidth, settings.clientHeight);
  form.icon = std::string(settings.icon);
  form.toolWindow = settings.borderStyle == TForm::TBorderStyle::kToolWindow;
  Qt::WindowFlags flags = Qt::Window;
  if (settings.borderStyle == TForm::TBorderStyle::kToolWindow) {
    // A small caption with a close box and neither a minimize nor a maximize box.
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  } else if (settings.borderStyle == TForm::TBorderStyle::kSingle) {
    flags |= Qt::MSWindowsFixedSizeDialogHint;
  }
  if (settings.formStyle == TForm::TFormStyle::kStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  widget->setWindowFlags(flags);
  if (settings.borderStyle == TForm::TBorderStyle::kSizeable) {
    widget->resize(form.clientSize);
  } else {
    widget->setFixedSize(form.clientSize);
  }
}

}  // namespace

// The native window is made now, with the flags and size it will be shown with, and the window
// manager asked for its frame: the answer comes while the controls are made and the fonts loaded.
void BeginFormWindow(TNativeControl& form, const TFormSettings& settings, bool skipTaskbar) {
  QWidget* widget = form.widget;
  if (!widget) return;
  ApplyWindowSettings(form, settings);
  PrepareFirstShow(form, skipTaskbar);
  AskFrameExtents(widget->windowHandle(), form.frameQuery);
}

void ApplyFormSettings(TNativeControl& form, const TFormSettings& settings) {
  QWidget* widget = form.widget;
  ApplyWindowSettings(form, settings);
  QWidget* active = settings.activeControl ? settings.activeControl->widget.data() : nullptr;
  if (active) {
    active->setFocus();
    widget->setFocusProxy(active);  // the focus the form is given goes on to the active control
  }
}

// A window shortcut: Qt runs it while the form is the active window, before any control sees the
// key. A digit of the number pad carries the keypad modifier.
void AddFormShortCut(TForm& form, TKeyChord key) {
  QWidget* widget = WidgetOf(&form);
  const bool digit = key.key >= '0' && key.key <= '9';
  if (!widget || !(digit || (key.key >= 'A' && key.key <= 'Z'))) return;
  // Qt's codes of digits and letters are their characters.
  int qtKey = static_cast<unsigned char>(key.key);
  if (digit && key.numberPad) qtKey |= Qt::KeypadModifier;
  if (key.shift) qtKey |= Qt::ShiftModifier;
  if (key.ctrl) qtKey |= Qt::ControlModifier;
  if (key.alt) qtKey |= Qt::AltModifier;
  auto* shortcut = new QShortcut(QKeySequence(qtKey), widget);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, widget, [&form, key] {
    if (Attached(form)) form.IsShortCut(key);
  });
}

void PrepareFirstShow(TNativeControl& form, bool skipTaskbar) {
  QWidget* widget = form.widget;
  if (!widget) return;
  widget->winId();  // the native window, so that its state can be set before it is mapped
  if (skipTaskbar && !form.keptOffTaskbar) {
    SkipTaskbarAndPager(widget->windowHandle());
    form.keptOffTaskbar = true;
  }
}

// The frame's widths are the window manager's, in device pixels, while Qt's sizes of the screen and
// the client area are in pixels scaled by the screen's device pixel ratio: the frame is measured,
// and placed, in device pixels.
namespace {

qreal DevicePixelRatio(const QWidget* widget) {
  return widget && widget->windowHandle() ? widget->windowHandle()->devicePixelRatio() : 1.0;
}

}  // namespace

TSize FrameSize(TNativeControl& form) {
  QWidget* widget = form.widget;
  form.frame = widget ? FrameExtents(widget->windowHandle(), form.frameQuery) : QMargins();
  const qreal ratio = DevicePixelRatio(widget);
  return {qRound(form.clientSize.width() * ratio) + form.frame.left() + form.frame.right(),
          qRound(form.clientSize.height() * ratio) + form.frame.top() + form.frame.bottom()};
}

TSize ScreenSize(TNativeControl& form) {
  QWidget* widget = form.widget;
  const QRect screen = widget ? widget->screen()->geometry() : QRect();
  const qreal ratio = DevicePixelRatio(widget);
  return {qRound(screen.width() * ratio), qRound(screen.height() * ratio)};
}

void MoveFrame(TNativeControl& form, int left, int top) {
  QWidget* widget = form.widget;
  if (!widget) return;
  // Before it is mapped, a window is placed by its client area, at the nearest scaled pixel.
  const QRect screen = widget->screen()->geometry();
  const qreal ratio = DevicePixelRatio(widget);
  widget->move(screen.x() + qRound((left + form.frame.left()) / ratio),
               screen.y() + qRound((top + form.frame.top()) / ratio));
}

void ShowFormWindow(TNativeControl& form, bool first, bool) {
  QWidget* widget = form.widget;
  if (!widget) return;
  widget->show();
  widget->activateWindow();
  if (first && !form.icon.empty()) {
    // The icon comes once the window is up: loading the image reader of its format would delay
    // the window by milliseconds. It is read as the format it is, since a resource name has no
    // suffix and guessing the format from the MIME database costs more still.
    QMetaObject::invokeMethod(
        widget,
        [widget, path = QStringLiteral(":/") + FromUtf8(form.icon)] {
          widget->setWindowIcon(QIcon(QPixmap::fromImage(QImage(path, "ICO"))));
        },
        Qt::QueuedConnection);
  }
}

void HideFormWindow(TNativeControl& form, bool) {
  if (QWidget* widget = form.widget) widget->hide();
}

bool FormWindowVisible(const TNativeControl& form) {
  QWidget* widget = form.widget;
  return widget && widget->isVisible();
}

}  // namespace tolvarix

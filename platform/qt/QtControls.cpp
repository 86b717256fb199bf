// The controls on Qt 6 Widgets: a TForm is a top-level QWidget, a TEdit a QLineEdit, a TToolBar a
// plain QWidget that lays out QToolButtons. Each widget handles every event inside the
// MainWndProc of its control (a tool button inside that of its bar), and every signal handler is
// wrapped the same way, so no error ever travels through Qt.
//
// Left out: scroll bars, docking, images on buttons, and every setting the program does not use.
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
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

#include "platform/Forms.h"
#include "platform/qt/QtNative.h"

namespace tolvarix {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class EditWidget final : public QLineEdit {
 public:
  explicit EditWidget(TEdit& edit) : edit_(edit) {}
  bool autoSelect = true;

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
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The field is left only when the focus goes to another control of its window.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
          entered_ = false;
        }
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
    if (text.size() != 1 || !edit_.OnKeyPress) return QLineEdit::event(event);
    const char16_t code = text.front().unicode();
    const char typed = code < 0x100 ? static_cast<char>(code) : '?';
    char key = typed;
    edit_.OnKeyPress(&edit_, key);
    if (key == typed) return QLineEdit::event(event);
    if (key != 0) insert(QString(QChar(static_cast<unsigned char>(key))));
    return true;
  }

  // AutoSelect: entering the field selects its text, unless a click entered it. The focus coming
  // back with the window's activation (after an error box, say) does not enter it again, so a
  // text the user was editing keeps its caret.
  bool FocusIn(QFocusEvent* event) {
    const bool result = QLineEdit::event(event);
    const auto reason = event->reason();
    const bool reactivated =
        entered_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
    if (autoSelect && reason != Qt::MouseFocusReason && !reactivated) selectAll();
    entered_ = true;
    return result;
  }

  TEdit& edit_;
  bool entered_ = false;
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
    // The click runs after QAbstractButton has changed the down state of the button and its group.
    connect(this, &QAbstractButton::clicked, [this] {
      WithBar([this] {
        if (button_.OnClick) button_.OnClick(&button_);
      });
    });
  }

 protected:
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
      try {
        handle();
      } catch (...) {
        // A button outside a bar handles nothing that raises.
      }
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
        // Closing the main form ends the application; Qt would not end it for a tool window.
        event->accept();
        if (Application && Application->MainForm() == &form_) Application->Terminate();
        result = QWidget::event(event);
      } else if (event->type() == QEvent::WindowStateChange &&
                 form_.BorderStyle() == TForm::TBorderStyle::ToolWindow &&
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

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  if (native_) native_->detached = true;
  DestroyComponents();
  delete WidgetOf(this);
}

void TControl::SetParent(TWinControl* parent) {
  parent_ = parent;
  if (QWidget* widget = WidgetOf(this)) {
    widget->setParent(WidgetOf(parent));
    widget->show();  // a child is visible with its window
  }
  if (parentFont_ && parent) {
    font_ = parent->Font();
    ApplyFont();
  }
}

// The widget bears the control's name, so that tests and tools can find it.
void TControl::ApplyName() {
  if (QWidget* widget = WidgetOf(this)) widget->setObjectName(QString::fromStdString(Name()));
}

void TControl::ApplyBounds() {
  QWidget* widget = WidgetOf(this);
  if (widget && !widget->isWindow()) widget->setGeometry(left_, top_, width_, height_);
}

void TControl::ApplyFont() {
  QWidget* widget = WidgetOf(this);
  if (!widget) return;
  QFont font(QString::fromStdString(font_.Name));
  // Where the face is not installed, the desktop's sans-serif at the same pixel height serves.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, font_.Height < 0 ? -font_.Height : font_.Height));
  font.setBold(font_.Bold);
  font.setItalic(font_.Italic);
  font.setUnderline(font_.Underline);
  font.setStrikeOut(font_.StrikeOut);
  widget->setFont(font);
}

// The hint is the tooltip, which opens without taking the focus; the accessible name reaches
// screen readers through AT-SPI.
void TControl::ApplyHint() {
  QWidget* widget = WidgetOf(this);
  if (!widget) return;
  widget->setToolTip(ShowHint() ? FromUtf8(hint_) : QString());
  widget->setAccessibleName(FromUtf8(AccessibleName()));
}

// ---- TEdit

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  native_ = std::make_unique<TNativeControl>();
  auto* widget = new EditWidget(*this);
  widget->setMaxLength(INT_MAX);
  native_->widget = widget;
}

std::string TEdit::Text() const {
  auto* widget = static_cast<QLineEdit*>(WidgetOf(this));
  return widget ? widget->text().toStdString() : std::string();
}

void TEdit::SetText(std::string_view text) {
  if (auto* widget = static_cast<QLineEdit*>(WidgetOf(this))) widget->setText(FromUtf8(text));
}

void TEdit::SelectAll() {
  if (auto* widget = static_cast<QLineEdit*>(WidgetOf(this))) widget->selectAll();
}

void TEdit::SetAutoSelect(bool autoSelect) {
  if (auto* widget = static_cast<EditWidget*>(WidgetOf(this))) widget->autoSelect = autoSelect;
}

void TEdit::SetMaxLength(int maxLength) {
  if (auto* widget = static_cast<QLineEdit*>(WidgetOf(this))) {
    widget->setMaxLength(maxLength <= 0 ? INT_MAX : maxLength);
  }
}

// ---- TToolBar and TToolButton

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  native_ = std::make_unique<TNativeControl>();
  native_->widget = new BarWidget(*this);
}

void TToolBar::ArrangeButtons() {
  int left = 0;
  int top = 2;  // the row lies 2 pixels below the bar's top edge
  QButtonGroup* group = nullptr;
  for (TToolButton* button : Buttons()) {
    auto* widget = static_cast<QToolButton*>(WidgetOf(button));
    if (!widget) continue;
    widget->setGeometry(left, top, buttonWidth_, buttonHeight_);
    widget->setAutoRaise(flat_);
    const bool check = button->Style() == TToolButton::TStyle::Check;
    widget->setCheckable(check);
    // Adjacent grouped check buttons form one group, in which one button is down at most, and
    // exactly one unless the group allows all up.
    if (check && button->Grouped()) {
      if (!group) {
        group = new QButtonGroup(WidgetOf(this));
        group->setExclusive(!button->AllowAllUp());
      }
      group->addButton(widget);
    } else {
      group = nullptr;
    }
    widget->setChecked(button->Native()->down);
    left += buttonWidth_;
    if (button->Wrap()) {
      left = 0;
      top += buttonHeight_;
    }
  }
}

TToolButton::TToolButton(TComponent* owner) : TControl(owner) {
  static const bool accessible = [] {
    QAccessible::installFactory(AccessibleOf);
    return true;
  }();
  (void)accessible;
  native_ = std::make_unique<TNativeControl>();
  native_->widget = new ButtonWidget(*this);
}

void TToolButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (auto* widget = static_cast<QToolButton*>(WidgetOf(this))) widget->setText(FromUtf8(caption_));
}

bool TToolButton::Down() const {
  auto* widget = static_cast<QToolButton*>(WidgetOf(this));
  return widget && widget->isCheckable() ? widget->isChecked() : native_->down;
}

void TToolButton::SetDown(bool down) {
  native_->down = down;
  auto* widget = static_cast<QToolButton*>(WidgetOf(this));
  if (widget && widget->isCheckable()) {
    widget->setChecked(down);
    native_->down = widget->isChecked();  // an exclusive group keeps its one down button
  }
}

// ---- TForm

TForm::TForm(TComponent* owner, const TFormClass& formClass)
    : TWinControl(owner), formClass_(formClass) {
  native_ = std::make_unique<TNativeControl>();
  native_->widget = new FormWidget(*this);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (QWidget* widget = WidgetOf(this)) widget->setWindowTitle(FromUtf8(caption_));
}

void TForm::Loaded() {
  TWinControl::Loaded();
  QWidget* widget = WidgetOf(this);
  Qt::WindowFlags flags = Qt::Window;
  if (borderStyle_ == TBorderStyle::ToolWindow) {
    // A small caption with a close box and neither a minimize nor a maximize box.
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  } else if (borderStyle_ == TBorderStyle::Single) {
    flags |= Qt::MSWindowsFixedSizeDialogHint;
  }
  if (formStyle_ == TFormStyle::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  widget->setWindowFlags(flags);
  if (borderStyle_ == TBorderStyle::Sizeable) {
    widget->resize(clientWidth_, clientHeight_);
  } else {
    widget->setFixedSize(clientWidth_, clientHeight_);
  }
  if (QWidget* active = WidgetOf(activeControl_)) {
    active->setFocus();
    widget->setFocusProxy(active);  // the focus the form is given goes on to the active control
  }
}

// A window shortcut: Qt runs it while the form is the active window, before any control sees the
// key. A digit of the number pad carries the keypad modifier.
void TForm::ApplyShortCut(TShortCut key) {
  QWidget* widget = WidgetOf(this);
  const int code = key & 0xFF;
  int qtKey = 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    qtKey = code;  // Qt's codes of digits and letters are their characters
  } else if (code >= vkNumPad0 && code <= vkNumPad0 + 9) {
    qtKey = (Qt::Key_0 + code - vkNumPad0) | Qt::KeypadModifier;
  }
  if (!widget || qtKey == 0) return;
  if (key & scShift) qtKey |= Qt::ShiftModifier;
  if (key & scCtrl) qtKey |= Qt::ControlModifier;
  if (key & scAlt) qtKey |= Qt::AltModifier;
  auto* shortcut = new QShortcut(QKeySequence(qtKey), widget);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, widget, [this, key] {
    if (Attached(*this)) IsShortCut(key);
  });
}

void TForm::Show() {
  QWidget* widget = WidgetOf(this);
  if (!widget) return;
  const bool first = !widget->testAttribute(Qt::WA_WState_Created);
  if (first) {
    widget->winId();  // the native window, so that its state can be set before it is mapped
    if (Application && (GetWindowLongA(Application->Handle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
      SkipTaskbarAndPager(widget->windowHandle());
    }
    if (position_ == TPosition::ScreenCenter) {
      // The whole frame is centred, never above or left of the screen's corner.
      const QRect screen = widget->screen()->geometry();
      const QMargins frame = RequestFrameExtents(widget->windowHandle());
      const int width = clientWidth_ + frame.left() + frame.right();
      const int height = clientHeight_ + frame.top() + frame.bottom();
      const int left = std::max(0, (screen.width() - width) / 2);
      const int top = std::max(0, (screen.height() - height) / 2);
      widget->move(screen.x() + left + frame.left(), screen.y() + top + frame.top());
    }
  }
  widget->show();
  widget->activateWindow();
  if (first && !icon_.empty()) {
    // The icon comes once the window is up: loading the image reader of its format would delay
    // the window by milliseconds. It is read as the format it is, since a resource name has no
    // suffix and guessing the format from the MIME database costs more still.
    QMetaObject::invokeMethod(
        widget,
        [widget, path = QStringLiteral(":/") + FromUtf8(icon_)] {
          widget->setWindowIcon(QIcon(QPixmap::fromImage(QImage(path, "ICO"))));
        },
        Qt::QueuedConnection);
  }
}

void TForm::Close() {
  if (QWidget* widget = WidgetOf(this)) widget->close();
}

bool TForm::Visible() const {
  QWidget* widget = WidgetOf(this);
  return widget && widget->isVisible();
}

}  // namespace tolvarix

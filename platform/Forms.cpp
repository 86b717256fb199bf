// SPDX-License-Identifier: MIT
// The form and the application object, the same on every system: the reading of a form
// description into a form (FormBinder), the form's settings and showing, the run/terminate state
// of the application, the routing of errors to the error box, resources and the program's start.
// What touches the window system goes through platform/Backend.h.
#include "platform/Forms.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/Backend.h"
#include "platform/FormReader.h"

namespace tolvarix {

TApplication* Application = nullptr;

// ---- The form and its description

namespace {

TComponent* MakeComponent(std::string_view className, TComponent* owner) {
  if (className == "TEdit") return new TEdit(owner);
  if (className == "TToolBar") return new TToolBar(owner);
  if (className == "TToolButton") return new TToolButton(owner);
  return nullptr;
}

class FormBinder final : public TReader {
 public:
  FormBinder(TForm& form, std::string source) : form_(form), source_(std::move(source)) {}

  // Builds the form from `root`. The components name the line of an error only; the binder adds
  // the source, wherever in the reading the error comes from.
  void Read(const TFormObject& root) {
    try {
      Bind(root);
    } catch (const EReadError& error) {
      if (!error.Source().empty()) throw;
      throw EReadError(source_, error.Line(), error.Reason());
    }
  }

  void Bind(const TFormObject& root) {
    if (root.className != form_.FormClass().ClassName) {
      Fail(root.line, "the object is a " + root.className + ", not a " +
                          std::string(form_.FormClass().ClassName));
    }
    form_.SetName(root.name);
    SetProperties(form_, root);
    for (const auto& child : root.children)
      ReadChild(form_, child);
    for (const auto& [property, assign] : fixups_) {
      TComponent* component = form_.FindComponent(property.value.text);
      if (!component) Fail(property.line, "no component named " + property.value.text);
      assign(component);
    }
    for (const auto& field : form_.FormClass().Fields) {
      TComponent* component = form_.FindComponent(field.Name);
      if (!component || !field.Assign(&form_, component)) {
        Fail(root.line, "the form needs a component " + std::string(field.Name) + " of its class");
      }
    }
    for (auto* component : form_.Components())
      component->Loaded();
    form_.Loaded();
  }

  TNotifyEvent FindNotifyEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.Notify) Fail(property.line, property.value.text + " is not a click handler");
    return [form = &form_, call = method.Notify](TObject* sender) { call(form, sender); };
  }

  TKeyPressEvent FindKeyPressEvent(const TProperty& property) const override {
    const TPublishedMethod& method = FindMethod(property);
    if (!method.KeyPress) Fail(property.line, property.value.text + " is not a key handler");
    return [form = &form_, call = method.KeyPress](TObject* sender, char& key) {
      call(form, sender, key);
    };
  }

  void FixupReference(const TProperty& property,
                      std::function<void(TComponent*)> assign) const override {
    if (property.value.kind != TPropertyValue::Kind::kIdentifier) {
      Fail(property.line, property.name + " takes the name of a component");
    }
    fixups_.emplace_back(property, std::move(assign));
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EReadError(source_, line, what);
  }

  const TPublishedMethod& FindMethod(const TProperty& property) const {
    if (property.value.kind == TPropertyValue::Kind::kIdentifier) {
      for (const auto& method : form_.FormClass().Methods) {
        if (method.Name == property.value.text) return method;
      }
    }
    Fail(property.line, "no method for " + property.name);
  }

  void SetProperties(TComponent& component, const TFormObject& object) {
    for (const auto& property : object.properties)
      component.SetProperty(property, *this);
  }

  void ReadChild(TControl& parent, const TFormObject& object) {
    auto* parentWindow = dynamic_cast<TWinControl*>(&parent);
    if (!parentWindow) Fail(object.line, parent.Name() + " cannot hold controls");
    if (form_.FindComponent(object.name)) Fail(object.line, "a second " + object.name);
    TComponent* component = MakeComponent(object.className, &form_);
    if (!component) Fail(object.line, "unknown class " + object.className);
    auto* control = static_cast<TControl*>(component);
    control->SetName(object.name);
    control->SetParent(parentWindow);
    SetProperties(*control, object);
    for (const auto& child : object.children)
      ReadChild(*control, child);
  }

  TForm& form_;
  std::string source_;
  mutable std::vector<std::pair<TProperty, std::function<void(TComponent*)>>> fixups_;
};

std::string ResourceName(std::string_view className) {
  std::string name(className);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

void TForm::ReadForm() {
  ReadForm(LoadResourceText(ResourceName(formClass_.ClassName)));
}

void TForm::ReadForm(std::string_view text) {
  const std::string source = ResourceName(formClass_.ClassName);
  FormBinder(*this, source).Read(ParseFormText(text, source));
}

void TForm::SetProperty(const TProperty& property, const TReader& reader) {
  const std::string& name = property.name;
  if (name == "Caption") {
    SetCaption(ReadString(property));
  } else if (name == "ClientWidth") {
    clientWidth_ = ReadInteger(property);
  } else if (name == "ClientHeight") {
    clientHeight_ = ReadInteger(property);
  } else if (name == "BorderStyle") {
    const auto style = ReadIdentifier(property, {"bsSizeable", "bsSingle", "bsToolWindow"});
    borderStyle_ = style == "bsToolWindow" ? TBorderStyle::kToolWindow
                   : style == "bsSingle"   ? TBorderStyle::kSingle
                                           : TBorderStyle::kSizeable;
  } else if (name == "FormStyle") {
    formStyle_ = ReadIdentifier(property, {"fsNormal", "fsStayOnTop"}) == "fsStayOnTop"
                     ? TFormStyle::kStayOnTop
                     : TFormStyle::kNormal;
  } else if (name == "Position") {
    position_ = ReadIdentifier(property, {"poDesigned", "poScreenCenter"}) == "poScreenCenter"
                    ? TPosition::kScreenCenter
                    : TPosition::kDesigned;
  } else if (name == "Scaled" || name == "HorzScrollBar.Visible" ||
             name == "VertScrollBar.Visible") {
    // Sizes are pixels, never scaled, and a form never scrolls: only false is understood.
    if (ReadBoolean(property)) ThrowUnknownProperty(property);
  } else if (name == "ActiveControl") {
    reader.FixupReference(property, [this, property](TComponent* component) {
      activeControl_ = dynamic_cast<TWinControl*>(component);
      if (!activeControl_) {
        throw EReadError({}, property.line, property.value.text + " cannot take the focus");
      }
    });
  } else if (name == "Icon") {
    icon_ = ReadString(property);
    FindIconResource(icon_);
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

TForm::TForm(TComponent* owner, const TFormClass& formClass)
    : TWinControl(owner), formClass_(formClass) {
  native_ = CreateFormNative(*this, formClass.ClassName);
  dpi_ = FormDpi(*native_);
}

TForm::~TForm() {
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  SetFormCaption(*native_, caption_);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  ApplyFormSettings(
      *native_, {borderStyle_, formStyle_, Scaled(clientWidth_), Scaled(clientHeight_), dpi_, icon_,
                 activeControl_ ? activeControl_->Native() : nullptr});
}

void TForm::ChangeDpi(int dpi) {
  dpi_ = dpi;
  ApplyDpi();
  for (auto* component : Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) control->ApplyDpi();
  }
}

void TForm::AddShortCut(TShortCut key, std::function<void()> action) {
  shortCuts_.emplace_back(key, std::move(action));
  AddFormShortCut(*this, key);
}

bool TForm::IsShortCut(TShortCut key) {
  for (const auto& [shortCut, action] : shortCuts_) {
    if (shortCut == key) {
      MainWndProc(action);
      return true;
    }
  }
  return false;
}

void TForm::Show() {
  const bool first = !shown_;
  if (first) {
    shown_ = true;
    PrepareFirstShow(*native_, Application && (GetWindowLongA(Application->Handle, GWL_EXSTYLE) &
                                               WS_EX_TOOLWINDOW));
    if (position_ == TPosition::kScreenCenter) {
      const TSize screen = ScreenSize(*native_);
      const TSize frame = FrameSize(*native_);
      MoveFrame(*native_, std::max(0, (screen.width - frame.width) / 2),
                std::max(0, (screen.height - frame.height) / 2));
    }
  }
  ShowFormWindow(*native_, first, showMaximized_);
  showMaximized_ = false;
}

void TForm::Close() {
  const bool mainForm = Application && Application->MainForm() == this;
  HideFormWindow(*native_, mainForm);
  if (mainForm) Application->Terminate();
}

bool TForm::Visible() const {
  return FormWindowVisible(*native_);
}

// ---- The application object

TApplication::TApplication() : TComponent(nullptr), Handle(CreateApplicationWindow()) {
  Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  DestroyApplicationWindow(Handle);
  if (Application == this) Application = nullptr;
}

TApplication::TTitle& TApplication::TTitle::operator=(std::string_view title) {
  SetWindowCaption(application_.Handle, title);
  return *this;
}

TApplication::TTitle::operator std::string() const {
  return WindowCaption(application_.Handle);
}

void TApplication::Run() {
  if (terminated_) return;
  if (mainForm_ && ShowMainForm) {
    const int show = StartupShowCommand();
    if (show == SW_SHOWMINNOACTIVE) {
      MinimizeApplication(Handle);
    } else {
      mainForm_->showMaximized_ = show == SW_SHOWMAXIMIZED;
      mainForm_->Show();
    }
  }
  if (!terminated_) loopRunsOn_ = !RunMessageLoop();
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuit();
}

void TApplication::HandleException(TObject* sender, const Exception& error) {
  CancelMouseCapture();
  if (dynamic_cast<const EAbort*>(&error)) return;
  if (OnException) {
    OnException(sender, error);
  } else {
    ShowException(error);
  }
}

void TApplication::ShowException(const Exception& error) {
  const std::string text = DisplayText(error.Message());
  const std::string caption = Title;
  const TDisabledWindows disabled;
  MessageBoxA(Handle, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::ShowUnknownError(std::string_view what) {
  ShowException(Exception(std::string(what)));
}

// ---- The windows an error box disables

TDisabledWindows::TDisabledWindows() {
  DisableWindows(windows_, active_);
}

TDisabledWindows::~TDisabledWindows() {
  EnableWindows(windows_, active_);
}

// ---- Resources

namespace {

[[noreturn]] void ThrowResourceNotFound(std::string_view name) {
  throw EResNotFound("Resource " + std::string(name) + " not found");
}

}  // namespace

std::string LoadResourceText(std::string_view name) {
  std::optional<std::string> text = FindResourceText(name);
  if (!text) ThrowResourceNotFound(name);
  return std::move(*text);
}

void FindIconResource(std::string_view name) {
  if (!HasIconResource(name)) ThrowResourceNotFound(name);
}

// ---- The start

int RunProgram(std::string_view title, int argc, char** argv,
               int(WINAPI* entry)(HINSTANCE, HINSTANCE, LPSTR, int)) {
  return RunBackend(argc, argv, [&](const TEntryArguments& arguments) {
    int result = 0;
    try {
      auto application = std::make_unique<TApplication>();
      result = entry(arguments.instance, nullptr, arguments.commandLine, arguments.showCommand);
      // A browser's loop runs on after the start returns: the application object, with its
      // window, lives on with the page, which frees everything when it is closed.
      if (application->LoopRunsOn()) static_cast<void>(application.release());
    } catch (const std::exception& error) {
      // The application window could not be made, or an error outside the Exception family.
      MessageBoxA(nullptr, error.what(), std::string(title).c_str(), MB_OK | MB_ICONSTOP);
    }
    return result;
  });
}

}  // namespace tolvarix

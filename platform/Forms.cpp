// SPDX-License-Identifier: MIT
// The form and the application object, the same on every system: the form's settings and
// showing, the run/terminate state and the teardown of the application, the routing of errors to
// the error box, resources and the program's start. What touches the window system goes through
// platform/Backend.h.
#include "platform/Forms.h"

#include <algorithm>
#include <memory>

#include "platform/Backend.h"
#include "platform/FormReader.h"

namespace tolvarix {

// The constructor sets it once the hidden window exists. The destructor clears it after Shutdown,
// so forms destroyed during the teardown still find it.
TApplication* Application = nullptr;

// ---- The form

namespace {

// Maps ASCII letters alone, independent of the locale: TWinForm gives TWINFORM, and other bytes
// stay as they are.
std::string ResourceName(std::string_view className) {
  std::string name(className);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

void TForm::ReadForm() {
  ReadForm(LoadResourceText(ResourceName(formClass_.className)));
}

// The upper-cased name serves only as the source named in errors here; no resource is looked up.
void TForm::ReadForm(std::string_view text) {
  ReadFormDescription(*this, text, ResourceName(formClass_.className));
}

// Most settings are only stored here and reach the window together in Loaded; the caption goes to
// it at once. Names not handled here fall through to TWinControl.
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
    // The control may stand further down the description, so the lookup waits until every
    // component is read. The lambda therefore holds its own copy of the property, for the line and
    // text of a late error.
    reader.FixupReference(property, [this, property](TComponent* component) {
      activeControl_ = dynamic_cast<TWinControl*>(component);
      if (!activeControl_) {
        throw EReadError({}, property.line, property.value.text + " cannot take the focus");
      }
    });
  } else if (name == "Icon") {
    icon_ = ReadString(property);
    // Checked while reading, so a missing icon raises EResNotFound before Loaded applies it.
    FindIconResource(icon_);
  } else {
    TWinControl::SetProperty(property, reader);
  }
}

TForm::TForm(TComponent* owner, const TFormClass& formClass)
    : TWinControl(owner), formClass_(formClass) {
  native_ = CreateFormNative(*this, formClass.className);
  dpi_ = FormDpi(*native_);
}

TForm::~TForm() {
  // Keeps the application from holding a dangling main form; error boxes then get a null owner
  // window.
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  SetFormCaption(*native_, caption_);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // Scaling happens on the way to the window, so clientWidth_ and clientHeight_ keep the design's
  // pixels and repeated changes of resolution add up no rounding.
  ApplyFormSettings(
      *native_, {borderStyle_, formStyle_, Scaled(clientWidth_), Scaled(clientHeight_), dpi_, icon_,
                 activeControl_ ? activeControl_->Native() : nullptr});
}

void TForm::OwnPropertiesRead() {
  BeginFormWindow(
      *native_,
      {borderStyle_, formStyle_, Scaled(clientWidth_), Scaled(clientHeight_), dpi_, icon_, nullptr},
      Application && Application->SkipTaskbar());
}

void TForm::ChangeDpi(int dpi) {
  // Stored first, so PixelsPerInch reports the new resolution while the controls apply it.
  dpi_ = dpi;
  ApplyDpi();
  for (auto* component : Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) control->ApplyDpi();
  }
}

void TForm::AddShortCut(TKeyChord key, std::function<void()> action) {
  shortCuts_.emplace_back(key, std::move(action));
  AddFormShortCut(*this, key);
}

bool TForm::IsShortCut(TKeyChord key) {
  for (const auto& [shortCut, action] : shortCuts_) {
    if (shortCut == key) {
      MainWndProc(action);
      return true;
    }
  }
  return false;
}

void TForm::Show() {
  // Placement belongs to the first showing alone; a form closed and shown again is not centred
  // anew.
  const bool first = !shown_;
  if (first) {
    shown_ = true;
    PrepareFirstShow(*native_, Application && Application->SkipTaskbar());
    if (position_ == TPosition::kScreenCenter) {
      const TSize screen = ScreenSize(*native_);
      const TSize frame = FrameSize(*native_);
      // A 400 by 300 frame on a 1920 by 1080 screen goes to (760, 390). One 2000 wide would get
      // -40, which max turns into 0.
      MoveFrame(*native_, std::max(0, (screen.width - frame.width) / 2),
                std::max(0, (screen.height - frame.height) / 2));
    }
  }
  ShowFormWindow(*native_, first, showMaximized_);
  // The request from Run counts for one showing.
  showMaximized_ = false;
}

// The form is hidden, not destroyed, so a later Show can bring it back.
void TForm::Close() {
  const bool mainForm = Application && Application->MainForm() == this;
  HideFormWindow(*native_, mainForm);
  if (mainForm) Application->Terminate();
}

bool TForm::Visible() const {
  return FormWindowVisible(*native_);
}

// ---- The application object

TApplication::TApplication() : TComponent(nullptr), Handle(HandleOf(CreateApplicationWindow())) {
  Application = this;
}

TApplication::~TApplication() {
  // Must precede the clearing of Application, which ~TForm uses to unregister the main form.
  Shutdown();
  if (Application == this) Application = nullptr;
}

void TApplication::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  DestroyComponents();
  DestroyApplicationWindow(WindowOf(Handle));
}

TApplication::TTitle& TApplication::TTitle::operator=(std::string_view title) {
  SetWindowCaption(WindowOf(application_.Handle), title);
  return *this;
}

TApplication::TTitle::operator std::string() const {
  return WindowCaption(WindowOf(application_.Handle));
}

void TApplication::Run() {
  if (terminated_) return;
  if (mainForm_ && ShowMainForm) {
    const TStartupShow show = StartupShow();
    if (show == TStartupShow::kMinimized) {
      MinimizeApplication(WindowOf(Handle));
    } else {
      mainForm_->showMaximized_ = show == TStartupShow::kMaximized;
      mainForm_->Show();
    }
  }
  if (!terminated_) loopRunsOn_ = !RunMessageLoop();
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuit();
}

// ---- The routing of errors

void HandleCaughtError(TObject* sender) noexcept {
  try {
    const CaughtError caught = RecoverCaughtError();
    // Without an application object the recovered error is dropped.
    if (!Application) return;
    if (caught.exception) {
      Application->HandleException(sender, *caught.exception);
    } else {
      // Such an error bypasses both IsSilent and OnException.
      Application->ShowUnknownError(caught.text);
    }
  } catch (...) {
    // The error report itself failed (no memory for the box): nothing is left to tell it with.
  }
}

void TApplication::HandleException(TObject* sender, const Exception& error) {
  // Done ahead of the silent test, so even a dropped error releases the mouse.
  CancelMouseCapture();
  if (IsSilent(error)) return;
  if (OnException) {
    OnException(sender, error);
  } else {
    ShowException(error);
  }
}

void TApplication::ShowException(const Exception& error) {
  ShowErrorText(DisplayText(error.Message()));
}

void TApplication::ShowUnknownError(std::string_view text) {
  ShowErrorText(text);
}

void TApplication::ShowErrorText(std::string_view text) {
  const std::string caption = Title;
  ShowErrorBox(WindowOf(Handle), mainForm_ ? mainForm_->Native() : nullptr, text, caption,
               skipTaskbar_);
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
      std::string commandLine(arguments.commandLine);
      result = entry(HandleOf(arguments.instance), nullptr, commandLine.data(),
                     arguments.showCommand.value_or(SW_SHOWDEFAULT));
      // A browser's loop runs on after the start returns: the application object, with its
      // window, lives on with the page, which frees everything when it is closed.
      if (application->LoopRunsOn()) static_cast<void>(application.release());
    } catch (...) {
      const CaughtError caught = RecoverCaughtError();
      ShowErrorBox(nullptr, nullptr, caught.text, title, false);
    }
    return result;
  });
}

}  // namespace tolvarix

// SPDX-License-Identifier: MIT
#include "ui/WinMain.h"

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "ui/UnitButtons.h"

namespace tolvarix {

TWinForm* WinForm = nullptr;

namespace {

// What the form description may bind: the controls by their field, the handlers by their name.
constexpr TPublishedField kFields[] = {
    PublishField<TWinForm, TEdit, &TWinForm::CalcEdit>("CalcEdit"),
    PublishField<TWinForm, TToolBar, &TWinForm::ButtonBar>("ButtonBar"),
    PublishField<TWinForm, TToolButton, &TWinForm::toMM>("toMM"),
    PublishField<TWinForm, TToolButton, &TWinForm::toINCH>("toINCH"),
    PublishField<TWinForm, TToolButton, &TWinForm::toMIL>("toMIL"),
    PublishField<TWinForm, TToolButton, &TWinForm::toMICRON>("toMICRON"),
};

constexpr TPublishedMethod kMethods[] = {
    PublishNotify<TWinForm, &TWinForm::toMMClick>("toMMClick"),
    PublishNotify<TWinForm, &TWinForm::toINCHClick>("toINCHClick"),
    PublishNotify<TWinForm, &TWinForm::toMICRONClick>("toMICRONClick"),
    PublishNotify<TWinForm, &TWinForm::toMILClick>("toMILClick"),
    PublishKeyPress<TWinForm, &TWinForm::CalcEditKeyPress>("CalcEditKeyPress"),
};

constexpr TFormClass kWinFormClass{"TWinForm", kFields, kMethods};

}  // namespace

// The keyboard's way to the unit buttons: Ctrl with the button's digit, of the top row or of the
// number pad, does what a click on the button does.
TWinForm::TWinForm(TComponent* owner) : TForm(owner, kWinFormClass) {
  for (const TUnitButtonFacts& button : kUnitButtonFacts) {
    const auto click = [this, field = button.field] {
      if (auto* pressed = dynamic_cast<TToolButton*>(FindComponent(field))) pressed->Press();
    };
    AddShortCut({.key = button.digit, .ctrl = true}, click);
    AddShortCut({.key = button.digit, .numberPad = true, .ctrl = true}, click);
  }
}

void TWinForm::toMMClick(TObject*) {
  Convert(LengthUnit::MM);
}
void TWinForm::toINCHClick(TObject*) {
  Convert(LengthUnit::INCH);
}
void TWinForm::toMICRONClick(TObject*) {
  Convert(LengthUnit::MICRON);
}
void TWinForm::toMILClick(TObject*) {
  Convert(LengthUnit::MIL);
}

void TWinForm::CalcEditKeyPress(TObject*, char& Key) {
  if (Key != '\r') return;
  CalcEdit->SetText(EvaluateCommand(CalcEdit->Text()));
  CalcEdit->SelectAll();
}

// A conversion that raises leaves CurrentUnit as it was, and the click that ran it leaves the
// buttons as they were (TToolButton::Press): the button of CurrentUnit is down again.
void TWinForm::Convert(LengthUnit unit) {
  CalcEdit->SetText(ConvertCommand(CalcEdit->Text(), unit));
  CalcEdit->SelectAll();
}

int StartProgram(int argc, char** argv) {
  InitFloatEnvironment();
  return RunProgram(kTitle, argc, argv, WinMain);
}

}  // namespace tolvarix

using namespace tolvarix;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before any window exists: the program's windows keep off the task bar for the whole run.
  SetWindowLongA(Application->Handle, GWL_EXSTYLE,
                 GetWindowLongA(Application->Handle, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  try {
    Application->Initialize();
    Application->Title = kTitle;
    Application->CreateForm(WinForm);
    Application->Run();
  } catch (const Exception&) {
    // The guard takes the Exception family only, and shows every error of it, silent or not; what
    // escapes it goes on to the platform's start. Like every catch of the program, it recovers
    // (the floating-point environment first) before it shows anything.
    const CaughtError caught = RecoverCaughtError();
    Application->ShowException(*caught.exception);
  }
  return 0;
}

// SPDX-License-Identifier: MIT
#include "ui/WinMain.h"

#include "core/Commands.h"
#include "core/FloatEnvironment.h"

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

// The keyboard's way to the unit buttons: Ctrl with the button's place from the left, a digit of
// the top row or of the number pad, does what a click on the button does.
constexpr struct {
  char digit;
  TToolButton* TWinForm::*button;
} kUnitKeys[] = {
    {'1', &TWinForm::toMICRON},
    {'2', &TWinForm::toMM},
    {'3', &TWinForm::toINCH},
    {'4', &TWinForm::toMIL},
};

}  // namespace

TWinForm::TWinForm(TComponent* owner) : TForm(owner, kWinFormClass) {
  for (const auto& key : kUnitKeys) {
    const auto click = [this, button = key.button] { (this->*button)->Press(); };
    AddShortCut(kShortCutCtrl | static_cast<TShortCut>(key.digit), click);
    AddShortCut(kShortCutCtrl | static_cast<TShortCut>(kNumPad0 + (key.digit - '0')), click);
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

void TWinForm::Convert(LengthUnit unit) {
  // Whether the conversion succeeds or raises, afterwards the button of CurrentUnit is down: a
  // number left in the field by a failed conversion keeps its unit, and the buttons say which.
  struct ShowCurrentUnit {
    const TWinForm& form;
    ~ShowCurrentUnit() { form.ButtonOf(CurrentUnit)->SetDown(true); }
  } showCurrentUnit{*this};
  CalcEdit->SetText(ConvertCommand(CalcEdit->Text(), unit));
  CalcEdit->SelectAll();
}

TToolButton* TWinForm::ButtonOf(LengthUnit unit) const {
  switch (unit) {
    case LengthUnit::MM:
      return toMM;
    case LengthUnit::MICRON:
      return toMICRON;
    case LengthUnit::MIL:
      return toMIL;
    case LengthUnit::INCH:
      break;
  }
  return toINCH;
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

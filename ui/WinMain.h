// SPDX-License-Identifier: MIT
// The unit WinMain: the calculator window TWinForm with its handlers, and the program's entry.
// The window, its controls, their settings and the binding of their events come from the form
// description TWINFORM (ui/WinForm.twf); the class adds only the handlers.
#pragma once

#include "core/LengthUnit.h"
#include "platform/Forms.h"

namespace tolvarix {

class TWinForm : public TForm {
 public:
  explicit TWinForm(TComponent* owner);

  // The controls, filled by the form description.
  TEdit* CalcEdit = nullptr;
  TToolBar* ButtonBar = nullptr;
  TToolButton* toMM = nullptr;
  TToolButton* toINCH = nullptr;
  TToolButton* toMIL = nullptr;
  TToolButton* toMICRON = nullptr;

  // A click on a unit button converts the number in the field to the button's unit.
  void toMMClick(TObject* Sender);
  void toINCHClick(TObject* Sender);
  void toMICRONClick(TObject* Sender);
  void toMILClick(TObject* Sender);
  // Enter evaluates the operation in the field; every other character is left to the field.
  void CalcEditKeyPress(TObject* Sender, char& Key);

 private:
  void Convert(LengthUnit unit);
};

// The program's one window, null until CreateForm has made it.
extern TWinForm* WinForm;

// The application title, the caption of every error box.
inline constexpr const char kTitle[] = "Tolvarix";

// The program's start on every system: sets the floating-point environment and runs WinMain
// through the platform's start. The result is the exit code.
int StartProgram(int argc, char** argv);

}  // namespace tolvarix

#ifndef _WIN32
// The program's entry, called once by the platform's start after the floating-point environment
// is set and the application object exists; its result is the exit code. (On Windows the
// system's header declares it.)
int WINAPI WinMain(tolvarix::HINSTANCE instance, tolvarix::HINSTANCE previous,
                   tolvarix::LPSTR commandLine, int showCommand);
#endif

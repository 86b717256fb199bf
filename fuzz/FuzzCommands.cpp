// SPDX-License-Identifier: MIT
// libFuzzer target for the two commands. The first byte of an input chooses what runs:
//   bit 0      0 = ConvertCommand, 1 = EvaluateCommand
//   bits 1..2  the unit CurrentUnit is set to before the command (so every input starts from a
//              known unit and a crash reproduces on its own)
//   bits 3..4  the target unit of a conversion
// and the rest is the text of the field.
//
// On every input: CurrentUnit is one of the four units; a result is 4 to 47 bytes of the
// writer's alphabet; a failed command leaves CurrentUnit as it was and the floating-point
// environment is reset after it. A conversion raises nothing but EOverflow, leaves the target
// unit current, and writes what ReadNumber, ConvertLength and WriteFixed give for the same text.
// An evaluation never changes CurrentUnit and does what the scan of its text calls for: EAbort
// for a blank text, the not-an-operation error for anything but a lone number or a number, one
// of + - * / and a number, the lone number itself, and for an operation the fault its operands
// call for or the correctly rounded single result, which the machine's own single arithmetic
// gives.
//
// The cross-checks against the reader and the scanner hold for a text of any length: a command
// reads its number from the whole text, as they do.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "core/LengthUnit.h"
#include "core/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "rtl/SysUtils.h"
#include "tests/core/StartingUnit.h"

namespace {

using fuzz::Check;
using fuzz::EnvironmentIntact;

using tolvarix::LengthUnit;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Read through its byte, so that a value outside the four codes is seen as it is.
unsigned UnitCode(LengthUnit unit) {
  return static_cast<std::uint8_t>(unit);
}

void CheckUnitValid() {
  Check(UnitCode(tolvarix::CurrentUnit) <= 3, "CurrentUnit is no unit");
}

// The text a command returns: 4 to 47 bytes of the writer's alphabet.
void CheckResultText(const std::string& result) {
  Check(result.size() >= 4 && result.size() <= tolvarix::kMaxFixedLength,
        "a command result out of 4..47 bytes");
  for (const char c : result) {
    Check(IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'I' || c == 'N' ||
              c == 'F' || c == 'A',
          "a byte outside the writer's alphabet in a command result");
  }
}

// What ConvertCommand must return, built from the parts it is made of; nothing when the
// conversion raises EOverflow. CurrentUnit is put back, since ConvertLength sets it.
std::optional<std::string> ExpectedConversion(std::string_view text, LengthUnit from,
                                              LengthUnit to) {
  try {
    const double converted = tolvarix::ConvertLength(tolvarix::ReadNumber(text), from, to);
    char out[tolvarix::kMaxFixedLength + 1];
    const std::size_t length = tolvarix::WriteFixed(converted, out);
    tolvarix::testing::StartFromUnit(from);
    return std::string(out, length);
  } catch (const tolvarix::EOverflow&) {
    tolvarix::RecoverCaughtError();
    tolvarix::testing::StartFromUnit(from);
    return std::nullopt;
  }
}

void FuzzConvert(std::string_view text, LengthUnit from, LengthUnit to) {
  const std::optional<std::string> expected = ExpectedConversion(text, from, to);
  Check(tolvarix::CurrentUnit == from, "CurrentUnit not put back after the expected conversion");

  std::string result;
  try {
    result = tolvarix::ConvertCommand(text, to);
  } catch (const tolvarix::Exception& error) {
    tolvarix::RecoverCaughtError();
    CheckUnitValid();
    Check(tolvarix::CurrentUnit == from, "a failed conversion changed CurrentUnit");
    Check(dynamic_cast<const tolvarix::EOverflow*>(&error) != nullptr,
          "a conversion raised something other than EOverflow");
    Check(!expected, "ConvertCommand raised where its parts do not");
    return;
  }
  Check(EnvironmentIntact(), "ConvertCommand left the floating-point environment changed");
  CheckUnitValid();
  Check(tolvarix::CurrentUnit == to, "a successful conversion did not make the target current");
  CheckResultText(result);
  Check(expected.has_value(), "ConvertCommand succeeded where its parts raise EOverflow");
  // A text with no number converts a zero; whether its '-' survives is left open.
  const bool zero = *expected == "0.000000" || *expected == "-0.000000";
  if (zero) {
    Check(result == "0.000000" || result == "-0.000000", "a zero converted to something else");
  } else {
    Check(result == *expected, "ConvertCommand differs from ReadNumber, ConvertLength, WriteFixed");
  }
}

// What EvaluateCommand must do with a text, worked out from what ScanOperation finds in it and
// from the single arithmetic of the machine, which rounds correctly as the command promises to.
struct Expected {
  enum Kind {
    kAbort,           // a blank text
    kNotAnOperation,  // no number, a number and a byte with no number after it, or an unknown
                      // operator
    kOverflow,        // a number beyond the extended range, or a result beyond the single range
    kInvalidOp,       // 0 * inf, inf - inf, 0 / 0, inf / inf
    kZeroDivide,      // a finite non-zero number divided by zero
    kNan,             // a NaN operand: a NaN result, of either sign
    kValue,           // a lone number, or the correctly rounded single result
  } kind = kAbort;
  float value = 0.0f;  // for kValue
};

bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/';
}

float SingleOperation(float a, char op, float b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

Expected Predict(std::string_view text) {
  tolvarix::Operation items{0.0f, '\0', 0.0f};
  int count = 0;
  try {
    count = tolvarix::ScanOperation(text, items);
  } catch (const tolvarix::EOverflow&) {
    tolvarix::RecoverCaughtError();
    return {Expected::kOverflow};
  }
  if (count == -1) return {Expected::kAbort};
  if (count == 1) return {Expected::kValue, items.first};
  if (count != 3 || !IsOperator(items.op)) return {Expected::kNotAnOperation};
  const float a = items.first;
  const float b = items.second;
  if (std::isnan(a) || std::isnan(b)) return {Expected::kNan};
  const float result = SingleOperation(a, items.op, b);
  if (std::isnan(result)) return {Expected::kInvalidOp};
  if (items.op == '/' && b == 0.0f && std::isfinite(a)) return {Expected::kZeroDivide};
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) return {Expected::kOverflow};
  return {Expected::kValue, result};
}

template <typename Error>
bool Is(const tolvarix::Exception& error) {
  return dynamic_cast<const Error*>(&error) != nullptr;
}

void FuzzEvaluate(std::string_view text, LengthUnit unit) {
  const Expected expected = Predict(text);

  std::string result;
  try {
    result = tolvarix::EvaluateCommand(text);
  } catch (const tolvarix::Exception& error) {
    tolvarix::RecoverCaughtError();
    CheckUnitValid();
    Check(tolvarix::CurrentUnit == unit, "a failed evaluation changed CurrentUnit");
    const bool notAnOperation = error.Message() == tolvarix::kNotAnOperationMessage;
    Check(Is<tolvarix::EAbort>(error) || notAnOperation || Is<tolvarix::EZeroDivide>(error) ||
              Is<tolvarix::EInvalidOp>(error) || Is<tolvarix::EOverflow>(error),
          "an evaluation raised an error its header does not name");
    switch (expected.kind) {
      case Expected::kAbort:
        Check(Is<tolvarix::EAbort>(error), "a blank text raised something other than EAbort");
        break;
      case Expected::kNotAnOperation:
        Check(notAnOperation, "a text that is not an operation raised something else");
        break;
      case Expected::kOverflow:
        Check(Is<tolvarix::EOverflow>(error), "an overflow raised something other than EOverflow");
        break;
      case Expected::kInvalidOp:
        Check(Is<tolvarix::EInvalidOp>(error), "an invalid operation raised something else");
        break;
      case Expected::kZeroDivide:
        Check(Is<tolvarix::EZeroDivide>(error), "a division by zero raised something else");
        break;
      case Expected::kNan:
      case Expected::kValue:
        Check(false, "EvaluateCommand raised where it has a result");
        break;
    }
    return;
  }
  Check(EnvironmentIntact(), "EvaluateCommand left the floating-point environment changed");
  CheckUnitValid();
  Check(tolvarix::CurrentUnit == unit, "an evaluation changed CurrentUnit");
  CheckResultText(result);
  if (expected.kind == Expected::kNan) {
    Check(result == "+NAN" || result == "-NAN", "a NaN operand did not give a NaN");
    return;
  }
  Check(expected.kind == Expected::kValue, "EvaluateCommand gave a result where it must raise");
  char out[tolvarix::kMaxFixedLength + 1];
  const std::size_t length = tolvarix::WriteFixed(expected.value, out);
  Check(result == std::string_view(out, length),
        "EvaluateCommand's result is not the correctly rounded single, or not the lone number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvarix::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const bool evaluate = (control & 1) != 0;
  const auto unit = static_cast<LengthUnit>((control >> 1) & 3);
  const auto target = static_cast<LengthUnit>((control >> 3) & 3);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  tolvarix::testing::StartFromUnit(unit);
  if (evaluate) {
    FuzzEvaluate(text, unit);
  } else {
    FuzzConvert(text, unit, target);
  }
  return 0;
}

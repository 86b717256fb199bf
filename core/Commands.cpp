// SPDX-License-Identifier: MIT
#include "core/Commands.h"

#include <cmath>

#include "core/Extended.h"
#include "core/NumberText.h"
#include "rtl/SysUtils.h"

namespace tolvarix {
namespace {

// The result of a command, written with six decimals into a work buffer.
std::string WriteResult(double value) {
  char work[kWorkTextSize];
  const std::size_t length = WriteFixed(value, work);
  return std::string(work, length);
}

bool IsOperator(char c) {
  return c == '*' || c == '+' || c == '-' || c == '/';
}

}  // namespace

// first `op` second for op in + - * /, formed in extended and stored to single. A NaN operand
// gives a NaN without a fault; otherwise an invalid operation (0 * inf, inf - inf, 0 / 0,
// inf / inf) raises EInvalidOp, a finite non-zero number divided by zero raises EZeroDivide, and
// a result beyond the single range raises EOverflow when it is stored.
float EvaluateOperation(float first, char op, float second) {
  const Extended a = Extended::FromFloat(first);
  const Extended b = Extended::FromFloat(second);
  Extended result;
  switch (op) {
    case '*':
      result = a * b;
      break;
    case '+':
      result = a + b;
      break;
    case '-':
      result = a - b;
      break;
    default:
      result = a / b;
      break;
  }
  if (IsNan(result)) {
    if (IsNan(a) || IsNan(b)) return result.ToFloat();
    throw EInvalidOp();
  }
  if (op == '/' && b == Extended() && IsFinite(a)) throw EZeroDivide();  // a is non-zero here
  const float stored = result.ToFloat();
  if (std::isinf(stored) && IsFinite(result)) throw EOverflow();
  return stored;
}

std::string ConvertCommand(std::string_view text, LengthUnit target) {
  const double number = ReadNumber(text);
  return WriteResult(ConvertLength(number, CurrentUnit, target));
}

std::string EvaluateCommand(std::string_view text) {
  Operation items{};
  switch (ScanOperation(text, items)) {
    case -1:
      throw EAbort();  // a blank field: nothing to do
    case 1:
      return WriteResult(items.first);  // a lone number is its own result
    case 3:
      if (IsOperator(items.op))
        return WriteResult(EvaluateOperation(items.first, items.op, items.second));
      break;
    default:
      break;
  }
  throw Exception(kNotAnOperationMessage);
}

}  // namespace tolvarix

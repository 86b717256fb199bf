// SPDX-License-Identifier: MIT
// The two commands of Tolvarix and the unit the number in the text field is taken to be in.
//
// Both commands take the whole text of the field and return the text to put in its place, or
// raise an error of the Exception family (rtl/SysUtils.h) and leave the field as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/LengthUnit.h"

namespace tolvarix {

// CurrentUnit, the unit of the number in the text field, is declared with LengthUnit in
// core/LengthUnit.h, which this header includes: a front end reaches the whole core through here.

// The buffer a command writes its result into: 255 characters and the terminating zero.
constexpr std::size_t kWorkTextSize = 256;

// A click on a unit button: reads the number at the start of `text` (no number reads as zero),
// converts it from CurrentUnit to `target`, and returns it with six decimals. Whatever follows
// the number is dropped. Raises EOverflow for a number beyond the extended range or a result
// beyond the double range; CurrentUnit then stays as it was.
std::string ConvertCommand(std::string_view text, LengthUnit target);

// Enter in the text field: evaluates "number operator number" (operators + - * /) in single
// precision and returns the result with six decimals; text after the second number is ignored.
// A blank text raises the silent EAbort; a lone number is its own result; any other text raises
// an Exception that says what an operation looks like. Arithmetic faults raise EZeroDivide,
// EInvalidOp or EOverflow. CurrentUnit is never touched.
std::string EvaluateCommand(std::string_view text);

// The operation of EvaluateCommand on its two single operands, for op one of + - * /: formed in
// extended and stored to single, which for these operations gives the correctly rounded single.
// A NaN operand gives a NaN without a fault; otherwise 0 * inf, inf - inf, 0 / 0 and inf / inf
// raise EInvalidOp, a finite non-zero number divided by zero raises EZeroDivide, and a result
// beyond the single range raises EOverflow.
float EvaluateOperation(float first, char op, float second);

// The message of the Exception raised for a text that is not an operation.
inline constexpr const char kNotAnOperationMessage[] =
    "Not an operation: type a number, one of + - * / and a second number, such as 12.5*4";

}  // namespace tolvarix

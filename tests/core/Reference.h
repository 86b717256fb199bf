// SPDX-License-Identifier: MIT
// A slow, independent model of the core's arithmetic in MPFR: 64-bit precision with the extended
// exponent range stands for the 80-bit format, so every rounding of the core can be checked
// against one made by a different library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/ExtendedBits.h"

namespace tolvarix::reference {

// The reader's value M * 10^e (or M / 10^-e) in extended, narrowed to double and to single by
// the narrowing rule; nullopt when the extended product overflows.
struct ReadValue {
  double as_double;
  float as_single;
};
std::optional<ReadValue> Read(std::uint64_t mantissa, int decimal_exponent, bool negative);

// WriteFixed's text for a finite double.
std::string Write(double value);

// One conversion stage: value * factor rounded to extended, then to double.
double Scale(double value, double factor);

// first op second (op one of + - * /) correctly rounded to single, subnormals included.
float SingleOperation(float first, char op, float second);

// 10^n (0 <= n <= 4932) as the product of rounded factors, in extended.
ExtendedBits Pow10(int n);

}  // namespace tolvarix::reference

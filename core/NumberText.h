// SPDX-License-Identifier: MIT
// Number text: how Tolvarix reads numbers from the text field and writes them back.
//
// The rules follow strtod, sscanf("%f%c%f") and printf("%f") with these differences: the
// decimal point is always '.'; there is no hexadecimal form; infinity and NaN are read and
// written only as "+INF", "-INF", "+NAN" and "-NAN"; at most 19 significant digits are read
// (later ones are dropped, not rounded); at most 19 (at times 20) significant digits are written,
// followed by zeros; numbers of more than 40 digits are written in an exponent form; and a value
// too large even for the extended format raises EOverflow while it is read.
//
// A text is a byte string; it ends at its end or at its first zero byte, whichever comes first.
// Nothing here allocates, reads a locale or keeps state between calls.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolvarix {

// The number at the start of `text` as a double. Blanks (tab, LF, VT, FF, CR, space) before it
// are skipped; whatever follows it is ignored. A text that holds no number reads as zero, a
// negative zero when its first non-blank byte is '-'. Beyond the double range the result is an
// infinity or a zero. EOverflow is raised only when the digits scaled by a decimal exponent of at
// most 4932 go beyond the extended range (2e4932, 10e4932); a written exponent above 4932, or a
// decimal exponent above 4932 after the point is placed, reads as infinity (1e4933) or zero.
double ReadNumber(std::string_view text);

// The items of "%f%c%f": first number, operator character, second number.
struct Operation {
  float first;
  char op;
  float second;
};

// Scans `text` as "%f%c%f" and returns the count of the scan: -1 when the text is empty or blank,
// otherwise the number of items stored (0 to 3). The operator is the byte right after the first
// number, whatever it is. Items the scan does not reach are left as the caller had them. Raises
// EOverflow, as ReadNumber does, for a number beyond the extended range; a fault in the first
// number comes before the second is read.
int ScanOperation(std::string_view text, Operation& items);

// The longest text WriteFixed produces: a negative value with a three-digit exponent.
constexpr std::size_t kMaxFixedLength = 47;

// Writes `value` in fixed notation with six digits after the point. The digits are those of
// |value| * 10^6 rounded to extended and then to an integer (ties to even), so near a tie the last
// digit can differ from printf("%f"), whose rounding is of the exact value. From 14 digits before
// the point on, the 19th (at times 20th) significant digit is rounded and zeros follow. No more
// than 40 digits are written: from 35 digits before the point on there are fewer decimals (none,
// and no point, at 40), and values of 10^40 and up are written as d.ddd...e+NN with 40 digits.
// Infinities and NaNs are written as +INF, -INF, +NAN, -NAN. `out` must have room for
// kMaxFixedLength + 1 bytes, all of which may be written; the text is zero-terminated and its
// length (4 to 47) is returned.
std::size_t WriteFixed(double value, char* out);

}  // namespace tolvarix

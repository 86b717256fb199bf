// SPDX-License-Identifier: MIT
// libFuzzer target for WriteFixed: any 8 bytes are taken as a double (shorter inputs are padded
// with zero bytes, longer ones cut) and written, and the text is checked on every input: its
// length is 4 to 47 and it is zero-terminated there, in a buffer of exactly kMaxFixedLength + 1
// bytes so that AddressSanitizer sees any write past it; it is made of the writer's alphabet in
// the shape "+INF", "-INF", "+NAN", "-NAN", [-]digits.dddddd (at most 40 digits) or
// [-]d.ddd...e+NN; its sign is the sign bit; and ReadNumber reads it back with the same sign and
// class, within the six decimals below 10^13 and within two units in the last place above. The
// shortcut for values below 2^43 writes what the general path writes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/FloatEnvironment.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"
#include "fuzz/FuzzSupport.h"
#include "rtl/SysUtils.h"

namespace {

using fuzz::Check;
using fuzz::EnvironmentIntact;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The bytes WriteFixed may write.
bool InAlphabet(char c) {
  return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'I' || c == 'N' ||
         c == 'F' || c == 'A';
}

// The spacing of doubles at |x|: the unit in the last place of its binade, 2^-1074 for zeros
// and subnormals.
long double Ulp(double x) {
  if (x == 0.0 || std::fabs(x) < 0x1p-1022) return 0x1p-1074L;
  return std::ldexp(1.0L, std::ilogb(x) - 52);
}

// Counts the digits of `text` from `pos` on and moves `pos` past them.
std::size_t SkipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos]))
    ++pos;
  return pos - start;
}

// The shape of the text of a finite value. The fixed shape is [-]digits.dddddd with no leading
// zero but a lone one, of at most 40 digit positions: six decimals while they fit, fewer from 35
// digits before the point on, and no point at all with 40 of them. The exponent shape is
// [-]d.ddd...e+NN with a nonzero first digit and an exponent of 40 to 308. The fixed shape is
// used below 10^39 and the exponent shape from just above 10^40 on.
void CheckFiniteShape(std::string_view text, double value) {
  constexpr std::size_t kDigitPositions = 40;
  std::size_t pos = text[0] == '-' ? 1 : 0;
  const std::size_t integerStart = pos;
  const std::size_t integerDigits = SkipDigits(text, pos);
  const double magnitude = std::fabs(value);
  Check(integerDigits >= 1, "no digit before the point");
  Check(integerDigits == 1 || text[integerStart] != '0', "a leading zero before the point");
  Check(integerDigits <= kDigitPositions, "more than 40 digits before the point");
  if (pos == text.size()) {
    Check(integerDigits == kDigitPositions, "no point after fewer than 40 digits");
    Check(magnitude < 1.0000001e40, "a value above 10^40 written in the fixed shape");
    return;
  }
  Check(text[pos] == '.', "no point after the integer digits");
  ++pos;
  const std::size_t fractionDigits = SkipDigits(text, pos);
  if (pos == text.size()) {
    Check(fractionDigits == std::min<std::size_t>(6, kDigitPositions - integerDigits),
          "the fixed shape has not six decimals, or not as many as fit in 40 digits");
    Check(magnitude < 1.0000001e40, "a value above 10^40 written in the fixed shape");
    return;
  }
  Check(magnitude >= 0.9999999e39, "a value below 10^39 written in the exponent shape");
  Check(integerDigits == 1 && text[integerStart] != '0', "the exponent shape needs d.ddd");
  Check(fractionDigits >= 1, "no digit after the point in the exponent shape");
  Check(text[pos] == 'e' && pos + 1 < text.size() && text[pos + 1] == '+',
        "the exponent shape ends in something else than e+NN");
  pos += 2;
  int exponent = 0;
  const std::size_t exponentStart = pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    exponent = exponent * 10 + (text[pos] - '0');
    ++pos;
  }
  Check(pos == text.size() && pos - exponentStart >= 2 && pos - exponentStart <= 3,
        "the exponent is not two or three digits at the end");
  Check(exponent >= 40 && exponent <= 308, "the exponent is out of 40..308");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvarix::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0.0;
  std::memcpy(&value, data, std::min(size, sizeof value));

  // Exactly the room WriteFixed asks for, filled with a byte it never writes.
  constexpr std::size_t kRoom = tolvarix::kMaxFixedLength + 1;
  std::unique_ptr<char[]> out(new char[kRoom]);
  std::memset(out.get(), '#', kRoom);
  const std::size_t length = tolvarix::WriteFixed(value, out.get());
  Check(EnvironmentIntact(), "WriteFixed left the floating-point environment changed");
  Check(length >= 4 && length <= tolvarix::kMaxFixedLength, "WriteFixed length out of 4..47");
  Check(out[length] == '\0', "the text is not zero-terminated at the length returned");
  const std::string_view text(out.get(), length);
  for (const char c : text)
    Check(InAlphabet(c), "a byte outside the writer's alphabet");

  // The shortcut for values below 2^43 writes what the general path writes.
  std::unique_ptr<char[]> general(new char[kRoom]);
  const std::size_t generalLength = tolvarix::WriteFixedGeneral(value, general.get());
  Check(std::string_view(general.get(), generalLength) == text,
        "WriteFixed and its general path wrote different texts");

  // Nothing is kept between calls: the same value gives the same text.
  std::unique_ptr<char[]> again(new char[kRoom]);
  const std::size_t againLength = tolvarix::WriteFixed(value, again.get());
  Check(std::string_view(again.get(), againLength) == text, "two texts for one value");

  if (std::isnan(value)) {
    Check(text == (std::signbit(value) ? "-NAN" : "+NAN"), "a NaN not written as its sign NAN");
  } else if (std::isinf(value)) {
    Check(text == (value < 0 ? "-INF" : "+INF"), "an infinity not written as its sign INF");
  } else {
    Check((text[0] == '-') == std::signbit(value), "the text starts with '-' but for the sign");
    CheckFiniteShape(text, value);
  }

  double back = 0.0;
  try {
    back = tolvarix::ReadNumber(text);
  } catch (const tolvarix::Exception&) {
    Check(false, "ReadNumber raised on a text WriteFixed wrote");
  }
  Check(EnvironmentIntact(), "ReadNumber left the floating-point environment changed");
  Check(std::signbit(back) == std::signbit(value), "the text read back has the other sign");
  Check(std::isnan(back) == std::isnan(value), "NaN is not read back as NaN, or only it is");
  Check(std::isinf(back) == std::isinf(value), "infinity not read back as infinity, or only it is");
  if (!std::isfinite(value)) return 0;

  // Below 10^13 every digit of the six-decimal rounding is written; from there on 19 or 20
  // significant digits are, which the two conversions keep within two units in the last place.
  const long double distance =
      std::fabs(static_cast<long double>(back) - static_cast<long double>(value));
  const long double lastPlace = 2 * std::fmax(Ulp(value), Ulp(back));
  const long double allowed = std::fabs(value) < 1e13 ? 0.5e-6L + lastPlace : lastPlace;
  Check(distance <= allowed, "the text read back is not the value written");
  return 0;
}

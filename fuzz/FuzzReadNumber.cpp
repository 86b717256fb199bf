// SPDX-License-Identifier: MIT
// libFuzzer target for ReadNumber: arbitrary bytes are read as a number, and the promises of
// core/NumberText.h are checked on every input: the value is within one unit in the last place
// of what the C library's strtod reads from the same number (the reader's own grammar decides
// where the number ends); a text with no number reads as a zero of the sign written, the words
// INF and NAN as what they name; the text ends at its first zero byte; blanks before the number
// are skipped; a sign in front of a digit only flips the sign bit; NaN comes only from "+NAN"
// or "-NAN"; a plain run of up to 19 digits reads exactly; and what WriteFixed writes for the
// value read reads back to within the rounding to six decimals. EOverflow is an allowed outcome
// for a number at the top of the extended range or beyond; any other exception ends the run as
// a crash. The reader's shortcuts give the bits of its general path.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "core/NumberText.h"
#include "core/NumberTextGeneral.h"
#include "fuzz/FuzzSupport.h"
#include "rtl/SysUtils.h"

namespace {

using fuzz::Check;
using fuzz::EnvironmentIntact;
using tolvarix::Bits;
using tolvarix::DoubleOf;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// The outcome of one read: the bits of the double, or nothing when the read raised EOverflow.
// The environment is checked after a normal return and restored after the fault.
std::optional<std::uint64_t> Read(std::string_view text) {
  try {
    const double value = tolvarix::ReadNumber(text);
    Check(EnvironmentIntact(), "ReadNumber left the floating-point environment changed");
    return Bits(value);
  } catch (const tolvarix::EOverflow&) {
    tolvarix::RecoverCaughtError();
    return std::nullopt;
  }
}

// The same for the general path of the reader, without its shortcuts.
std::optional<std::uint64_t> ReadGeneral(std::string_view text) {
  try {
    return Bits(tolvarix::ReadNumberGeneral(text));
  } catch (const tolvarix::EOverflow&) {
    tolvarix::InitFloatEnvironment();
    return std::nullopt;
  }
}

bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The spacing of doubles at |x|: the unit in the last place of its binade, 2^-1074 for zeros
// and subnormals.
long double Ulp(double x) {
  if (x == 0.0 || std::fabs(x) < 0x1p-1022) return 0x1p-1074L;
  return std::ldexp(1.0L, std::ilogb(x) - 52);
}

// WriteFixed(d) read back by ReadNumber lies within half a unit of the sixth decimal of d, plus
// two units in the last place of either double for the roundings of the two conversions.
void CheckRoundTrip(double d) {
  std::unique_ptr<char[]> out(new char[tolvarix::kMaxFixedLength + 1]);
  const std::size_t length = tolvarix::WriteFixed(d, out.get());
  Check(EnvironmentIntact(), "WriteFixed left the floating-point environment changed");
  Check(length >= 4 && length <= tolvarix::kMaxFixedLength, "WriteFixed length out of 4..47");
  double back = 0.0;
  try {
    back = tolvarix::ReadNumber(std::string_view(out.get(), length));
  } catch (const tolvarix::Exception&) {
    Check(false, "ReadNumber raised on a text WriteFixed wrote");
  }
  Check(std::isfinite(back), "WriteFixed of a finite double read back as infinity or NaN");
  const long double distance =
      std::fabs(static_cast<long double>(back) - static_cast<long double>(d));
  const long double allowed = 0.5e-6L + 2 * std::fmax(Ulp(d), Ulp(back));
  Check(distance <= allowed, "WriteFixed then ReadNumber moved the value beyond six decimals");
}

// The number at the start of a text as the reader's grammar finds it: blanks, an optional sign,
// then one of the words INF and NAN (only right after a sign) or digits with at most one point
// among them and an optional exponent.
struct Prefix {
  enum Kind { kNone, kInfinity, kNan, kDecimal } kind = kNone;
  bool negative = false;
  // For kDecimal: sign, mantissa and exponent in the form strtod reads the same way, that is
  // without the blanks and without an exponent letter that has no digit after it (which the
  // reader takes as exponent 0).
  std::string decimal;
  // For kDecimal: the exponent as written, its magnitude capped at 10^6.
  long long writtenExponent = 0;
  // For kDecimal: whether a digit other than 0 is among the digits.
  bool nonzero = false;
};

Prefix FindPrefix(std::string_view text) {
  Prefix prefix;
  std::size_t p = 0;
  while (p < text.size() && IsBlank(text[p]))
    ++p;
  const bool hasSign = p < text.size() && (text[p] == '+' || text[p] == '-');
  if (hasSign) prefix.negative = text[p++] == '-';
  if (hasSign && text.substr(p, 3) == "INF") {
    prefix.kind = Prefix::kInfinity;
    return prefix;
  }
  if (hasSign && text.substr(p, 3) == "NAN") {
    prefix.kind = Prefix::kNan;
    return prefix;
  }
  std::string mantissa;
  bool anyDigit = false;
  bool seenPoint = false;
  for (; p < text.size(); ++p) {
    if (IsDigit(text[p])) {
      anyDigit = true;
      prefix.nonzero = prefix.nonzero || text[p] != '0';
    } else if (text[p] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    mantissa.push_back(text[p]);
  }
  if (!anyDigit) return prefix;
  prefix.kind = Prefix::kDecimal;
  prefix.decimal = prefix.negative ? "-" : "";
  prefix.decimal.append(mantissa);
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negativeExponent = text[p++] == '-';
    std::string digits;
    long long exponent = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p) {
      digits.push_back(text[p]);
      exponent = std::min(exponent * 10 + (text[p] - '0'), 1000000LL);
    }
    if (!digits.empty()) {
      prefix.decimal.append(negativeExponent ? "e-" : "e+");
      prefix.decimal.append(digits);
      prefix.writtenExponent = negativeExponent ? -exponent : exponent;
    }
  }
  return prefix;
}

// ReadNumber against the C library's correctly rounded strtod on the same number. The reader
// keeps 19 significant digits and forms M * 10^e in extended, which is within a few units of
// 2^-64 of the exact value, so after the one rounding to double it is the double strtod gives or
// a neighbour of it; in the top binade it truncates, so where strtod rounds up to infinity it
// may give the largest double. A text with no number reads as a zero signed as its first
// non-blank byte; EOverflow comes only for a number at the top of the extended range or beyond.
// A written exponent beyond +-4932, the largest the reader takes, decides before the digits do:
// above it a number reads as infinity, below it as zero, and no digit but 0 is zero anyway.
void CheckAgainstStrtod(std::string_view effective, const std::optional<std::uint64_t>& result) {
  const Prefix prefix = FindPrefix(effective);
  if (prefix.kind != Prefix::kDecimal) {
    Check(result.has_value(), "ReadNumber raised on a text with no decimal number");
    const double value = DoubleOf(*result);
    Check(std::signbit(value) == prefix.negative, "the sign read is not the sign written");
    if (prefix.kind == Prefix::kNone) {
      Check(value == 0.0, "a text with no number did not read as zero");
    } else if (prefix.kind == Prefix::kInfinity) {
      Check(std::isinf(value), "+INF or -INF did not read as an infinity");
    } else {
      Check(std::isnan(value), "+NAN or -NAN did not read as a NaN");
    }
    return;
  }
  if (!result) {
    Check(prefix.writtenExponent <= 4932, "EOverflow for a written exponent above 4932");
    const long double reference = std::strtold(prefix.decimal.c_str(), nullptr);
    Check(std::fabs(reference) >= std::numeric_limits<long double>::max() * (1 - 1e-15L),
          "EOverflow for a number well inside the extended range");
    return;
  }
  const double value = DoubleOf(*result);
  Check(std::signbit(value) == prefix.negative, "the sign read is not the sign written");
  if (prefix.writtenExponent > 4932 || prefix.writtenExponent < -4932) {
    if (prefix.nonzero && prefix.writtenExponent > 0) {
      Check(std::isinf(value), "a written exponent above 4932 did not read as infinity");
    } else {
      Check(value == 0.0, "a written exponent below -4932, or no digit but 0, did not read as 0");
    }
    return;
  }
  const double reference = std::strtod(prefix.decimal.c_str(), nullptr);
  if (std::isinf(reference) || std::isinf(value)) {
    constexpr double kMax = std::numeric_limits<double>::max();
    Check(value == reference || std::fabs(value) == kMax || std::fabs(reference) == kMax,
          "ReadNumber and strtod disagree about an infinity");
    return;
  }
  const long double distance =
      std::fabs(static_cast<long double>(value) - static_cast<long double>(reference));
  Check(distance <= std::fmax(Ulp(value), Ulp(reference)),
        "ReadNumber is more than one unit in the last place from strtod");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvarix::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::uint64_t> result = Read(text);

  Check(ReadGeneral(text) == result, "ReadNumber and its general path read different bits");
  fuzz::CheckTextReading(text, result, Read);
  const std::string_view effective = text.substr(0, text.find('\0'));

  // Before a digit or a point, '-' flips the sign bit and nothing else: a text with no number
  // reads as +0 and with '-' in front as -0, and a fault is a fault either way.
  if (!effective.empty() && (IsDigit(effective[0]) || effective[0] == '.')) {
    std::string negated("-");
    negated.append(effective);
    const std::optional<std::uint64_t> negative = Read(negated);
    Check(negative.has_value() == result.has_value(), "'-' in front changed whether it overflows");
    if (result)
      Check(*negative == (*result ^ kSignBit), "'-' in front did more than flip the sign");
  }

  // A run of 1 to 19 digits and nothing else is an integer below 2^64: it is read exactly and
  // rounded to the nearest double once.
  if (!effective.empty() && effective.size() <= 19) {
    bool allDigits = true;
    std::uint64_t integer = 0;
    for (const char c : effective) {
      if (!IsDigit(c)) {
        allDigits = false;
        break;
      }
      integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (allDigits) {
      Check(result.has_value() && *result == Bits(static_cast<double>(integer)),
            "a plain run of digits did not read as the nearest double");
    }
  }

  CheckAgainstStrtod(effective, result);

  if (!result) return 0;
  const double value = DoubleOf(*result);

  // NaN is read only from "+NAN" or "-NAN" after the blanks, with the sign that is written.
  if (std::isnan(value)) {
    std::size_t start = 0;
    while (start < effective.size() && IsBlank(effective[start]))
      ++start;
    const std::string_view rest = effective.substr(start);
    Check(rest.size() >= 4 && (rest[0] == '+' || rest[0] == '-') && Upper(rest[1]) == 'N' &&
              Upper(rest[2]) == 'A' && Upper(rest[3]) == 'N',
          "ReadNumber gave a NaN for a text that does not start with +NAN or -NAN");
    Check(std::signbit(value) == (rest[0] == '-'), "the sign of a NaN read is not the one written");
  }

  // Up to 13 digits before the point WriteFixed writes every digit of the six-decimal rounding,
  // so what it writes must read back to within that rounding.
  if (std::isfinite(value) && std::fabs(value) < 1e13) CheckRoundTrip(value);
  return 0;
}

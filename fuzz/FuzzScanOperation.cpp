// SPDX-License-Identifier: MIT
// libFuzzer target for ScanOperation: arbitrary bytes are scanned as "%f%c%f", and on every
// input the count is checked to be -1 exactly for an empty or blank text and 0..3 otherwise, the
// items past the count to be left as they were, the scan to stop at the first zero byte and to
// skip leading blanks, and the first number to agree with what ReadNumber reads from the same
// text. EOverflow is an allowed outcome; any other exception ends the run as a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "core/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "rtl/SysUtils.h"

namespace {

using fuzz::Check;
using fuzz::EnvironmentIntact;
using tolvarix::Bits;
using tolvarix::SingleOf;

// What the caller puts in the items before the scan: two quiet NaNs with payloads no reader
// produces and an operator byte, so that an item the scan stores shows up as changed.
constexpr std::uint32_t kFirstSentinel = 0x7FE5A5A5;
constexpr char kOpSentinel = '\x7F';
constexpr std::uint32_t kSecondSentinel = 0xFFD5A5A5;

// The outcome of one scan, with the items as bits so that NaNs compare.
struct Outcome {
  bool overflow = false;
  int count = 0;
  std::uint32_t first = 0;
  char op = 0;
  std::uint32_t second = 0;

  // After a fault only the fault itself is compared: the scan promises nothing about the items.
  bool operator==(const Outcome& other) const {
    if (overflow || other.overflow) return overflow == other.overflow;
    return count == other.count && first == other.first && op == other.op && second == other.second;
  }
};

Outcome Scan(std::string_view text) {
  tolvarix::Operation items{SingleOf(kFirstSentinel), kOpSentinel, SingleOf(kSecondSentinel)};
  Outcome outcome;
  try {
    outcome.count = tolvarix::ScanOperation(text, items);
    Check(EnvironmentIntact(), "ScanOperation left the floating-point environment changed");
  } catch (const tolvarix::EOverflow&) {
    tolvarix::RecoverCaughtError();
    outcome.overflow = true;
    return outcome;
  }
  outcome.first = Bits(items.first);
  outcome.op = items.op;
  outcome.second = Bits(items.second);
  return outcome;
}

bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The first item agrees with ReadNumber's double: both come from the same number, so they are
// NaN together with one sign, infinite together (an infinite float from a double of 2^127 and
// up), of one sign, and otherwise apart by less than the rounding to single.
void CheckFirstAgainstReadNumber(std::string_view text, float first) {
  double read = 0.0;
  try {
    read = tolvarix::ReadNumber(text);
  } catch (const tolvarix::Exception&) {
    Check(false, "ReadNumber raised on a text whose first number ScanOperation stored");
  }
  Check(std::signbit(first) == std::signbit(read), "first item and ReadNumber differ in sign");
  Check(std::isnan(first) == std::isnan(read), "first item and ReadNumber differ in being NaN");
  if (std::isnan(read)) return;
  if (std::isinf(read)) {
    Check(std::isinf(first), "ReadNumber gave an infinity and the first item is finite");
    return;
  }
  if (std::isinf(first)) {
    Check(std::fabs(read) >= 0x1p127, "first item infinite for a number below 2^127");
    return;
  }
  const long double distance = std::fabs(static_cast<long double>(first) - read);
  const long double allowed =
      std::fmax(0x1p-148L, std::fabs(static_cast<long double>(read)) * 0x1p-22L);
  Check(distance <= allowed, "first item and ReadNumber differ by more than single rounding");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvarix::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome outcome = Scan(text);

  // "%f" skips blanks first, so a blank in front changes nothing either.
  fuzz::CheckTextReading(text, outcome, Scan);
  const std::string_view effective = text.substr(0, text.find('\0'));

  if (outcome.overflow) return 0;

  Check(outcome.count >= -1 && outcome.count <= 3, "ScanOperation count out of -1..3");
  bool blank = true;
  for (const char c : effective)
    blank = blank && IsBlank(c);
  Check((outcome.count == -1) == blank, "count -1 is for an empty or blank text and only for it");

  // Items past the count are the caller's.
  if (outcome.count < 1) Check(outcome.first == kFirstSentinel, "first item stored past count");
  if (outcome.count < 2) Check(outcome.op == kOpSentinel, "operator stored past count");
  if (outcome.count < 3) Check(outcome.second == kSecondSentinel, "second item stored past count");

  // The operator is a byte of the text, and the text stops before any zero byte.
  if (outcome.count >= 2) Check(outcome.op != '\0', "the operator stored is the end of text");

  if (outcome.count >= 1) CheckFirstAgainstReadNumber(text, SingleOf(outcome.first));
  return 0;
}

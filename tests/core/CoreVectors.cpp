// SPDX-License-Identifier: MIT
// tolvarix-core-vectors: a large, fixed, pseudo-random set of inputs run through the core's
// routines. For each routine it prints one line: its name, how many inputs it ran and a digest of
// everything it returned (bits, texts, scan counts, the unit after a conversion, and the class and
// message of every error it raised).
//
//   tolvarix-core-vectors [count]     count inputs per routine (default 200000)
//
// The inputs depend on nothing but the count, so every build of the core (another system, another
// processor, another optimisation level, a sanitizer) must print the same lines; the tests run two
// builds and compare what they print. The inputs come from our own generator and our own digest,
// never from a library whose sequence could differ between standard libraries.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "core/Commands.h"
#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "core/LengthUnit.h"
#include "core/NumberText.h"
#include "rtl/SysUtils.h"
#include "tests/core/StartingUnit.h"

namespace tolvarix {
namespace {

// splitmix64: a small generator whose sequence is fixed by its seed alone.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // A number in [0, n); the small bias of the remainder does not matter here.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // A number in [low, high].
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool OneIn(int n) { return Below(n) == 0; }
  char Pick(std::string_view choices) {
    return choices[static_cast<std::size_t>(Below(static_cast<int>(choices.size())))];
  }

 private:
  std::uint64_t state_;
};

// 64-bit FNV-1a over the bytes of every output, each output preceded by its length so that two
// outputs cannot run together into the same bytes as two others.
class Digest {
 public:
  void Add(std::string_view bytes) {
    AddRaw(static_cast<std::uint64_t>(bytes.size()));
    for (const char c : bytes)
      AddByte(static_cast<unsigned char>(c));
  }
  void Add(std::uint64_t value) {
    AddRaw(8);
    AddRaw(value);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void AddByte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3;
  }
  void AddRaw(std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
      AddByte(static_cast<unsigned char>(value >> (8 * i)));
  }

  std::uint64_t hash_ = 0xCBF29CE484222325;
};

// The class and message of an error raised by the core, for the digest. The environment is
// brought back after it, as every front end does after a fault.
std::string ErrorRecord(const std::exception_ptr& raised) {
  std::string record;
  try {
    std::rethrow_exception(raised);
  } catch (const EInvalidOp& error) {
    record = "EInvalidOp:" + std::string(error.Message());
  } catch (const EZeroDivide& error) {
    record = "EZeroDivide:" + std::string(error.Message());
  } catch (const EOverflow& error) {
    record = "EOverflow:" + std::string(error.Message());
  } catch (const EUnderflow& error) {
    record = "EUnderflow:" + std::string(error.Message());
  } catch (const EMathError& error) {
    record = "EMathError:" + std::string(error.Message());
  } catch (const EAbort& error) {
    record = "EAbort:" + std::string(error.Message());
  } catch (const Exception& error) {
    record = "Exception:" + std::string(error.Message());
  } catch (const std::exception& error) {
    record = "std::exception:" + std::string(error.what());
  }
  InitFloatEnvironment();
  return record;
}

void AppendDigits(Random& random, std::string& text, int count) {
  for (int i = 0; i < count; ++i)
    text.push_back(static_cast<char>('0' + random.Below(10)));
}

// Significant digits with a point somewhere among them or none: "12.34", ".5", "7.", "123".
void AppendDecimal(Random& random, std::string& text, int digits) {
  const int point = random.Between(-1, digits);  // -1: no point
  for (int i = 0; i < digits; ++i) {
    if (i == point) text.push_back('.');
    text.push_back(static_cast<char>((i == 0 ? '1' : '0') + random.Below(i == 0 ? 9 : 10)));
  }
  if (point == digits) text.push_back('.');
}

void AppendExponent(Random& random, std::string& text, int exponent) {
  text.push_back(random.OneIn(4) ? 'E' : 'e');
  if (exponent >= 0 && random.OneIn(3)) text.push_back('+');
  text.append(std::to_string(exponent));
}

// One number text, of one of these kinds: plain; with an exponent anywhere in or past the range
// of the extended format (overflow faults, infinities, zeros); a long run of digits; in the top
// binade of double or single (where narrowing truncates) or just above it; a subnormal; a text of
// infinity or NaN, written right or nearly; or a few bytes of the alphabet numbers are made of.
std::string NumberText(Random& random) {
  std::string text;
  const int kind = random.Below(9);
  if (kind != 6 && kind != 8) {
    if (random.OneIn(8)) text.append(static_cast<std::size_t>(random.Between(1, 3)), ' ');
    const int sign = random.Below(4);
    if (sign == 0) text.push_back('-');
    if (sign == 1) text.push_back('+');
    if (random.OneIn(6)) text.append(static_cast<std::size_t>(random.Between(1, 4)), '0');
  }
  switch (kind) {
    case 0:  // plain, up to 25 significant digits
    case 1:
      AppendDecimal(random, text, random.Between(1, 25));
      break;
    case 2: {  // an exponent across the double range, the extended range, or far past both
      AppendDecimal(random, text, random.Between(1, 21));
      const int range = random.Below(4);
      const int exponent = range == 0   ? random.Between(-330, 330)
                           : range == 1 ? random.Between(-5000, 5000)
                           : range == 2 ? random.Between(4920, 4940) * (random.OneIn(3) ? -1 : 1)
                                        : random.Between(-40, 40);
      AppendExponent(random, text, exponent);
      if (random.OneIn(20)) AppendDigits(random, text, 20);  // an exponent of 20 digits or more
      break;
    }
    case 3:  // a long run of digits, often scaled back into range by an exponent
      AppendDecimal(random, text, random.Between(20, 400));
      if (random.OneIn(2)) AppendExponent(random, text, -random.Between(0, 400));
      break;
    case 4: {
      // The top binade of double ([2^1023, 2^1024)) and of single ([2^127, 2^128)), where
      // narrowing truncates, and the largest extended values, where reading starts to overflow.
      static constexpr const char* kLeads[] = {
          "1.797693134862315", "1.7976931348623",     "9.",   "8.98846567431158",
          "3.40282",           "3.4028234663852886",  "2.",   "1.7014118346046923",
          "1.18973149535723",  "1.18973149535723176", "0.11", "11.897314953572317"};
      static constexpr int kExponents[] = {308, 308, 307,  307,  38,   38,
                                           38,  38,  4932, 4932, 4933, 4931};
      const int which = random.Below(12);
      text.append(kLeads[which]);
      AppendDigits(random, text, random.Between(0, 22));
      AppendExponent(random, text, kExponents[which]);
      break;
    }
    case 5: {  // subnormal doubles and singles, and the values just below them
      AppendDecimal(random, text, random.Between(1, 20));
      AppendExponent(random, text,
                     random.OneIn(2) ? random.Between(-345, -300) : random.Between(-60, -36));
      break;
    }
    case 6: {  // infinity and NaN, as the reader takes them and as it does not
      static constexpr const char* kSpecials[] = {"+INF", "-INF", "+NAN", "-NAN", "INF",
                                                  "NAN",  "inf",  "+inf", "+IN",  "-NA",
                                                  "-",    "+",    ".",    "",     "Infinity"};
      text.append(kSpecials[random.Below(15)]);
      break;
    }
    case 7:  // near the overflow limits of the unit conversions
      AppendDecimal(random, text, random.Between(1, 19));
      AppendExponent(random, text, random.Between(299, 309));
      break;
    default: {  // a few bytes of the alphabet numbers are made of, a zero byte included
      const int length = random.Below(12);
      for (int i = 0; i < length; ++i)
        text.push_back(random.OneIn(40) ? '\0' : random.Pick(" \t0123456789.eE+-INFA"));
      break;
    }
  }
  return text;
}

// A double of any kind: every bit pattern (NaNs with payloads, infinities, subnormals), values
// with few binary decimals where the writer meets ties, integers, and values near powers of ten.
double AnyDouble(Random& random) {
  switch (random.Below(5)) {
    case 0:
    case 1:
      return DoubleOf(random.Next());
    case 2:
      return static_cast<double>(static_cast<std::int64_t>(random.Next() % 200000000) - 100000000) /
             static_cast<double>(std::uint64_t{1} << random.Between(0, 20));
    case 3:  // a pattern near the bottom of every binade
      return DoubleOf((static_cast<std::uint64_t>(random.Below(2048)) << 52) |
                      (random.Next() & 0xFFF) | (random.Next() & 0x8000000000000000));
    default: {
      std::string text = "1";
      AppendExponent(random, text, random.Between(-30, 60));
      const double power = ReadNumber(text);
      const std::uint64_t step = static_cast<std::uint64_t>(random.Between(0, 8));
      return DoubleOf(Bits(power) + step - 4);
    }
  }
}

// An operation text: two numbers mostly within the single range, the operator between them,
// sometimes a byte that is none or a missing second number, sometimes text after it.
std::string OperationText(Random& random) {
  if (random.OneIn(10)) return NumberText(random);
  std::string text;
  for (int operand = 0; operand < 2; ++operand) {
    if (operand == 1) {
      text.push_back(random.OneIn(10) ? random.Pick(" x.e,=") : random.Pick("+-*/"));
      if (random.OneIn(30)) break;
    }
    switch (random.Below(4)) {
      case 0:
        AppendDecimal(random, text, random.Between(1, 12));
        break;
      case 1:
        if (random.OneIn(2)) text.push_back('-');
        AppendDecimal(random, text, random.Between(1, 9));
        AppendExponent(random, text, random.Between(-50, 40));
        break;
      case 2: {
        static constexpr const char* kOperands[] = {"0",    "-0",   "+INF", "-INF",
                                                    "+NAN", "-NAN", "1e39", "3.4e38"};
        text.append(kOperands[random.Below(8)]);
        break;
      }
      default:
        text.append(NumberText(random));
        break;
    }
  }
  if (random.OneIn(10)) text.append(" rest");
  return text;
}

LengthUnit AnyUnit(Random& random) {
  return static_cast<LengthUnit>(random.Below(4));
}

struct Line {
  const char* routine;
  std::uint64_t count;
  std::uint64_t digest;
};

Line RunReadNumber(std::uint64_t count) {
  Random random(1);
  Digest digest;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string text = NumberText(random);
    try {
      digest.Add(Bits(ReadNumber(text)));
    } catch (...) {
      digest.Add(ErrorRecord(std::current_exception()));
    }
  }
  return {"ReadNumber", count, digest.Value()};
}

Line RunScanOperation(std::uint64_t count) {
  Random random(2);
  Digest digest;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string text = OperationText(random);
    Operation items{-777.0f, '?', -777.0f};
    try {
      digest.Add(static_cast<std::uint64_t>(ScanOperation(text, items)));
    } catch (...) {
      digest.Add(ErrorRecord(std::current_exception()));
    }
    // Items the scan did not reach must keep what they held, after a fault too.
    digest.Add(Bits(items.first));
    digest.Add(static_cast<std::uint64_t>(static_cast<unsigned char>(items.op)));
    digest.Add(Bits(items.second));
  }
  return {"ScanOperation", count, digest.Value()};
}

Line RunWriteFixed(std::uint64_t count) {
  Random random(3);
  Digest digest;
  for (std::uint64_t i = 0; i < count; ++i) {
    char out[kMaxFixedLength + 1];
    const std::size_t length = WriteFixed(AnyDouble(random), out);
    digest.Add(std::string_view(out, length));
  }
  return {"WriteFixed", count, digest.Value()};
}

Line RunConvertCommand(std::uint64_t count) {
  Random random(4);
  Digest digest;
  for (std::uint64_t i = 0; i < count; ++i) {
    testing::StartFromUnit(AnyUnit(random));
    const LengthUnit target = AnyUnit(random);
    const std::string text = NumberText(random);
    try {
      digest.Add(ConvertCommand(text, target));
    } catch (...) {
      digest.Add(ErrorRecord(std::current_exception()));
    }
    digest.Add(static_cast<std::uint64_t>(CurrentUnit));
  }
  return {"ConvertCommand", count, digest.Value()};
}

Line RunEvaluateCommand(std::uint64_t count) {
  Random random(5);
  Digest digest;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string text = OperationText(random);
    try {
      digest.Add(EvaluateCommand(text));
    } catch (...) {
      digest.Add(ErrorRecord(std::current_exception()));
    }
  }
  return {"EvaluateCommand", count, digest.Value()};
}

void Print(const Line& line) {
  char count[24];
  *std::to_chars(count, count + sizeof count - 1, line.count).ptr = '\0';
  char digest[17];
  for (int i = 0; i < 16; ++i)
    digest[i] = "0123456789abcdef"[(line.digest >> (60 - 4 * i)) & 0xF];
  digest[16] = '\0';
  std::printf("%-16s %10s %s\n", line.routine, count, digest);
}

}  // namespace
}  // namespace tolvarix

int main(int argc, char** argv) {
  std::uint64_t count = 200000;
  if (argc > 2 ||
      (argc == 2 &&
       std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), count).ec != std::errc{})) {
    std::fprintf(stderr, "usage: tolvarix-core-vectors [count]\n");
    return 2;
  }
  tolvarix::InitFloatEnvironment();
  tolvarix::Print(tolvarix::RunReadNumber(count));
  tolvarix::Print(tolvarix::RunScanOperation(count));
  tolvarix::Print(tolvarix::RunWriteFixed(count));
  tolvarix::Print(tolvarix::RunConvertCommand(count));
  tolvarix::Print(tolvarix::RunEvaluateCommand(count));
  return 0;
}

// SPDX-License-Identifier: MIT
// Benchmarks of the core's number text routines and commands, each beside the standard library
// routine it follows and the fastest libraries at hand, all in one run.
//
// A benchmark is named <routine>/<inputs>. One iteration runs the routine once over every item of
// its input set, and items_processed counts the items, so the per-item time can be read off and
// two routines on the same set compared directly (bench/ratios.sh prints those ratios).
//
// Every result is folded into a checksum that main prints at the end, and the input set is
// hidden from the optimizer on every iteration. Without both, GCC may remove a loop body whose
// result is unused or compute it once for the whole loop; the Google Benchmark DoNotOptimize of
// this platform is not relied on, as GCC 12 can compile the loop around it to nothing.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/Commands.h"
#include "core/FloatBits.h"
#include "core/FloatEnvironment.h"
#include "core/LengthUnit.h"
#include "core/NumberText.h"
#include "rtl/SysUtils.h"
#include "tests/core/StartingUnit.h"

namespace {

using tolvarix::Bits;
using tolvarix::LengthUnit;

// ---------------------------------------------------------------------------------------------
// The input sets. They are built at run time, in heap memory the compiler knows nothing about.

// Numbers as a user types them.
const std::vector<std::string>& TypedTexts() {
  static const std::vector<std::string> texts = {"12.5", "25.4", "-2", "0.001", "3.14159", "1000"};
  return texts;
}

// Numbers as the commands write them: six decimals.
const std::vector<std::string>& ResultTexts() {
  static const std::vector<std::string> texts = {"25.400000", "0.039370", "39370.078740"};
  return texts;
}

// Values of the size a length conversion gives.
const std::vector<double>& TypicalValues() {
  static const std::vector<double> values = {25.4, 0.0393700787, 39.37007874, 1e-7, 123456.789};
  return values;
}

// Values beyond the 13 digits that the fixed notation writes exactly.
const std::vector<double>& LargeValues() {
  static const std::vector<double> values = {1e15, 1e30, 1e35};
  return values;
}

// Operations as a user types them.
const std::vector<std::string>& OperationTexts() {
  static const std::vector<std::string> texts = {"12.5*4", "1.1+2.2", "100000.1*3"};
  return texts;
}

// ---------------------------------------------------------------------------------------------
// The checksum and the loop every benchmark runs.

// The checksum of every result of every benchmark; main prints it.
std::uint64_t g_checksum = 0;

// Folds `value` into `sum`. The multiplication makes every bit of every result count.
inline std::uint64_t Mix(std::uint64_t sum, std::uint64_t value) {
  return (sum ^ value) * 0x100000001B3u;
}

// An empty asm that claims to change `pointer` and to read and write any memory: the compiler
// must load the input set anew after it and cannot carry a result from one iteration into the
// next.
template <typename T>
inline void Forget(T*& pointer) {
  asm volatile("" : "+r"(pointer) : : "memory");
}

// Runs `routine(item, index)` over the whole set on each iteration and folds every result it
// returns (a std::uint64_t) into the checksum.
template <typename Item, typename Routine>
void RunOverSet(benchmark::State& state, const std::vector<Item>& set, Routine routine) {
  const Item* items = set.data();
  const std::size_t count = set.size();
  std::uint64_t sum = 0;
  for (auto _ : state) {
    Forget(items);
    for (std::size_t i = 0; i < count; ++i)
      sum = Mix(sum, routine(items[i], i));
  }
  g_checksum = Mix(g_checksum, sum);
  // The set size goes into the report too, so that bench/ratios.sh can divide a time by it.
  state.counters["set_size"] = static_cast<double>(count);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(count));
}

// What is folded in for a written text: its length, first byte and last byte. The length alone
// would let a writer that puts nothing in the buffer go unnoticed.
inline std::uint64_t TextDigest(const char* text, std::size_t length) {
  if (length == 0) return 0;
  return length | static_cast<std::uint64_t>(static_cast<unsigned char>(text[0])) << 16 |
         static_cast<std::uint64_t>(static_cast<unsigned char>(text[length - 1])) << 24;
}

inline std::uint64_t TextDigest(const std::string& text) {
  return TextDigest(text.data(), text.size());
}

// What is folded in for a number that was read: its bits and how many bytes were read.
inline std::uint64_t ReadDigest(double value, std::ptrdiff_t consumed) {
  return Bits(value) ^ static_cast<std::uint64_t>(consumed) << 58;
}

inline std::uint64_t ScanDigest(int count, float first, char op, float second) {
  return static_cast<std::uint64_t>(Bits(first)) << 32 ^ Bits(second) ^
         static_cast<std::uint64_t>(static_cast<unsigned char>(op)) << 8 ^
         static_cast<std::uint64_t>(static_cast<unsigned>(count));
}

// Room for any double in "%f": 309 digits, sign, point and six decimals.
constexpr std::size_t kWriteBufferSize = 400;

// ---------------------------------------------------------------------------------------------
// Readers: the text of a number to a double. The strings of a set are zero-terminated, which
// strtod needs.

void BenchReadNumber(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    return ReadDigest(tolvarix::ReadNumber(text), 0);
  });
}

void BenchStrtod(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return ReadDigest(value, end - text.c_str());
  });
}

void BenchFromChars(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return ReadDigest(value, result.ptr - text.data());
  });
}

void BenchFastFloat(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    double value = 0.0;
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return ReadDigest(value, result.ptr - text.data());
  });
}

// ---------------------------------------------------------------------------------------------
// Writers: a double to fixed notation with six decimals.

void BenchWriteFixed(benchmark::State& state, const std::vector<double>& set) {
  char buffer[tolvarix::kMaxFixedLength + 1];
  RunOverSet(state, set, [&buffer](double value, std::size_t) {
    return TextDigest(buffer, tolvarix::WriteFixed(value, buffer));
  });
}

void BenchSnprintf(benchmark::State& state, const std::vector<double>& set) {
  char buffer[kWriteBufferSize];
  RunOverSet(state, set, [&buffer](double value, std::size_t) {
    const int length = std::snprintf(buffer, sizeof buffer, "%f", value);
    return TextDigest(buffer, static_cast<std::size_t>(length));
  });
}

void BenchToChars(benchmark::State& state, const std::vector<double>& set) {
  char buffer[kWriteBufferSize];
  RunOverSet(state, set, [&buffer](double value, std::size_t) {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return TextDigest(buffer, static_cast<std::size_t>(result.ptr - buffer));
  });
}

void BenchFmt(benchmark::State& state, const std::vector<double>& set) {
  char buffer[kWriteBufferSize];
  RunOverSet(state, set, [&buffer](double value, std::size_t) {
    const char* end = fmt::format_to(buffer, "{:.6f}", value);
    return TextDigest(buffer, static_cast<std::size_t>(end - buffer));
  });
}

// ---------------------------------------------------------------------------------------------
// Scanners: "number operator number" to its three items.

void BenchScanOperation(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    tolvarix::Operation items{0.0f, '\0', 0.0f};
    const int count = tolvarix::ScanOperation(text, items);
    return ScanDigest(count, items.first, items.op, items.second);
  });
}

void BenchSscanf(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    float first = 0.0f;
    char op = '\0';
    float second = 0.0f;
    const int count = std::sscanf(text.c_str(), "%f%c%f", &first, &op, &second);
    return ScanDigest(count, first, op, second);
  });
}

// ---------------------------------------------------------------------------------------------
// The two commands, whole: reading, arithmetic, writing and the returned string.

// The targets alternate between millimetres and inches, so every call converts (a conversion to
// the unit already current would return early) and CurrentUnit goes back and forth. A set of
// even size ends on inches, where the next iteration starts from.
void BenchConvertCommand(benchmark::State& state, const std::vector<std::string>& set) {
  tolvarix::testing::StartFromUnit(LengthUnit::INCH);
  RunOverSet(state, set, [](const std::string& text, std::size_t index) {
    const LengthUnit target = index % 2 == 0 ? LengthUnit::MM : LengthUnit::INCH;
    return TextDigest(tolvarix::ConvertCommand(text, target));
  });
  tolvarix::testing::StartFromUnit(LengthUnit::INCH);
}

void BenchEvaluateCommand(benchmark::State& state, const std::vector<std::string>& set) {
  RunOverSet(state, set, [](const std::string& text, std::size_t) {
    return TextDigest(tolvarix::EvaluateCommand(text));
  });
}

// ---------------------------------------------------------------------------------------------
// Agreement checks, run before any timing. None of the inputs lies near a rounding tie, where the
// core's rounding through extended may differ from a single correct rounding, so on them the core
// must give exactly what the standard routine it follows gives; otherwise its figures would time
// a wrong answer.

int g_disagreements = 0;

void Disagree(const char* routine, std::string_view input, std::string_view core,
              std::string_view reference) {
  ++g_disagreements;
  std::fprintf(stderr, "%s disagrees on \"%.*s\": core \"%.*s\", reference \"%.*s\"\n", routine,
               static_cast<int>(input.size()), input.data(), static_cast<int>(core.size()),
               core.data(), static_cast<int>(reference.size()), reference.data());
}

std::string HexBits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string FormatFixed(double value) {
  char text[kWriteBufferSize];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

void CheckReadNumber(const std::vector<std::string>& set) {
  for (const std::string& text : set) {
    const double core = tolvarix::ReadNumber(text);
    const double reference = std::strtod(text.c_str(), nullptr);
    if (Bits(core) != Bits(reference)) {
      Disagree("ReadNumber", text, HexBits(core), HexBits(reference));
    }
  }
}

// Only for values below 10^13, and only for the typical set: its values are far from a rounding
// tie at the sixth decimal, so the product formed in extended rounds as printf's exact one does.
void CheckWriteFixed(const std::vector<double>& set) {
  for (const double value : set) {
    char core[tolvarix::kMaxFixedLength + 1];
    const std::size_t length = tolvarix::WriteFixed(value, core);
    const std::string reference = FormatFixed(value);
    if (std::string_view(core, length) != reference || core[length] != '\0') {
      Disagree("WriteFixed", HexBits(value), std::string_view(core, length), reference);
    }
  }
}

// The scan must match sscanf item for item, and the command must print the single-precision
// result of the scanned operation.
void CheckOperations(const std::vector<std::string>& set) {
  for (const std::string& text : set) {
    tolvarix::Operation core{0.0f, '\0', 0.0f};
    const int coreCount = tolvarix::ScanOperation(text, core);
    float first = 0.0f;
    char op = '\0';
    float second = 0.0f;
    const int count = std::sscanf(text.c_str(), "%f%c%f", &first, &op, &second);
    if (coreCount != count || core.op != op || Bits(core.first) != Bits(first) ||
        Bits(core.second) != Bits(second)) {
      Disagree("ScanOperation", text,
               fmt::format("{} {:a} '{}' {:a}", coreCount, core.first, core.op, core.second),
               fmt::format("{} {:a} '{}' {:a}", count, first, op, second));
      continue;
    }
    float result = 0.0f;
    switch (op) {
      case '+':
        result = first + second;
        break;
      case '-':
        result = first - second;
        break;
      case '*':
        result = first * second;
        break;
      case '/':
        result = first / second;
        break;
      default:
        continue;
    }
    const std::string evaluated = tolvarix::EvaluateCommand(text);
    const std::string reference = FormatFixed(result);
    if (evaluated != reference) Disagree("EvaluateCommand", text, evaluated, reference);
  }
}

// A conversion there and back must give the typed number again, to six decimals.
void CheckConvertCommand(const std::vector<std::string>& set) {
  for (const std::string& text : set) {
    tolvarix::testing::StartFromUnit(LengthUnit::INCH);
    const std::string there = tolvarix::ConvertCommand(text, LengthUnit::MM);
    const std::string back = tolvarix::ConvertCommand(there, LengthUnit::INCH);
    const std::string reference = FormatFixed(std::strtod(text.c_str(), nullptr));
    if (back != reference) Disagree("ConvertCommand", text, back, reference);
  }
  tolvarix::testing::StartFromUnit(LengthUnit::INCH);
}

// The fastest of the repetitions, reported beside the mean, median and spread. On a busy machine
// the slow repetitions are those another process got in the way of; the fastest is the figure
// least disturbed by that.
double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

template <typename Set>
void Register(const char* name, void (*bench)(benchmark::State&, const Set&), const Set& set) {
  benchmark::RegisterBenchmark(name, bench, set)->ComputeStatistics("min", Fastest);
}

void RegisterAll() {
  Register("ReadNumber/typed", BenchReadNumber, TypedTexts());
  Register("ReadNumber/results", BenchReadNumber, ResultTexts());
  Register("strtod/typed", BenchStrtod, TypedTexts());
  Register("strtod/results", BenchStrtod, ResultTexts());
  Register("from_chars/typed", BenchFromChars, TypedTexts());
  Register("from_chars/results", BenchFromChars, ResultTexts());
  Register("fast_float/typed", BenchFastFloat, TypedTexts());
  Register("fast_float/results", BenchFastFloat, ResultTexts());

  Register("WriteFixed/typical", BenchWriteFixed, TypicalValues());
  Register("WriteFixed/large", BenchWriteFixed, LargeValues());
  Register("snprintf/typical", BenchSnprintf, TypicalValues());
  Register("snprintf/large", BenchSnprintf, LargeValues());
  Register("to_chars/typical", BenchToChars, TypicalValues());
  Register("to_chars/large", BenchToChars, LargeValues());
  Register("fmt/typical", BenchFmt, TypicalValues());
  Register("fmt/large", BenchFmt, LargeValues());

  Register("ScanOperation/ops", BenchScanOperation, OperationTexts());
  Register("sscanf/ops", BenchSscanf, OperationTexts());

  Register("ConvertCommand/typed", BenchConvertCommand, TypedTexts());
  Register("EvaluateCommand/ops", BenchEvaluateCommand, OperationTexts());
}

}  // namespace

int main(int argc, char** argv) {
  tolvarix::InitFloatEnvironment();

  try {
    CheckReadNumber(TypedTexts());
    CheckReadNumber(ResultTexts());
    CheckWriteFixed(TypicalValues());
    CheckOperations(OperationTexts());
    CheckConvertCommand(TypedTexts());
  } catch (const tolvarix::Exception& error) {
    std::fprintf(stderr, "a check raised: %s\n", error.what());
    return 1;
  }
  if (g_disagreements != 0) {
    std::fprintf(stderr, "%d disagreement(s): not timing wrong results\n", g_disagreements);
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "a benchmark raised: %s\n", error.what());
    return 1;
  }
  benchmark::Shutdown();

  // Printed so that no result can be dropped as unused; the value itself means nothing.
  std::fprintf(stderr, "checksum %016" PRIx64 "\n", g_checksum);
  return 0;
}

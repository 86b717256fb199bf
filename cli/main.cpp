// SPDX-License-Identifier: MIT
// tolvarix-cli: the Tolvarix window replayed in a terminal.
//
// Each action is what a person does in the window: a click on one of the four unit buttons, Enter
// in the text field, or typing a new text into the field. The actions run on the same core and the
// same state as the window: the text of the field, held here, and tolvarix::CurrentUnit, held by
// the core. Actions come from the command line or, with no arguments, one a line from standard
// input.
//
// Input and output go through stdio alone: no iostreams, whose start-up a static build would
// otherwise carry into every run.
//
// On Windows (tolvarix-cli.exe, a console program) it follows Windows' conventions: the standard
// streams are in text mode, so CR LF ends a line both ways, and the arguments are read from the
// wide command line and handed on in UTF-8, so µm arrives the same in every code page. Under node
// (tolvarix-cli.js, a WebAssembly build) it is the Linux program: the standard streams are the
// process's own, and the arguments are the bytes the process was given.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Commands.h"
#include "core/FloatEnvironment.h"
#include "core/LengthUnit.h"
#include "rtl/SysUtils.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#ifndef TOLVARIX_VERSION
#error "TOLVARIX_VERSION must be defined by the build"
#endif

// The help's paragraph on standard input, which tells how a line ends.
#ifdef _WIN32
#define TOLVARIX_INPUT_HELP                                                               \
  "With no arguments, each line of standard input is one action; its line end, CR LF\n"   \
  "or a line feed alone, is removed and nothing else (a lone carriage return stays in\n"  \
  "the line). Each click and each = prints the text of the field after it, or\n"          \
  "\"error: \" and the message when it failed, and the run goes on. A TEXT line prints\n" \
  "nothing. Ctrl+Z ends the input, as in every Windows console program. The exit\n"       \
  "status is 0 at the end of the input."
#else
#define TOLVARIX_INPUT_HELP                                                           \
  "With no arguments, each line of standard input is one action; the line feed at\n"  \
  "its end is removed and nothing else (a carriage return stays in the line). Each\n" \
  "click and each = prints the text of the field after it, or \"error: \" and the\n"  \
  "message when it failed, and the run goes on. A TEXT line prints nothing. The\n"    \
  "exit status is 0 at the end of the input."
#endif

namespace {

using tolvarix::LengthUnit;

constexpr const char kHelpText[] =
    R"(Usage: tolvarix-cli [ACTION]...
       tolvarix-cli --help | --version

Replays what a person does in the Tolvarix window: one text field and the four
unit buttons µm, mm, inch and mil. The field starts with the text 0, in inches.

Actions:
  um, µm   click the µm button
  mm       click the mm button
  inch     click the inch button
  mil      click the mil button (a thousandth of an inch)
  =        press Enter
  TEXT     any other word replaces the whole text of the field

A click reads the number at the start of the field (no number reads as 0),
converts it from the unit of the field to the button's unit, and writes it with
six decimals; whatever followed the number is dropped. Enter works out "number
operator number" with one of + - * / in single precision; a lone number is its
own result. An action that fails leaves the field and its unit as they were.
Button names are matched exactly: "MM" or "mm " is a text.

With actions as arguments, Enter follows a TEXT that comes last, and the final
text of the field is printed. The first error ends the run: its message goes to
standard error and the exit status is 1. Enter on a blank field is no error; the
field just keeps its text.

)" TOLVARIX_INPUT_HELP R"(

--help and --version are options only as the first argument. A failure to write
the output ends the run with exit status 1.

Examples:
  tolvarix-cli 1 mm                  prints 25.400000
  tolvarix-cli '12.5*4'              prints 50.000000
  tolvarix-cli 1 mm 1 inch           prints 0.039370
  tolvarix-cli mm 25.4 inch          prints 1.000000
  tolvarix-cli '12.5*4' mm           prints 317.500000
  tolvarix-cli '12.5*4' = mm         prints 1270.000000
  tolvarix-cli 1/0                   fails: Floating point division by zero.

  The first click of "mm 25.4 inch" converts the starting 0; in "12.5*4 mm"
  the click reads 12.5, as no Enter came before it.

  printf '1/0\n=\nmm\n' | tolvarix-cli
    error: Floating point division by zero.
    25.400000
)";

constexpr const char kVersionText[] = "tolvarix-cli " TOLVARIX_VERSION "\n";

// What one action word does in the window.
enum class ActionKind { kText, kClick, kEnter };

struct Action {
  ActionKind kind;
  LengthUnit unit;  // the button of a click
};

// The button or key a word names; any other word is a text for the field. The µ sign is taken in
// UTF-8 and in Latin-1, as a terminal may send either.
Action Classify(std::string_view word) {
  if (word == "um" || word == "\xC2\xB5m" || word == "\xB5m") {
    return {ActionKind::kClick, LengthUnit::MICRON};
  }
  if (word == "mm") return {ActionKind::kClick, LengthUnit::MM};
  if (word == "inch") return {ActionKind::kClick, LengthUnit::INCH};
  if (word == "mil") return {ActionKind::kClick, LengthUnit::MIL};
  if (word == "=") return {ActionKind::kEnter, LengthUnit::INCH};
  return {ActionKind::kText, LengthUnit::INCH};
}

// How a click or Enter ended.
enum class Outcome { kDone, kAborted, kFailed };

// Runs a click or Enter on `field`, as the window's handlers do: the command's result replaces the
// text; on an error the text stays and `shown` gets the message as an error box would show it.
// Every caught error restores the floating-point environment, so no flag or mode of the failed
// command reaches the next one.
Outcome Perform(const Action& action, std::string& field, std::string& shown) {
  try {
    field = action.kind == ActionKind::kClick ? tolvarix::ConvertCommand(field, action.unit)
                                              : tolvarix::EvaluateCommand(field);
    return Outcome::kDone;
  } catch (const std::exception&) {
    // An error outside the Exception family is not raised by the core by design (an allocation
    // failure, say); it is shown all the same, as the window's last-resort handler would.
    const tolvarix::CaughtError caught = tolvarix::RecoverCaughtError();
    if (caught.silent) return Outcome::kAborted;
    shown = caught.text;
    return Outcome::kFailed;
  }
}

// Puts `text` into the buffer of `stream` byte for byte: a field may hold any bytes, zero bytes
// included. An empty view may carry a null pointer, which fwrite must not be given.
void Put(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

// Writes `text` to `stream` and flushes it, so that a person at a terminal or a program at the
// other end of a pipe sees each result at once. False when the write failed.
bool Write(std::FILE* stream, std::string_view text) {
  Put(stream, text);
  return std::fflush(stream) == 0 && !std::ferror(stream);
}

// Writes `prefix`, `text` and a line feed as one line.
bool WriteLine(std::FILE* stream, std::string_view prefix, std::string_view text) {
  Put(stream, prefix);
  Put(stream, text);
  return Write(stream, "\n");
}

// Reports a failure of the program itself, not of an action, on standard error.
int ReportSystemError(const char* what, int error) {
#ifdef __EMSCRIPTEN__
  // node ignores SIGPIPE, which ends the native program without a word when the reader of its
  // output has gone (`tolvarix-cli | head -1`): the run ends the same, with the status a shell
  // reports for that signal.
  if (error == EPIPE) return 128 + SIGPIPE;
#endif
  std::fprintf(stderr, "tolvarix-cli: %s: %s\n", what, std::strerror(error));
  return 1;
}

// Actions from the command line. A text that comes last is followed by Enter, the way a person
// types a calculation and presses Enter. The run stops at the first error.
int RunArguments(int count, const char* const* words) {
  std::string field = "0";
  std::string shown;
  for (int i = 0; i < count; ++i) {
    Action action = Classify(words[i]);
    if (action.kind == ActionKind::kText) {
      field = words[i];
      if (i + 1 < count) continue;
      action = {ActionKind::kEnter, LengthUnit::INCH};
    }
    if (Perform(action, field, shown) == Outcome::kFailed) {
      WriteLine(stderr, {}, shown);
      return 1;
    }
  }
  if (!WriteLine(stdout, {}, field)) return ReportSystemError("cannot write the result", errno);
  return 0;
}

// Reads the next line of `stream` into `line`, any bytes (zero bytes too) and any length, the
// line feed at its end removed. False at the end of the input with nothing read, or on an error.
bool ReadLine(std::FILE* stream, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(stream)) != EOF) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty() && !std::ferror(stream);
}

// Actions from standard input, one a line, any bytes and any length. Every click and every Enter
// answers with one line; errors are answered and the run goes on, as the window goes on after its
// error box is closed.
int RunInput() {
  std::string field = "0";
  std::string shown;
  std::string line;

  while (ReadLine(stdin, line)) {
    const Action action = Classify(line);
    if (action.kind == ActionKind::kText) {
      field.assign(line);
      continue;
    }
    const bool written = Perform(action, field, shown) == Outcome::kFailed
                             ? WriteLine(stdout, "error: ", shown)
                             : WriteLine(stdout, {}, field);
    if (!written) return ReportSystemError("cannot write the result", errno);
  }
  if (std::ferror(stdin)) return ReportSystemError("cannot read the input", errno);
  return 0;
}

#ifdef _WIN32
// The arguments from the wide command line, each in UTF-8: the ANSI arguments of main would have
// lost every character outside the code page. The program's own name is left out.
std::vector<std::string> WideArguments() {
  std::vector<std::string> words;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return words;
  for (int i = 1; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(size > 0 ? static_cast<std::size_t>(size) : 1U, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, word.data(), size, nullptr, nullptr);
    word.pop_back();  // the terminating zero
    words.push_back(std::move(word));
  }
  LocalFree(wide);
  return words;
}
#endif

#ifdef __EMSCRIPTEN__
// The `count` arguments as the bytes the process was given. node hands a program its arguments
// decoded from UTF-8, so a byte that is not UTF-8 (the Latin-1 µ, say) would arrive as U+FFFD;
// where the system shows the command line, /proc/self/cmdline (read through node's file system),
// its last `count` words are taken instead. Elsewhere node's arguments stand.
std::vector<std::string> ProcessArguments(int count, const char* const* decoded) {
  std::vector<std::string> words(decoded, decoded + count);
  std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
  if (file == nullptr) return words;
  std::vector<std::string> raw;
  std::string word;
  int c;
  while ((c = std::getc(file)) != EOF) {
    if (c != '\0') {
      word.push_back(static_cast<char>(c));
      continue;
    }
    raw.push_back(std::move(word));
    word.clear();
  }
  const bool complete = !std::ferror(file) && word.empty();
  std::fclose(file);
  if (complete && raw.size() >= words.size()) {
    words.assign(raw.end() - static_cast<std::ptrdiff_t>(words.size()), raw.end());
  }
  return words;
}
#endif

}  // namespace

int main(int argc, [[maybe_unused]] char** argv) {
  tolvarix::InitFloatEnvironment();

#ifdef _WIN32
  // Text mode whatever the C runtime's default: CR LF read as a line feed, a line feed written as
  // CR LF.
  _setmode(_fileno(stdin), _O_TEXT);
  _setmode(_fileno(stdout), _O_TEXT);
  _setmode(_fileno(stderr), _O_TEXT);
#endif
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
#ifdef _WIN32
  const std::vector<std::string> words = WideArguments();
#else
  const std::vector<std::string> words = ProcessArguments(argc - 1, argv + 1);
#endif
  std::vector<const char*> pointers;
  for (const std::string& word : words)
    pointers.push_back(word.c_str());
  pointers.push_back(nullptr);
  argc = static_cast<int>(words.size()) + 1;
  const char* const* arguments = pointers.data();
#else
  const char* const* arguments = argv + 1;
#endif

  if (argc > 1) {
    const std::string_view first = arguments[0];
    if (first == "--help") {
      if (!Write(stdout, kHelpText)) {
        return ReportSystemError("cannot write the help", errno);
      }
      return 0;
    }
    if (first == "--version") {
      if (!Write(stdout, kVersionText)) {
        return ReportSystemError("cannot write the version", errno);
      }
      return 0;
    }
    return RunArguments(argc - 1, arguments);
  }
  return RunInput();
}

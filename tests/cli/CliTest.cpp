// SPDX-License-Identifier: MIT
// Tests of tolvarix-cli through its real executable: it is spawned with arguments or with lines on
// standard input, as a person runs it, and judged by its standard output, standard error and exit
// status.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Commands.h"

namespace {

using namespace std::string_literals;

// What one run of the program left behind.
struct CliRun {
  int status;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A running tolvarix-cli and the test's ends of its standard input, output and error.
struct Child {
  pid_t pid;
  int in;
  int out;
  int err;
};

// The command that runs tolvarix-cli: this build's, or the one TOLVARIX_CLI_COMMAND names, one
// word a line, so that another build's program is put through the same tests with whatever runs
// it ("qemu-aarch64\n.../tolvarix-cli", "node\n.../tolvarix-cli.js"). A first word without a
// slash is looked up in PATH.
std::vector<std::string> CliCommand() {
  const char* command = std::getenv("TOLVARIX_CLI_COMMAND");
  if (command == nullptr || *command == '\0') return {TOLVARIX_CLI_PATH};
  std::vector<std::string> words;
  for (std::string_view rest = command; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (end > 0) words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (words.empty()) words.emplace_back(TOLVARIX_CLI_PATH);
  return words;
}

// Starts tolvarix-cli with `args` on three pipes; with `stdoutPath`, its standard output goes to
// that file instead and `out` reads as empty at once; with `stdinPath`, its standard input is read
// from that file (or directory) and `in` leads nowhere.
Child Spawn(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
            const char* stdinPath = nullptr) {
  // A program that exits before reading all its input must fail the test, not kill it.
  ::signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  Check(::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0 && ::pipe2(err, O_CLOEXEC) == 0,
        "pipe2");

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (stdinPath != nullptr) {
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdinPath, O_RDONLY, 0);
  } else {
    ::posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  }
  if (stdoutPath != nullptr) {
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY, 0);
  } else {
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  }
  ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  std::vector<std::string> words = CliCommand();
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  errno = spawned;
  Check(spawned == 0, ("posix_spawnp " + words.front()).c_str());
  return {pid, in[1], out[0], err[0]};
}

// Waits for the child to end: its exit status, or 128 + the signal that ended it.
int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    Check(errno == EINTR, "waitpid");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs tolvarix-cli with `args`, writes `input` to its standard input and closes it, and collects
// both outputs until it exits. Writing and reading go on together, so a long input cannot
// deadlock against the program's output.
CliRun RunCli(const std::vector<std::string>& args, std::string_view input = {},
              const char* stdoutPath = nullptr, const char* stdinPath = nullptr) {
  const Child child = Spawn(args, stdoutPath, stdinPath);
  CliRun run{};
  std::size_t written = 0;
  Check(::fcntl(child.in, F_SETFL, O_NONBLOCK) == 0, "fcntl");
  pollfd fds[3] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}, {child.in, POLLOUT, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  if (input.empty()) {
    ::close(child.in);
    fds[2].fd = -1;
  }
  while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
    if (::poll(fds, 3, -1) < 0) {
      Check(errno == EINTR, "poll");
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[65536];
      const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const std::size_t size = std::min<std::size_t>(input.size() - written, 65536);
      const ssize_t n = ::write(fds[2].fd, input.data() + written, size);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (written == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        ::close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  run.status = Wait(child.pid);
  return run;
}

const std::string kNotAnOperation = tolvarix::kNotAnOperationMessage + "."s;

// ---------------------------------------------------------------------------------------------
// Actions as arguments: Enter after a trailing text, the field printed at the end, the first
// error on standard error with exit status 1.

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
  *os << c.name;
}

class ArgumentMode : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentMode, PrintsTheFieldOrTheFirstError) {
  const ArgumentCase& c = GetParam();
  const CliRun run = RunCli(c.args);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
}

const ArgumentCase kArgumentCases[] = {
    // The field starts as "0" in inches; each click converts from the unit the last one left.
    {"ClickConvertsFromInches", {"1", "mm"}, "25.400000\n", "", 0},
    {"FirstClickConvertsTheStartingZero", {"mm", "25.4", "inch"}, "1.000000\n", "", 0},
    {"ClicksCarryTheUnit", {"1", "mm", "1", "inch"}, "0.039370\n", "", 0},
    // A trailing text gets Enter; a text in the middle is only typed, so a click reads its first
    // number unless = came before it.
    {"TrailingTextGetsEnter", {"12.5*4"}, "50.000000\n", "", 0},
    {"TrailingLoneNumberGetsEnter", {"1", "mm", "2"}, "2.000000\n", "", 0},
    {"TypedTextIsNotEvaluated", {"12.5*4", "mm"}, "317.500000\n", "", 0},
    {"EqualsEvaluatesBeforeTheClick", {"12.5*4", "=", "mm"}, "1270.000000\n", "", 0},
    // Enter on a blank field raises the silent error: no message, no failure, the run goes on
    // and the field keeps its text.
    {"BlankTrailingTextStaysAsItIs", {" \t"}, " \t\n", "", 0},
    {"EmptyTrailingTextStaysAsItIs", {""}, "\n", "", 0},
    {"BlankEnterDoesNotStopTheRun", {" ", "=", "1", "mm"}, "25.400000\n", "", 0},
    // The first error ends the run: its message with a full stop on standard error, nothing on
    // standard output, exit status 1, and no later action runs.
    {"DivisionByZeroFails", {"1/0"}, "", "Floating point division by zero.\n", 1},
    {"NotAnOperationFails", {"abc"}, "", kNotAnOperation + "\n", 1},
    {"OverflowingClickEndsTheRun",
     {"7.08e303", "um", "1", "mm"},
     "",
     "Floating point overflow.\n",
     1},
    {"FailedEnterEndsTheRun", {"1/0", "=", "2"}, "", "Floating point division by zero.\n", 1},
    // Options count only as the first argument; later they are texts like any other.
    {"LateOptionIsAText", {"1", "--version"}, "", kNotAnOperation + "\n", 1},
    // A point alone, with or without a sign, is no number: the text is no operation.
    {"PointAloneIsNotAnOperation", {"."}, "", kNotAnOperation + "\n", 1},
    {"SignedPointIsNotAnOperation", {"-."}, "", kNotAnOperation + "\n", 1},
    {"PointAfterTheOperatorIsNoOperand", {"2*."}, "", kNotAnOperation + "\n", 1},
    // A zero with decimals is zero, with its sign.
    {"ZeroWithDecimalsIsZero", {"0.0"}, "0.000000\n", "", 0},
    {"NegativeZeroWithDecimals", {"-00.000"}, "-0.000000\n", "", 0},
    {"ZeroWithDecimalsTimesANumber", {"0.0*7"}, "0.000000\n", "", 0},
    // The down button converts nothing: every digit of the double comes back.
    {"DownButtonKeepsEveryDigit",
     {"mm", "123456789012345678", "mm"},
     "123456789012345680.000000\n",
     "",
     0},
    {"DownButtonKeepsEveryDigitInMicrometres",
     {"um", "98765432109876543", "um"},
     "98765432109876544.000000\n",
     "",
     0},
    {"DownButtonKeepsEveryDigitInMils",
     {"mil", "12345678901234567", "mil"},
     "12345678901234568.000000\n",
     "",
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ArgumentMode, testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Actions from standard input: one line each, every click and = answered with one line, errors
// answered and the run going on, exit status 0 at the end of the input.

struct InputCase {
  const char* name;
  std::string input;
  std::string out;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

class InputMode : public testing::TestWithParam<InputCase> {};

TEST_P(InputMode, AnswersEachClickAndEnter) {
  const InputCase& c = GetParam();
  const CliRun run = RunCli({}, c.input);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

const std::string kLongLine = "2" + std::string(99'999, 'x');  // 100,000 bytes
const std::string kLongNumber = "25.4" + std::string(99'996, '0');
const std::string kLongBlank(100'000, ' ');

const InputCase kInputCases[] = {
    {"NoInputPrintsNothing", "", ""},
    {"TextLinesPrintNothing", "1\n12.5*4\n=x\n", ""},
    {"StartsWithZero", "=\n", "0.000000\n"},
    {"EachClickAndEnterPrintsTheField", "1\nmm\n12.5*4\n=\nmil\n",
     "25.400000\n50.000000\n1968.503937\n"},
    {"EveryButtonByEveryName", "1\nmil\num\nmm\ninch\n\xC2\xB5m\nmil\n\xB5m\n",
     "1000.000000\n25400.000000\n25.400000\n1.000000\n25400.000000\n1000.000000\n"
     "25400.000000\n"},
    // Button names match exactly; each of these lines is a text and answers nothing.
    {"NearButtonNamesAreTexts", "1\nMM\n mm\nmm \nInch\n\xC2\xB5\n--help\n=\n",
     "error: " + kNotAnOperation + "\n"},
    // After an error the field keeps its text ("1/0" reads as 1) and the unit stays inches.
    {"ErrorIsAnsweredAndTheRunGoesOn", "1/0\n=\nmm\n",
     "error: Floating point division by zero.\n25.400000\n"},
    {"FailedConversionKeepsTheUnit", "7.08e303\num\n1\nmm\n",
     "error: Floating point overflow.\n25.400000\n"},
    // The silent error answers with the field as it was, byte for byte.
    {"BlankEnterAnswersTheFieldUnchanged", " \n=\n\n=\n", " \n\n"},
    {"BytesAfterAZeroByteStayInTheField", " \0\xFFx\n=\n"s, " \0\xFFx\n"s},
    // Only the line feed is removed: "mm\r" is a text that holds no number.
    {"CarriageReturnStaysInTheLine", "2\nmm\r\nmm\n", "0.000000\n"},
    {"LastLineWithoutLineFeedIsAnAction", "1\nmm", "25.400000\n"},
    {"LastTextWithoutLineFeedGetsNoEnter", "1\nmm\n5", "25.400000\n"},
    {"AnyBytesFollowTheNumber", "2\0\xFF\x01junk\nmm\n"s, "50.800000\n"},
    {"LongLineThenShortOnes", kLongLine + "\nmm\n3\nmm\n", "50.800000\n3.000000\n"},
    {"LongNumberKeepsItsValue", kLongNumber + "\nmm\n", "645.160000\n"},
    {"LongBlankFieldIsAnsweredWhole", kLongBlank + "\n=\n", kLongBlank + "\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputMode, testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads from `fd` up to and including the next line feed. An answer that has not come within the
// deadline is taken as one that never comes: the deadline only keeps a missing answer from
// hanging the test, nothing is timed.
std::string ReadAnswer(int fd) {
  constexpr int kDeadlineMs = 30'000;
  std::string line;
  while (line.empty() || line.back() != '\n') {
    pollfd ready = {fd, POLLIN, 0};
    if (::poll(&ready, 1, kDeadlineMs) <= 0) break;
    char c;
    if (::read(fd, &c, 1) != 1) break;
    line.push_back(c);
  }
  return line;
}

// Each answer arrives while the input is still open, as a person typing at a terminal needs.
TEST(InputMode, AnswersBeforeTheInputEnds) {
  const Child child = Spawn({});
  const std::pair<std::string_view, std::string_view> steps[] = {
      {"1\nmm\n", "25.400000\n"},
      {"1/0\n=\n", "error: Floating point division by zero.\n"},
      {"=\n", "error: Floating point division by zero.\n"},
  };
  for (const auto& [lines, answer] : steps) {
    Check(::write(child.in, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()),
          "write");
    EXPECT_EQ(ReadAnswer(child.out), answer) << "after " << lines;
  }
  ::close(child.in);
  EXPECT_EQ(ReadAnswer(child.out), "");  // nothing more: the end of the input answers nothing
  ::close(child.out);
  EXPECT_EQ(ReadAnswer(child.err), "");
  ::close(child.err);
  EXPECT_EQ(Wait(child.pid), 0);
}

// ---------------------------------------------------------------------------------------------
// --help and --version.

TEST(Options, VersionIsTheProjectVersion) {
  const CliRun run = RunCli({"--version"});
  EXPECT_EQ(run.out, "tolvarix-cli " TOLVARIX_VERSION "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// Splits the arguments of a help example at spaces; a word in single quotes is taken as written.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    if (text.front() == '\'') {
      const std::size_t close = text.find('\'', 1);
      words.emplace_back(text.substr(1, close - 1));
      text.remove_prefix(close == text.npos ? text.size() : close + 1);
    } else {
      const std::size_t end = std::min(text.find(' '), text.size());
      words.emplace_back(text.substr(0, end));
      text.remove_prefix(end);
    }
  }
  return words;
}

// Every example the help gives, "tolvarix-cli ARGS  prints TEXT" or "... fails: MESSAGE", holds
// when the program is run so.
TEST(Options, HelpExamplesHoldTrue) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);

  const std::string_view kCommand = "  tolvarix-cli ";
  int examples = 0;
  std::string_view rest = help.out;
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    const std::size_t prints = line.find("  prints ");
    const std::size_t fails = line.find("  fails: ");
    if (!line.starts_with(kCommand) || (prints == line.npos && fails == line.npos)) continue;

    const bool failing = fails != line.npos;
    const std::size_t split = failing ? fails : prints;
    const std::string expected = std::string(line.substr(split + 9)) + "\n";
    SCOPED_TRACE(line);
    const CliRun run = RunCli(SplitWords(line.substr(kCommand.size(), split - kCommand.size())));
    EXPECT_EQ(run.out, failing ? "" : expected);
    EXPECT_EQ(run.err, failing ? expected : "");
    EXPECT_EQ(run.status, failing ? 1 : 0);
    ++examples;
  }
  EXPECT_GE(examples, 5) << help.out;
}

// ---------------------------------------------------------------------------------------------
// A result that cannot be written is a failure, in either mode, not a silent loss.

TEST(Output, WriteFailureExitsWithStatus1) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {{{"1", "mm"}, ""}, {{}, "1\nmm\n"}, {{"--help"}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? c.input : c.args.front());
    const CliRun run = RunCli(c.args, c.input, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tolvarix-cli: cannot write"), std::string::npos) << run.err;
  }
}

// ---------------------------------------------------------------------------------------------
// Every exit status, through the real arguments and streams: 0 for a run that did what it was
// asked, 1 for the first failed action of the arguments and for an input or output that fails.

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  const char* stdoutPath;  // standard output to this file instead of a pipe
  const char* stdinPath;   // standard input from this path instead of a pipe
  int status;
  std::string err;  // what standard error starts with
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

class ExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, TellsWhetherTheRunDidWhatItWasAsked) {
  const StatusCase& c = GetParam();
  const CliRun run = RunCli(c.args, c.input, c.stdoutPath, c.stdinPath);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
  if (c.err.empty()) {
    EXPECT_EQ(run.err, "");
  }
}

const StatusCase kStatusCases[] = {
    {"Help", {"--help"}, "", nullptr, nullptr, 0, ""},
    {"HelpIgnoresTheWordsAfterIt", {"--help", "1/0"}, "", nullptr, nullptr, 0, ""},
    {"Version", {"--version"}, "", nullptr, nullptr, 0, ""},
    {"ArgumentsDone", {"1", "mm"}, "", nullptr, nullptr, 0, ""},
    {"BlankEnterIsNoFailure", {" "}, "", nullptr, nullptr, 0, ""},
    {"FailedClickInTheArguments",
     {"7.08e303", "um"},
     "",
     nullptr,
     nullptr,
     1,
     "Floating point overflow.\n"},
    {"FailedEnterInTheArguments",
     {"0/0"},
     "",
     nullptr,
     nullptr,
     1,
     "Invalid floating point operation.\n"},
    {"NoInputAtAll", {}, "", nullptr, nullptr, 0, ""},
    {"InputFromAnEmptyFile", {}, "", nullptr, "/dev/null", 0, ""},
    {"ErrorsInTheInputAreAnswers", {}, "1/0\n=\n.\n=\n", nullptr, nullptr, 0, ""},
    {"InputThatCannotBeRead", {}, "", nullptr, "/", 1, "tolvarix-cli: cannot read the input: "},
    {"ResultThatCannotBeWritten",
     {"1", "mm"},
     "",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the result: "},
    {"BlankFieldThatCannotBeWritten",
     {""},
     "",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the result: "},
    {"AnswerThatCannotBeWritten",
     {},
     "1\nmm\n",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the result: "},
    {"ErrorAnswerThatCannotBeWritten",
     {},
     "1/0\n=\n",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the result: "},
    {"InputWithNothingToAnswer", {}, "1\n2\n", "/dev/full", nullptr, 0, ""},
    {"HelpThatCannotBeWritten",
     {"--help"},
     "",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the help: "},
    {"VersionThatCannotBeWritten",
     {"--version"},
     "",
     "/dev/full",
     nullptr,
     1,
     "tolvarix-cli: cannot write the version: "},
    // A failed action is reported before anything is written: the full output is no matter.
    {"FailedActionWithAFullOutput",
     {"1/0"},
     "",
     "/dev/full",
     nullptr,
     1,
     "Floating point division by zero.\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExitStatus, testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

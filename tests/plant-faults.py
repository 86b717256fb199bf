#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Plants plausible faults in a copy of the tree, one at a time, and says which the tests catch.
#
#   tests/plant-faults.py SOURCE BUILD [NAME-PREFIX...]
#
# SOURCE is a copy of the tree (git archive HEAD | tar -x -C SOURCE), BUILD a configured build of
# it (cmake --preset linux in SOURCE gives SOURCE/build/linux). Each fault replaces one piece of
# code; the build is rebuilt and its tests run without the end-to-end runs (ctest -LE e2e), and
# the piece is put back. A fault whose build fails is reported apart: a plant must compile to
# count. A fault whose code is no longer in the tree is reported as not applicable. Not part of
# the test run: a tool for whoever changes the tests, to see that they still catch these.
import os
import subprocess
import sys

# (name, file, the code, the code with the fault): the first occurrence is replaced.
FAULTS = [
    # Reader paths and their bounds.
    ("a point alone read as a number (plain)", "core/ReadGeneral.cpp",
     "    if (p - start == 1) return false;  // a point alone is no number\n    exponent",
     "    exponent"),
    ("a point alone read as a number (short)", "core/ReadShortText.cpp",
     "if (p - fraction > 7 || p - start == 1) return false;", "if (p - fraction > 7) return false;"),
    ("a zero with decimals narrowed as a quotient", "core/ReadGeneral.cpp",
     "number.exponent == 0 || number.mantissa == 0\n", "number.exponent == 0\n"),
    ("the single tie window narrowed to < 4", "core/ReadGeneral.cpp",
     "& kLow40) < 6)", "& kLow40) < 4)"),
    ("the single tie window narrowed to < 3", "core/ReadGeneral.cpp",
     "& kLow40) < 6)", "& kLow40) < 3)"),
    ("the single tie window moved up two", "core/ReadGeneral.cpp",
     "(significand - 0x7FFFFFFFFE) & kLow40) < 6)", "(significand - 0x8000000000) & kLow40) < 6)"),
    ("ReadShort takes 8 decimals", "core/ReadShortText.cpp", "p - fraction > 7 ||", "p - fraction > 8 ||"),
    ("ReadShort takes 16 bytes", "core/ReadShortText.cpp", "if (p - start > 15 ||", "if (p - start > 16 ||"),
    ("ReadShort takes an exponent letter", "core/ReadShortText.cpp",
     "if (p - start > 15 || (p != end && (*p | 0x20) == 'e')) return false;",
     "if (p - start > 15) return false;"),
    ("no double-rounding check for 6 decimals", "core/ReadShortText.cpp",
     "if (decimals <= 5) return true;", "if (decimals <= 6) return true;"),
    ("the double-rounding window narrowed", "core/ReadShortText.cpp", "& 0x7FC) != 0;", "& 0x7FE) != 0;"),
    ("ReadWord takes two bytes that are no digit", "core/ReadShortText.cpp",
     "  if ((noDigit & (noDigit - 1)) != 0) return false;  // two bytes or more that are no digit\n",
     ""),
    ("ReadWord takes any byte for the point", "core/ReadShortText.cpp",
     "  const int point = std::countr_zero(noDigit) / 8;  // the bytes above it are the decimals\n"
     "  if (p[point - 8 + static_cast<int>(size)] != '.') return false;\n",
     "  const int point = std::countr_zero(noDigit) / 8;  // the bytes above it are the decimals\n"),
    ("ReadWords takes a byte that is no digit in its lead", "core/ReadShortText.cpp",
     "if (noLeadDigit != 0 || (noTailDigit", "if ((noTailDigit"),
    ("ReadWords takes any byte for the point", "core/ReadShortText.cpp",
     "  const int point = std::countr_zero(noTailDigit) / 8;\n"
     "  if (p[point - 8 + static_cast<int>(size)] != '.') return false;\n",
     "  const int point = std::countr_zero(noTailDigit) / 8;\n"),
    ("ReadPlain takes a 20th digit", "core/ReadGeneral.cpp",
     "if (significant > kMaxReadDigits ||", "if (significant > kMaxReadDigits + 1 ||"),
    ("PlainToDouble takes 28 decimals", "core/ReadGeneral.cpp",
     "inline bool PlainToDouble(const PlainNumber& number, double& result) {\n"
     "  if (number.exponent < -27)",
     "inline bool PlainToDouble(const PlainNumber& number, double& result) {\n"
     "  if (number.exponent < -28)"),
    ("ReadExtended takes a 20th digit", "core/ReadGeneral.cpp",
     "if (significant < kMaxReadDigits) mantissa", "if (significant <= kMaxReadDigits) mantissa"),
    ("leading zeros before the point counted as after it", "core/ReadGeneral.cpp",
     "if (seenPoint) ++zerosAfterPoint;", "++zerosAfterPoint;"),
    ("a written exponent past the largest no longer decides alone", "core/ReadGeneral.cpp",
     "  if (exponent > kMaxDecimalExponent) return Extended::Infinity();\n  const std::int64_t e",
     "  const std::int64_t e"),
    ("zeros alone scaled by their exponent", "core/ReadGeneral.cpp",
     "if (significant == 0 || exponent < -kMaxDecimalExponent) return Extended();",
     "if (exponent < -kMaxDecimalExponent) return Extended();"),
    ("INF without a sign", "core/ReadGeneral.cpp",
     "if (hasSign && p != end && (*p == 'I'", "if (p != end && (*p == 'I'"),
    ("no number loses its minus", "core/ReadGeneral.cpp",
     "return p != end && *p == '-' ? -0.0 : 0.0;", "return 0.0;"),
    ("a zero byte after the first operand read on", "core/ReadGeneral.cpp",
     "if (after == viewEnd || *after == '\\0') return 1;", "if (after == viewEnd) return 1;"),
    ("a carriage return not blank", "core/ReadGeneral.cpp",
     "(c >= '\\t' && c <= '\\r')", "(c >= '\\t' && c < '\\r')"),
    # The writer.
    ("WriteFixed's tie check dropped", "core/WriteFixed.cpp",
     "if (!(std::fabs(fraction - 0.5) > 0x1p-5)) scaled", "if (std::isnan(fraction)) scaled"),
    ("WriteFixed's shortcut one digit too far", "core/WriteFixed.cpp",
     "if (scaled >= kPow10Integer[8 + kDecimals]) return",
     "if (scaled >= kPow10Integer[9 + kDecimals]) return"),
    ("WriteFixedGeneral's integer path past 2^43", "core/WriteFixed.cpp",
     "if (magnitude < 0x1p43) {", "if (magnitude < 0x1p44) {"),
    ("the exponent form one place early", "core/WriteFixed.cpp",
     "if (k > kMaxDigitPositions) {", "if (k >= kMaxDigitPositions) {"),
    ("the signs of NaN swapped", "core/WriteFixed.cpp",
     '(negative ? "-NAN" : "+NAN")', '(negative ? "+NAN" : "-NAN")'),
    # Conversion, evaluation and the software extended type.
    ("no same-unit shortcut", "core/LengthUnit.cpp", "  if (from == to) return value;\n", ""),
    ("an infinite length overflows", "core/LengthUnit.cpp",
     "if (std::isinf(scaled) && std::isfinite(value)) throw", "if (std::isinf(scaled)) throw"),
    ("the unit set before the to-stage", "core/LengthUnit.cpp",
     "  if (from == to) return value;\n", "  if (from == to) return value;\n  CurrentUnit = to;\n"),
    ("infinity over zero faults", "core/Commands.cpp",
     "b == Extended() && IsFinite(a)) throw EZeroDivide", "b == Extended()) throw EZeroDivide"),
    ("a single overflow unreported", "core/Commands.cpp",
     "  if (std::isinf(stored) && IsFinite(result)) throw EOverflow();\n", ""),
    ("a lone number not its own result", "core/Commands.cpp",
     "      return WriteResult(items.first);  // a lone number is its own result\n", "      break;\n"),
    ("the software type's ties rounded up", "core/SoftExtended.h",
     "return rest > kHalf - (odd & 1);", "return rest > kHalf - (odd & 1) || rest == kHalf;"),
    # The terminal front end.
    ("a read error unreported", "cli/main.cpp",
     '  if (std::ferror(stdin)) return ReportSystemError("cannot read the input", errno);\n', ""),
    ("the Latin-1 micro sign no click", "cli/main.cpp", ' || word == "\\xB5m")', ')'),
    ("a trailing text without Enter", "cli/main.cpp",
     "if (i + 1 < count) continue;", "if (i + 1 <= count) continue;"),
    ("the silent error shown", "cli/main.cpp", "    if (caught.silent) return Outcome::kAborted;\n", ""),
    ("a failure of the program exits 0", "cli/main.cpp",
     '  std::fprintf(stderr, "tolvarix-cli: %s: %s\\n", what, std::strerror(error));\n  return 1;',
     '  std::fprintf(stderr, "tolvarix-cli: %s: %s\\n", what, std::strerror(error));\n  return 0;'),
    ("a lone argument read as input", "cli/main.cpp",
     "  if (argc > 1) {\n    const std::string_view first",
     "  if (argc > 2) {\n    const std::string_view first"),
    ("an answer that cannot be written unreported", "cli/main.cpp",
     '    if (!written) return ReportSystemError("cannot write the result", errno);\n',
     "    static_cast<void>(written);\n"),
    ("a version that cannot be written unreported", "cli/main.cpp",
     "      if (!Write(stdout, kVersionText)) {", "      if ((Write(stdout, kVersionText), false)) {"),
    # The form reader and the controls.
    ("ReadInteger refuses 1000000", "platform/FormReader.cpp",
     "value.integer > 1000000", "value.integer >= 1000000"),
    ("ReadInteger refuses -1000000", "platform/FormReader.cpp",
     "value.integer < -1000000", "value.integer <= -1000000"),
    ("ReadInteger without its lower bound", "platform/FormReader.cpp",
     "value.integer < -1000000 ||\n", "\n"),
    ("letters after the digits of an integer", "platform/FormReader.cpp",
     " || (end < last && IsIdentifierChar(*end))) Fail", ") Fail"),
    ("a set checks only its last item", "platform/FormReader.cpp",
     "valid = valid && std::find(allowed.begin(), allowed.end(), item) != allowed.end();",
     "valid = value.kind == TPropertyValue::Kind::kSet && "
     "std::find(allowed.begin(), allowed.end(), item) != allowed.end();"),
    ("a doubled quote ends the string", "platform/FormReader.cpp",
     "} else if (!AtEnd() && current_[pos_] == '\\'') {", "} else if (false) {"),
    ("a carriage return kept at the end of a line", "platform/FormReader.cpp",
     "      if (!current_.empty() && current_.back() == '\\r') current_.remove_suffix(1);\n", ""),
    ("halves of a pixel rounded toward zero", "platform/Controls.h",
     "product >= 0 ? product + half : product - half", "product + half"),
    ("the down button of a group clicked up", "platform/Controls.cpp",
     "PutDown(!down_ || (grouped_ && !allowAllUp_));", "PutDown(!down_);"),
    ("the field selected on a click into it", "platform/Controls.cpp",
     "if (autoSelect_ && !byClick && !(entered_ && withActivation)) SelectAll();",
     "static_cast<void>(byClick);\n  if (autoSelect_ && !(entered_ && withActivation)) SelectAll();"),
    # The runtime: the environment's restore and the errors.
    ("the restore without fninit", "rtl/FloatEnvironment.cpp",
     '"fninit\\n\\tfldcw %0"', '"fldcw %0"'),
    ("the restore without ldmxcsr", "rtl/FloatEnvironment.cpp",
     '  asm volatile("ldmxcsr %0" : : "m"(sse));\n', "  static_cast<void>(sse);\n"),
    ("the restore loads SSE's default", "rtl/FloatEnvironment.cpp",
     "std::uint32_t sse = current.sseControlWord;", "std::uint32_t sse = 0x1F80;"),
    ("a set keeps only the x87's word", "rtl/FloatEnvironment.cpp",
     "  current = environment;\n", "  current.x87ControlWord = environment.x87ControlWord;\n"),
    ("a full stop after a full stop", "rtl/SysUtils.cpp",
     "static_cast<unsigned char>(text.back()) > '.'", "static_cast<unsigned char>(text.back()) >= '.'"),
    ("math errors silent too", "rtl/SysUtils.cpp",
     "return dynamic_cast<const EAbort*>(&error) != nullptr;",
     "return dynamic_cast<const EAbort*>(&error) != nullptr || "
     "dynamic_cast<const EMathError*>(&error) != nullptr;"),
]


def run(command):
    return subprocess.run(["nice", *command], capture_output=True, text=True)


def main():
    if len(sys.argv) < 3:
        print("usage: tests/plant-faults.py SOURCE BUILD [NAME-PREFIX...]", file=sys.stderr)
        return 2
    source, build, only = sys.argv[1], sys.argv[2], sys.argv[3:]
    jobs = os.environ.get("TOLVARIX_JOBS", "4")
    counts = {"caught": 0, "missed": 0, "no build": 0}
    for name, path, code, fault in FAULTS:
        if only and not any(name.startswith(prefix) for prefix in only):
            continue
        file = os.path.join(source, path)
        with open(file) as f:
            text = f.read()
        if code not in text:
            print(f"{name}: not applicable", flush=True)
            continue
        with open(file, "w") as f:
            f.write(text.replace(code, fault, 1))
        try:
            if run(["ninja", "-j", jobs, "-C", build]).returncode != 0:
                verdict, kind = "the build fails", "no build"
            else:
                tests = run(["ctest", "--test-dir", build, "-j", jobs, "-LE", "e2e", "--timeout", "300"])
                failed = [line.split(" - ", 1)[1].split("  #")[0].split(" (")[0]
                          for line in tests.stdout.splitlines() if " - " in line and "(" in line]
                if tests.returncode != 0:
                    verdict, kind = f"caught by {len(failed)}: " + ", ".join(failed[:3]), "caught"
                else:
                    verdict, kind = "MISSED", "missed"
        finally:
            with open(file, "w") as f:
                f.write(text)
        counts[kind] += 1
        print(f"{name}: {verdict}", flush=True)
    run(["ninja", "-j", jobs, "-C", build])
    print(f"caught {counts['caught']}, missed {counts['missed']}, not built {counts['no build']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

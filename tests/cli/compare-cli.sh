#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another build's tolvarix-cli (the software extended type, aarch64 under qemu-aarch64, WebAssembly
# under node) beside the Linux release build's, which answers for the x87:
#   - with --cli-tests, the Linux build's tolvarix-cli-tests run against this build's program
#     (TOLVARIX_CLI_COMMAND): every behaviour of the front end, the answers while the input is
#     still open, the write failures and the help's examples included;
#   - standard output, standard error and exit status equal the Linux build's, byte for byte:
#       * for lists of arguments: the help's examples, the options, every button, errors of every
#         kind, odd bytes, an empty word, a long number;
#       * for some thousands of lines on standard input, drawn from a fixed pseudo-random stream
#         of numbers of every size (up to the overflows and underflows of each unit), operations,
#         blank lines and stray bytes; once through a pipe and once from a file;
#       * with no input at all, and with standard output on /dev/full (the write failure).
#
# Usage: compare-cli.sh [--cli-tests CLI_TESTS] REFERENCE_CLI OUTDIR COMMAND...
#   REFERENCE_CLI  the Linux release build's tolvarix-cli
#   CLI_TESTS      the Linux release build's tolvarix-cli-tests
#   COMMAND        this build's tolvarix-cli with whatever runs it (qemu-aarch64, node)
set -euo pipefail

usage() {
  echo "usage: compare-cli.sh [--cli-tests CLI_TESTS] REFERENCE_CLI OUTDIR COMMAND..." >&2
  exit 2
}
cli_tests=
if [ "${1:-}" = --cli-tests ]; then
  [ $# -ge 2 ] || usage
  cli_tests=$2
  shift 2
fi
[ $# -ge 3 ] || usage
reference=$1
outdir=$2
shift 2
command=("$@")

for program in "$reference" ${cli_tests:+"$cli_tests"}; do
  if [ ! -x "$program" ]; then
    echo "compare-cli.sh: the Linux build's $program is missing: cmake --preset linux &&" \
         "cmake --build --preset linux --target tolvarix-cli tolvarix-cli-tests" >&2
    exit 1
  fi
done
rm -rf "$outdir"
mkdir -p "$outdir"

failed=0
pass() { echo "ok - $1"; }
fail() {
  echo "FAILED - $1"
  failed=1
}

if [ -n "$cli_tests" ]; then
  # The words of the command, one a line, as tolvarix-cli-tests takes them.
  if TOLVARIX_CLI_COMMAND=$(printf '%s\n' "${command[@]}") "$cli_tests" --gtest_brief=1 \
       >"$outdir/cli-tests.log" 2>&1; then
    pass "the Linux build's tolvarix-cli-tests pass: $(grep -o '[0-9]* tests\?' "$outdir/cli-tests.log" | tail -1)"
  else
    fail "the Linux build's tolvarix-cli-tests against ${command[*]}:"
    cat "$outdir/cli-tests.log"
  fi
fi

# run NAME STDIN ARGS...: runs both programs and compares all they leave behind.
run() {
  local name=$1 input=$2
  shift 2
  local side status
  for side in reference this; do
    local program=("${command[@]}")
    [ "$side" = reference ] && program=("$reference")
    status=0
    "${program[@]}" "$@" <"$input" >"$outdir/$name.$side.out" 2>"$outdir/$name.$side.err" \
      || status=$?
    echo "$status" >"$outdir/$name.$side.status"
  done
  local part
  for part in out err status; do
    if ! cmp -s "$outdir/$name.reference.$part" "$outdir/$name.this.$part"; then
      fail "$name: the standard ${part/status/exit status} differs from the Linux build's"
      diff <(od -c "$outdir/$name.reference.$part") <(od -c "$outdir/$name.this.$part") | head -10 || true
      return
    fi
  done
  pass "$name: $(wc -l <"$outdir/$name.reference.out") lines out, $(wc -l <"$outdir/$name.reference.err") lines of error, status $(cat "$outdir/$name.reference.status")"
}

# --- Arguments: the help's examples (the words in single quotes taken as they are), then more.
: >"$outdir/empty.txt"
argument_lists=()
while IFS= read -r words; do
  argument_lists+=("$words")
done < <("$reference" --help |
  sed -n "s/^  tolvarix-cli \(.*[^ ]\)  *\(prints\|fails:\) .*$/\1/p" | tr -d "'")
if [ "${#argument_lists[@]}" -lt 5 ]; then
  fail "the help of $reference gives ${#argument_lists[@]} examples"
fi
i=0
for words in "${argument_lists[@]}"; do
  read -r -a list <<<"$words"
  run "example$i" "$outdir/empty.txt" "${list[@]}"
  i=$((i + 1))
done
long_number="25.4$(printf '0%.0s' $(seq 3000))"
run options-help "$outdir/empty.txt" --help
run options-version "$outdir/empty.txt" --version
run options-late "$outdir/empty.txt" 1 --help
run buttons "$outdir/empty.txt" 1 um mm inch mil $'\xC2\xB5m' mil $'\xB5m' inch
run near-names "$outdir/empty.txt" 1 MM
run errors-overflow "$outdir/empty.txt" 7.08e303 um 1 mm
run errors-operation "$outdir/empty.txt" 1+
run errors-invalid "$outdir/empty.txt" 'inf-inf'
run errors-single "$outdir/empty.txt" '3e38*10'
run empty-word "$outdir/empty.txt" ''
run blank-enter "$outdir/empty.txt" ' ' = 1 mm
run odd-bytes "$outdir/empty.txt" $'2\x01\xff' mm
run long-number "$outdir/empty.txt" "$long_number" mm

# --- Standard input: a fixed pseudo-random stream of lines (Park and Miller's generator, exact in
# awk's doubles), the same on every machine.
awk -v count=3000 '
  function next_random(n) { seed = (seed * 16807) % 2147483647; return seed % n }
  function digits(n,   text, k) { text = ""; for (k = 0; k < n; k++) text = text next_random(10); return text }
  function number(   text, kind) {
    kind = next_random(10)
    text = (next_random(4) == 0 ? "-" : (next_random(8) == 0 ? "+" : ""))
    if (kind < 5) text = text digits(1 + next_random(6)) "." digits(next_random(9))
    else if (kind < 7) text = text digits(1 + next_random(25)) "." digits(next_random(25))
    else if (kind < 8) text = text digits(1 + next_random(3)) "." digits(next_random(20)) "e" \
                              (next_random(2) ? "-" : "") next_random(13)
    else if (kind < 9) text = text digits(1) "." digits(next_random(20)) "e" (next_random(2) ? "-" : "") \
                              (next_random(2) ? 300 + next_random(30) : 34 + next_random(13))
    else text = text "0.0000" digits(next_random(12))
    return text
  }
  BEGIN {
    seed = 20240601
    split("um mm inch mil \xC2\xB5m \xB5m =", actions, " ")
    split("+ - * /", operators, " ")
    for (i = 0; i < count; i++) {
      kind = next_random(12)
      if (kind < 6) print number()
      else if (kind < 9) print number() operators[1 + next_random(4)] number()
      else if (kind < 10) print number() " " operators[1 + next_random(4)] " " number() "x"
      else if (kind < 11) print (next_random(2) ? " " : "") number() "\x01\xff" digits(3)
      else print (next_random(2) ? "" : " \t")
      n = 1 + next_random(3)
      for (k = 0; k < n; k++) print actions[1 + next_random(7)]
    }
  }' >"$outdir/input.txt"
run "input-$(wc -l <"$outdir/input.txt")-lines-from-a-file" "$outdir/input.txt"
# The same lines through a pipe, as a script sends them.
for side in reference this; do
  program=("${command[@]}")
  [ "$side" = reference ] && program=("$reference")
  status=0
  cat "$outdir/input.txt" | "${program[@]}" >"$outdir/pipe.$side.out" 2>&1 || status=$?
  echo "$status" >>"$outdir/pipe.$side.out"
done
if cmp -s "$outdir/pipe.reference.out" "$outdir/pipe.this.out"; then
  pass "the same lines through a pipe"
else
  fail "the same lines through a pipe: the answers differ from the Linux build's"
fi
run no-input "$outdir/empty.txt"

# --- A result that cannot be written: exit status 1 and the same message.
for side in reference this; do
  program=("${command[@]}")
  [ "$side" = reference ] && program=("$reference")
  status=0
  "${program[@]}" 1 mm >/dev/full 2>"$outdir/full.$side.err" </dev/null || status=$?
  echo "$status" >>"$outdir/full.$side.err"
done
if cmp -s "$outdir/full.reference.err" "$outdir/full.this.err"; then
  pass "a write to /dev/full: $(head -1 "$outdir/full.reference.err"), status $(tail -1 "$outdir/full.reference.err")"
else
  fail "a write to /dev/full: got [$(tr '\n' ' ' <"$outdir/full.this.err")], expected [$(tr '\n' ' ' <"$outdir/full.reference.err")]"
fi

exit "$failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tolvarix-cli.exe under Wine, run from a batch file by Wine's cmd as a Windows user runs it, beside
# the Linux build's tolvarix-cli:
#   - every example of the help ("tolvarix-cli ARGS  prints TEXT" or "... fails: MESSAGE") prints
#     what it says, with the exit status of the Linux build (0, or 1 with the message on standard
#     error);
#   - the help's examples and --version are the Linux build's;
#   - `1 µm`, the µ passed in the wide command line, converts to micrometres;
#   - a run on standard input answers exactly as the Linux build does on the same lines, each line
#     ended with CR LF; the same lines ended with CR LF answer the same;
#   - Ctrl+Z (0x1A) ends the input, as text mode does on Windows.
# One Wine run does it all: each start of Wine costs seconds, each start of the program under it
# very little.
#
# Usage: wine-cli.sh RUNNER CLI.exe REFERENCE_CLI OUTDIR
#   RUNNER: scripts/wine-run (x86_64) or scripts/wine32-run (i686); REFERENCE_CLI: the Linux build.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: wine-cli.sh RUNNER CLI.exe REFERENCE_CLI OUTDIR" >&2
  exit 2
fi
runner=$1
cli=$(realpath "$2")
reference=$3
outdir=$4
if [ ! -x "$reference" ]; then
  echo "wine-cli.sh: the Linux build's $reference is missing: cmake --preset linux &&" \
       "cmake --build --preset linux --target tolvarix-cli" >&2
  exit 1
fi
rm -rf "$outdir"
mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)

# A folder of this machine as a Windows path (Wine's drive Z: is /).
winpath() { printf 'Z:%s' "${1//\//\\}"; }
win_out=$(winpath "$outdir")

# The standard-input lines: every button by every name (µm in UTF-8 and as the ANSI byte), texts,
# errors, a failed conversion, blank Enter, bytes after the number, a long number. No Ctrl+Z
# (0x1A): in text mode, Windows ends the input there.
{
  printf '1\nmm\n12.5*4\n=\nmil\num\ninch\n\xC2\xB5m\nmil\n\xB5m\n'
  printf 'MM\n mm\nInch\n=\n1/0\n=\nmm\n7.08e303\num\n1\nmm\n \n=\n'
  printf '2\0\xFF\x01junk\nmm\n-3.5e-2*1e3\n=\n+INF\n=\n1e40*1e40\n=\n'
  printf '25.4%s\nmm\n' "$(printf '0%.0s' $(seq 1000))"
  printf '5'  # a last line without its line end
} >"$outdir/input-lf.txt"
sed 's/$/\r/' "$outdir/input-lf.txt" | head -c -1 >"$outdir/input-crlf.txt"
printf '1\r\nmm\r\n\x1A\r\nmm\r\n' >"$outdir/input-ctrlz.txt"

# The help's examples, from the Linux build: "ARGS" and "prints TEXT" or "fails: MESSAGE".
mapfile -t examples < <("$reference" --help |
  sed -n 's/^  tolvarix-cli \(.*[^ ]\)  *\(prints .*\|fails: .*\)$/\1\t\2/p')
if [ "${#examples[@]}" -lt 5 ]; then
  echo "FAILED - the help of $reference gives ${#examples[@]} examples" >&2
  exit 1
fi

# The batch file, in CR LF lines. %1 is `µm`, given in the wide command line of cmd.
exe="\"$(winpath "$cli")\""
{
  echo '@echo off'
  echo "$exe --help >\"$win_out\\help.out\""
  echo "$exe --version >\"$win_out\\version.out\""
  echo "$exe 1 %1 >\"$win_out\\micron.out\""
  echo ">\"$win_out\\micron.rc\" echo %ERRORLEVEL%"
  for i in "${!examples[@]}"; do
    # Single quotes are the POSIX shell's; cmd takes these words as they are.
    args=${examples[$i]%%$'\t'*}
    echo "$exe ${args//\'/} >\"$win_out\\example$i.out\" 2>\"$win_out\\example$i.err\""
    echo ">\"$win_out\\example$i.rc\" echo %ERRORLEVEL%"
  done
  for ending in lf crlf ctrlz; do
    echo "$exe <\"$win_out\\input-$ending.txt\" >\"$win_out\\stdin-$ending.out\""
    echo ">\"$win_out\\stdin-$ending.rc\" echo %ERRORLEVEL%"
  done
} | sed 's/$/\r/' >"$outdir/run.bat"

"$runner" cmd /c "$win_out\\run.bat" µm

failed=0
check() {  # check DESCRIPTION ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    echo "ok - $1"
  else
    echo "FAILED - $1: got [$2], expected [$3]"
    failed=1
  fi
}
# The text of a file with its CRs removed; an exit status written by cmd.
unix_text() { tr -d '\r' <"$1"; }
status() { tr -d ' \r\n' <"$1"; }

check "the help's examples are the Linux build's" \
  "$(unix_text "$outdir/help.out" | sed -n '/^Examples:/,$p')" \
  "$("$reference" --help | sed -n '/^Examples:/,$p')"
check "--version" "$(unix_text "$outdir/version.out")" "$("$reference" --version)"
check "1 µm in the wide command line" "$(unix_text "$outdir/micron.out")/$(status "$outdir/micron.rc")" \
  "25400.000000/0"
for i in "${!examples[@]}"; do
  args=${examples[$i]%%$'\t'*}
  outcome=${examples[$i]#*$'\t'}
  case $outcome in
    prints\ *) expected="${outcome#prints }//0" ;;
    fails:\ *) expected="/${outcome#fails: }/1" ;;
  esac
  check "tolvarix-cli $args: $outcome" \
    "$(unix_text "$outdir/example$i.out")/$(unix_text "$outdir/example$i.err")/$(status "$outdir/example$i.rc")" \
    "$expected"
done
check "Ctrl+Z ends the input" "$(od -An -c "$outdir/stdin-ctrlz.out" | tr -s ' ')/$(status "$outdir/stdin-ctrlz.rc")" \
  " 2 5 . 4 0 0 0 0 0 \r \n/0"
"$reference" <"$outdir/input-lf.txt" >"$outdir/stdin-linux.out"
sed 's/$/\r/' "$outdir/stdin-linux.out" >"$outdir/stdin-linux-crlf.out"
for ending in lf crlf; do
  if cmp -s "$outdir/stdin-$ending.out" "$outdir/stdin-linux-crlf.out" &&
     [ "$(status "$outdir/stdin-$ending.rc")" = 0 ]; then
    echo "ok - standard input in $ending lines: $(wc -l <"$outdir/stdin-linux.out") answers, the Linux build's in CR LF lines"
  else
    echo "FAILED - standard input in $ending lines: the answers differ from the Linux build's:"
    diff <(od -c "$outdir/stdin-linux-crlf.out") <(od -c "$outdir/stdin-$ending.out") | head -20
    failed=1
  fi
done
exit "$failed"

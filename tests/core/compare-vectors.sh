#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs two builds of tolvarix-core-vectors and requires them to print the same digests.
#
#   compare-vectors.sh REFERENCE COMMAND...
#
# REFERENCE is the Linux release build's tolvarix-core-vectors, run here directly; COMMAND is the
# program under test with whatever runs it (scripts/wine-run, qemu-i386). Windows programs end
# their lines with CR LF: the CRs are dropped before the comparison.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: compare-vectors.sh REFERENCE COMMAND..." >&2
  exit 2
fi
reference=$1
shift
if [ ! -x "$reference" ]; then
  echo "compare-vectors.sh: the reference program $reference is missing." >&2
  echo "Build the Linux release build first: cmake --preset linux &&" \
       "cmake --build --preset linux --target tolvarix-core-vectors" >&2
  exit 1
fi

if ! expected=$("$reference"); then
  echo "compare-vectors.sh: the reference program failed" >&2
  exit 1
fi
if ! actual=$("$@" | tr -d '\r'); then
  echo "compare-vectors.sh: the program under test failed: $*" >&2
  exit 1
fi
echo "reference ($reference):"
echo "$expected"
echo "this build ($*):"
echo "$actual"
if [ "$(wc -l <<<"$expected")" -ne 5 ]; then
  echo "compare-vectors.sh: the reference printed no digests" >&2
  exit 1
fi
if [ "$expected" != "$actual" ]; then
  echo "compare-vectors.sh: the digests differ" >&2
  exit 1
fi
echo "the same digests"

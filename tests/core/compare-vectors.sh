#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a build's tolvarix-core-vectors and requires it to print the committed digests and, given a
# reference, the same digests as the Linux release build's program.
#
#   compare-vectors.sh --expected DIGESTS [--reference REFERENCE] COMMAND...
#   compare-vectors.sh --renew DIGESTS COMMAND...
#
# DIGESTS is the committed file of expected digests (tests/core/core-vectors.digests); its lines
# that start with # are comments. REFERENCE is the Linux release build's tolvarix-core-vectors,
# run here directly; COMMAND is the program under test with whatever runs it (scripts/wine-run,
# qemu-i386). Windows programs end their lines with CR LF: the CRs are dropped before the
# comparison. --renew writes what COMMAND prints into DIGESTS, after a deliberate change of an
# output.
set -euo pipefail

usage() {
  echo "usage: compare-vectors.sh --expected DIGESTS [--reference REFERENCE] COMMAND..." >&2
  echo "       compare-vectors.sh --renew DIGESTS COMMAND..." >&2
  exit 2
}

renew_command="cmake --build --preset linux --target tolvarix-core-vectors-renew"
mode=
digests=
reference=
while [ $# -gt 0 ]; do
  case $1 in
    --expected | --renew)
      [ $# -ge 2 ] || usage
      mode=${1#--}
      digests=$2
      shift 2
      ;;
    --reference)
      [ $# -ge 2 ] || usage
      reference=$2
      shift 2
      ;;
    *) break ;;
  esac
done
if [ -z "$mode" ] || [ $# -lt 1 ]; then
  usage
fi

if ! actual=$("$@" | tr -d '\r'); then
  echo "compare-vectors.sh: the program under test failed: $*" >&2
  exit 1
fi
if [ "$(wc -l <<<"$actual")" -ne 5 ]; then
  echo "compare-vectors.sh: the program under test printed no digests: $*" >&2
  echo "$actual" >&2
  exit 1
fi

if [ "$mode" = renew ]; then
  {
    echo "# The digests tolvarix-core-vectors prints in every build, checked by every build's tests."
    echo "# After a deliberate change of an output, renew them with"
    echo "#   $renew_command"
    echo "# and commit them with the change."
    echo "$actual"
  } >"$digests"
  echo "compare-vectors.sh: wrote $digests:"
  echo "$actual"
  exit 0
fi

if [ ! -f "$digests" ]; then
  echo "compare-vectors.sh: the expected digests $digests are missing" >&2
  exit 1
fi
expected=$(grep -v '^#' "$digests")
status=0
echo "this build ($*):"
echo "$actual"
if [ "$expected" != "$actual" ]; then
  echo "compare-vectors.sh: the digests differ from the committed ones in $digests:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  echo "If an output changed on purpose, renew them with: $renew_command" >&2
  echo "and commit $digests with the change." >&2
  status=1
else
  echo "the committed digests"
fi

if [ -n "$reference" ]; then
  if [ ! -x "$reference" ]; then
    echo "compare-vectors.sh: the reference program $reference is missing." >&2
    echo "Build the Linux release build first: cmake --preset linux &&" \
         "cmake --build --preset linux --target tolvarix-core-vectors" >&2
    exit 1
  fi
  if ! from_reference=$("$reference"); then
    echo "compare-vectors.sh: the reference program failed" >&2
    exit 1
  fi
  echo "reference ($reference):"
  echo "$from_reference"
  if [ "$from_reference" != "$actual" ]; then
    echo "compare-vectors.sh: the digests differ from the reference's" >&2
    status=1
  else
    echo "the same digests as the reference"
  fi
fi
exit $status

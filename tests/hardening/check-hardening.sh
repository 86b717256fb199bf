#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that each ELF executable named carries the hardening of a hardened build, read from the
# file itself with readelf, nm and objdump (binutils), so that a static PIE is judged as fairly as
# a dynamic one:
#   PIE             an ELF of type DYN flagged PIE
#   full RELRO      a GNU_RELRO segment and immediate binding (BIND_NOW)
#   stack canary    __stack_chk_fail referenced or linked in
#   fortified calls the checked __*_chk forms of the C library's functions, where the compiler
#                   can use them
#   CET             main begins with endbr64 (a stripped file is not checked for this)
# Stack clash protection leaves no mark on a program whose frames are all small, and is not
# checked. Prints one line per check and ends with status 1 when any fails.
#
# Usage: check-hardening.sh EXECUTABLE...
set -uo pipefail

failed=0
check() { # check NAME CONDITION-RESULT
  if [ "$2" = yes ]; then
    echo "  $1: yes"
  else
    echo "  $1: NO"
    failed=1
  fi
}
has() { grep -E "$1" >/dev/null && echo yes || echo no; }

for file in "$@"; do
  echo "$file:"
  if [ ! -f "$file" ]; then
    check "exists" no
    continue
  fi
  header=$(readelf -hW "$file")
  dynamic=$(readelf -dW "$file")
  segments=$(readelf -lW "$file")
  check "PIE" "$(grep -q 'Type: *DYN' <<<"$header" && grep -qE 'FLAGS_1.*PIE' <<<"$dynamic" \
                 && echo yes || echo no)"
  check "full RELRO" "$(grep -q GNU_RELRO <<<"$segments" \
                        && grep -qE 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" && echo yes || echo no)"

  if nm "$file" 2>/dev/null | grep -E ' T main$' >/dev/null; then
    # With a symbol table, the calls that the program's own functions make (main, those of the
    # namespace tolvarix and those of a file's anonymous namespace): a static program holds the C
    # library's canary and checked functions whether or not its own code was built to use them.
    own_calls=$(objdump -dC --no-show-raw-insn "$file" | awk '
      /^[0-9a-f]+ <.*>:$/ { own = ($0 ~ /<main>:|<tolvarix::|<\(anonymous namespace\)::/) }
      own && /call/ && match($0, /<[^>+]*/) { print substr($0, RSTART + 1, RLENGTH - 1) }' \
      | sed 's/@.*//' | sort -u)
    first=$(objdump -d --no-show-raw-insn --disassemble=main "$file" | grep -m1 -E '^ +[0-9a-f]+:')
  else
    # Stripped: what the dynamic symbol table imports from the C library.
    own_calls=$(nm -D --undefined-only "$file" | awk '{print $NF}' | sed 's/@.*//' | sort -u)
    first=
  fi
  check "stack protector" "$(has '^__stack_chk_fail$' <<<"$own_calls")"
  # _FORTIFY_SOURCE turns a copy into its checked form only where the compiler knows the size of
  # the destination; the printf family it always turns into checked forms. A program that calls
  # neither has nothing the build could have fortified.
  if grep -vx __stack_chk_fail <<<"$own_calls" | grep -E '^__[a-z_]+_chk$' >/dev/null; then
    check "fortified calls" yes
  elif grep -E '^(_IO_|__)?(v?[sdf]?n?printf|v?as?printf)$' <<<"$own_calls" >/dev/null; then
    check "fortified calls" no
  else
    echo "  fortified calls: none the compiler could check"
  fi
  [ -n "$first" ] && check "CET (endbr64 at main)" "$(has 'endbr64' <<<"$first")"
done
exit "$failed"

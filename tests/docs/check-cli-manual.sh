#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the manual page of tolvarix-cli against the program: every example of its EXAMPLES
# section is run and must print (or fail with) what the page says, and every example that
# `tolvarix-cli --help` gives must be on the page.
#
# Usage: check-cli-manual.sh TOLVARIX-CLI MANUAL-PAGE
set -uo pipefail
cli=$1
page=$2
failed=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# The example lines of the page, as the reader sees them: "tolvarix-cli ARGS   prints TEXT" or
# "... fails: MESSAGE", with the roff escapes for - and ' undone.
examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH /{/^\.EX/,/^\.EE/p}' "$page" | grep '^tolvarix' \
           | sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g")
[ -n "$examples" ] || { echo "no examples found in $page"; exit 1; }

arguments=()
while IFS= read -r line; do
  if [[ $line =~ ^tolvarix-cli\ (.*[^ ])\ +prints\ (.*)$ ]]; then
    eval "arguments=(${BASH_REMATCH[1]})"
    expected_out=${BASH_REMATCH[2]} expected_err='' expected_status=0
  elif [[ $line =~ ^tolvarix-cli\ (.*[^ ])\ +fails:\ (.*)$ ]]; then
    eval "arguments=(${BASH_REMATCH[1]})"
    expected_out='' expected_err=${BASH_REMATCH[2]} expected_status=1
  else
    echo "unreadable example: $line"
    failed=1
    continue
  fi
  out=$("$cli" "${arguments[@]}" 2>"$errors")
  status=$?
  err=$(cat "$errors")
  if [ "$out" = "$expected_out" ] && [ "$err" = "$expected_err" ] \
     && [ "$status" -eq "$expected_status" ]; then
    echo "ok: $line"
  else
    echo "WRONG: $line"
    echo "  printed \"$out\", error \"$err\", exit status $status"
    failed=1
  fi
done <<<"$examples"

# The examples of --help: the lines after "Examples:" that start with the program's name.
while IFS= read -r line; do
  if grep -qxF "$line" <<<"$examples"; then
    echo "on the page: $line"
  else
    echo "MISSING from the page: $line"
    failed=1
  fi
done < <("$cli" --help | sed -n '/^Examples:/,$p' | sed -n 's/^  \(tolvarix-cli .*\)$/\1/p')
exit "$failed"

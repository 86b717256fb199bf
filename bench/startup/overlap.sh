#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whether a thread begun before Qt is loaded pays on this machine: the loading of Qt's Widgets
# library and what lies beneath it, alone, beside fontconfig's initialisation on a thread of its
# own, and beside a thread that only spins; and fontconfig's initialisation after the load on the
# same thread. Each in a fresh process (bench/startup/overlap.cpp), in interleaved rounds; the
# medians, and what the thread saves against doing both one after the other. Where changing the
# process's mappings costs more while another of its threads runs (every change must then reach
# the other processor too, which is slow under some hypervisors), the load alone slows down by
# more than the thread saves. Pin it to two quiet processors, as the start-up benchmark:
#   taskset -c 6,7 bench/startup/overlap.sh
# Usage: bench/startup/overlap.sh [ROUNDS]
set -uo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-41}
cmake --preset run >/dev/null
cmake --build --preset run --target tolvarix-startup-overlap >/dev/null || exit 1
program=$PWD/build/run/bench/startup/tolvarix-startup-overlap
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
modes=(serial fonts spin)
"$program" serial >/dev/null || exit 1  # warm the caches
for round in $(seq "$rounds"); do
  for offset in 0 1 2; do
    mode=${modes[(round + offset) % 3]}
    "$program" "$mode" >>"$work/$mode" || exit 1
  done
done
median() {  # column file
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{v[NR]=$1} END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%d rounds on %s (%s), processors %s\n' "$rounds" "$(uname -m)" \
  "$(lscpu | sed -n 's/^Model name: *//p')" "$(taskset -pc $$ | sed 's/.*: //')"
load_alone=$(median 2 "$work/serial")
serial=$(median 3 "$work/serial")
load_fonts=$(median 2 "$work/fonts")
fonts=$(median 3 "$work/fonts")
load_spin=$(median 2 "$work/spin")
printf '%-46s %8.2f ms\n' "Qt loaded, alone:" "$load_alone" \
  "Qt loaded beside a spinning thread:" "$load_spin" \
  "Qt loaded beside FcInit on a thread:" "$load_fonts" \
  "Qt loaded, then FcInit on the same thread:" "$serial" \
  "Qt loaded and FcInit done, on two threads:" "$fonts"
awk -v s="$serial" -v f="$fonts" 'BEGIN {
  printf "%-46s %+8.2f ms (%s)\n", "the thread saves:", s - f, (f < s ? "it pays" : "it does not pay") }'

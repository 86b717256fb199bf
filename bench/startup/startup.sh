#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's start-up and memory beside two calculators a user could pick instead: xcalc and
# galculator, all started on one Xvfb with openbox, in interleaved rounds so that every program
# meets the same machine. For each: the median time from exec to the window mapped, the median
# processor time the program had used by then (all its threads; on a busy machine the steadier
# figure), the median peak resident memory, and the processor time used while idle; then the
# ratios.
# Usage: bench/startup/startup.sh [ROUNDS] [IDLE_SECONDS]
set -uo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
idle=${2:-2}
source scripts/packages.sh
scripts/install-deps "${BUILD_PACKAGES[@]}" "${E2E_PACKAGES[@]}" galculator dbus-daemon
# The programs alone, in build/run as scripts/run builds them: no test build's cache is touched.
cmake --preset run >/dev/null
cmake --build --preset run --target tolvarix >/dev/null || exit 1
source tests/e2e/session.sh
c++ -std=c++20 -O2 -o "$work/probe" bench/startup/probe.cpp -lxcb || exit 1
start_desktop || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
# A session bus, as every desktop has: without one, each toolkit tries to start one itself.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; pids+=($pid)"; })"
fi

programs=("$PWD/build/run/ui/tolvarix" /usr/bin/xcalc /usr/bin/galculator)
names=(tolvarix xcalc galculator)
for index in 0 1 2; do "$work/probe" 0 "${programs[index]}" >/dev/null 2>&1; done  # warm the caches
for round in $(seq "$rounds"); do
  for offset in 0 1 2; do  # each round starts with another program
    index=$(((round + offset) % 3))
    "$work/probe" "$idle" "${programs[index]}" 2>/dev/null >>"$work/${names[index]}"
  done
done

calc() { awk "BEGIN {print $1}"; }
median() {  # column file
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{v[NR]=$1} END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%d rounds on %s, idle period %d s\n' "$rounds" "$(uname -m)" "$idle"
printf '%-12s %14s %16s %16s %18s\n' program "mapped (ms)" "CPU to map (ms)" "peak RSS (MiB)" \
  "idle CPU (ms/s)"
for name in "${names[@]}"; do
  map=$(median 1 "$work/$name")
  cpu=$(median 2 "$work/$name")
  rss=$(median 3 "$work/$name")
  busy=$(median 4 "$work/$name")
  declare "map_$name=$map" "rss_$name=$rss" "busy_$name=$busy"
  printf '%-12s %14s %16s %16.1f %18.1f\n' "$name" "$map" "$busy" "$(calc "$rss / 1024")" \
    "$(calc "$cpu / $idle")"
done
printf 'tolvarix / xcalc, time to map:       %.2f (target at most 2.0)\n' \
  "$(calc "$map_tolvarix / $map_xcalc")"
printf 'tolvarix / xcalc, CPU to map:        %.2f (for information)\n' \
  "$(calc "$busy_tolvarix / $busy_xcalc")"
printf 'tolvarix / galculator, time to map:  %.2f (target at most 0.5)\n' \
  "$(calc "$map_tolvarix / $map_galculator")"
printf 'tolvarix peak RSS:                   %.1f MiB (target at most 25)\n' \
  "$(calc "$rss_tolvarix / 1024")"

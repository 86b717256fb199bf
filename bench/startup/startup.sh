#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's start-up and memory against its floor, a bare Qt Widgets window of the same controls
# built here with the same Qt and options (bench/startup/floor.cpp), and beside two calculators a
# user could pick instead: xcalc and galculator. All start on one Xvfb with openbox, in interleaved
# rounds so that every program meets the same machine. For each: the median time from exec to the
# window mapped, the median processor time the program had used by then (all its threads; on a
# busy machine the steadier figure), the median peak resident memory, the median private dirty
# memory once settled, and the processor time used while idle; then the ratios, each with its
# target and MET or NOT MET.
#
# Further programs given as NAME=PATH (another build of tolvarix, say) run in the same rounds and
# are compared with the floor too. On a shared machine, pin the whole run to quiet processors:
#   taskset -c 6,7 bench/startup/startup.sh
# Usage: bench/startup/startup.sh [ROUNDS] [IDLE_SECONDS] [NAME=PATH...]
set -uo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
idle=${2:-2}
shift 2 2>/dev/null || shift $#
source scripts/packages.sh
scripts/install-deps "${BUILD_PACKAGES[@]}" "${E2E_PACKAGES[@]}" galculator dbus-daemon
# The programs alone, in build/run as scripts/run builds them: no test build's cache is touched.
cmake --preset run >/dev/null
cmake --build --preset run --target tolvarix tolvarix-startup-floor >/dev/null || exit 1
# Until a just-linked program is written back to the disk, its pages count as its private dirty
# memory, and have to be copied on the way in.
sync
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

programs=("$PWD/build/run/ui/tolvarix" "$PWD/build/run/bench/startup/tolvarix-startup-floor"
  /usr/bin/xcalc /usr/bin/galculator)
names=(tolvarix floor xcalc galculator)
for extra in "$@"; do
  [[ $extra == ?*=?* ]] || { echo "startup.sh: '$extra' is not NAME=PATH" >&2; exit 2; }
  names+=("${extra%%=*}")
  programs+=("$(realpath "${extra#*=}")")
done
count=${#names[@]}
for index in $(seq 0 $((count - 1))); do  # warm the caches
  "$work/probe" 0 "${programs[index]}" >/dev/null 2>&1
done
for round in $(seq "$rounds"); do
  for offset in $(seq 0 $((count - 1))); do  # each round starts with another program
    index=$(((round + offset) % count))
    "$work/probe" "$idle" "${programs[index]}" 2>/dev/null >>"$work/${names[index]}"
  done
done

calc() { awk "BEGIN {print $1}"; }
median() {  # column file
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{v[NR]=$1} END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
verdict() {  # value limit: MET when value <= limit
  awk -v v="$1" -v l="$2" 'BEGIN {print (v <= l ? "MET" : "NOT MET")}'
}
printf '%d rounds on %s (%s), processors %s, idle period %d s\n' "$rounds" "$(uname -m)" \
  "$(lscpu | sed -n 's/^Model name: *//p')" "$(taskset -pc $$ | sed 's/.*: //')" "$idle"
printf '%-12s %12s %12s %10s %14s %12s\n' program "mapped (ms)" "CPU to map" "peak RSS" \
  "private dirty" "idle CPU"
printf '%-12s %12s %12s %10s %14s %12s\n' "" "" "(ms)" "(MiB)" "(MiB)" "(ms/s)"
for name in "${names[@]}"; do
  map=$(median 1 "$work/$name")
  cpu=$(median 2 "$work/$name")
  rss=$(median 3 "$work/$name")
  busy=$(median 4 "$work/$name")
  dirty=$(median 5 "$work/$name")
  declare "map_$name=$map" "rss_$name=$rss" "busy_$name=$busy" "dirty_$name=$dirty"
  printf '%-12s %12s %12s %10.1f %14.2f %12.1f\n' "$name" "$map" "$busy" "$(calc "$rss / 1024")" \
    "$(calc "$dirty / 1024")" "$(calc "$cpu / $idle")"
done
ratio() { calc "$1 / $2"; }
line() {  # text value target verdict
  printf '%-38s %-10s %-22s %s\n' "$1" "$2" "$3" "$4"
}
floor_ratio=$(ratio "$map_tolvarix" "$map_floor")
line "tolvarix / floor, time to map:" "$(printf %.3f "$floor_ratio")" "(target at most 0.95)" \
  "$(verdict "$floor_ratio" 0.95)"
line "tolvarix / floor, CPU to map:" "$(printf %.3f "$(ratio "$busy_tolvarix" "$busy_floor")")" \
  "(for information)" ""
dirty_excess=$(calc "($dirty_tolvarix - $dirty_floor) / 1024")
line "tolvarix - floor, private dirty:" "$(printf '%+.2f MiB' "$dirty_excess")" \
  "(target at most +1.0)" "$(verdict "$dirty_excess" 1.0)"
xcalc_ratio=$(ratio "$map_tolvarix" "$map_xcalc")
line "tolvarix / xcalc, time to map:" "$(printf %.2f "$xcalc_ratio")" "(target at most 2.0)" \
  "$(verdict "$xcalc_ratio" 2.0)"
line "floor / xcalc, time to map:" "$(printf %.2f "$(ratio "$map_floor" "$map_xcalc")")" \
  "(for information)" ""
galculator_ratio=$(ratio "$map_tolvarix" "$map_galculator")
line "tolvarix / galculator, time to map:" "$(printf %.2f "$galculator_ratio")" \
  "(target at most 0.5)" "$(verdict "$galculator_ratio" 0.5)"
rss_mib=$(calc "$rss_tolvarix / 1024")
line "tolvarix peak RSS:" "$(printf '%.1f MiB' "$rss_mib")" "(target at most 25)" \
  "$(verdict "$rss_mib" 25)"
for name in "${names[@]:4}"; do
  line "$name / floor, time to map:" \
    "$(printf %.3f "$(ratio "$(v="map_$name"; echo "${!v}")" "$map_floor")")" "(for information)" ""
done

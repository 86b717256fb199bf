#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The platform plugin the program runs on is the one Qt chose from the user's settings, and it is
# the only one loaded: the program may load Qt's default plugin early, but never beside or instead
# of one the user's QT_PLUGIN_PATH or QT_QPA_PLATFORM chose. Read from the files the running
# program has mapped. Usage: plugins.sh PROGRAM QT_PLUGIN_DIRECTORY
set -uo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
window_facts || exit 1
start_desktop || exit 1
system_plugins=$(realpath "$2")
mkdir -p "$work/plugins/platforms"
# A copy, not a link: a link would map as the file it names.
cp "$system_plugins/platforms/libqxcb.so" "$work/plugins/platforms/"

# The platform plugins the process has mapped, one path a line, sorted.
mapped_plugins() {
  awk '$6 ~ /\/platforms\/libq[^/]*\.so/ {print $6}' "/proc/$1/maps" 2>/dev/null | sort -u
}

# Whether process $1 has mapped the plugin $2 (and, on X, its window is up: Qt has then loaded its
# plugin), or has ended: either way there is nothing more to wait for. Prints what is mapped.
plugin_settled() {  # pid awaited
  local seen
  seen=$(mapped_plugins "$1")
  echo "$seen"
  if grep -qx -- "$2" <<<"$seen"; then
    [[ $2 != */libqxcb.so ]] && return 0
    xdotool search --pid "$1" --onlyvisible --name "^$caption\$" >/dev/null 2>&1 && return 0
  fi
  ! kill -0 "$1" 2>/dev/null
}

# Starts the program with the settings given, waits until the plugin named by `awaited` is mapped,
# and checks that exactly `expected` is mapped.
run_case() {  # name awaited expected env...
  local name=$1 awaited=$2 expected=$3 seen=""
  shift 3
  env -u QT_PLUGIN_PATH "$@" "$program" >"$work/program.log" 2>&1 &
  local pid=$!
  wait_until "$name: $awaited mapped" plugin_settled "$pid" "$awaited"
  seen=$(mapped_plugins "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  check "$name" "$(tr '\n' ' ' <<<"$seen")" "$expected "
  [ "$seen" = "$expected" ] || cat "$work/program.log"
}

default="$system_plugins/platforms/libqxcb.so"
chosen="$work/plugins/platforms/libqxcb.so"
offscreen="$system_plugins/platforms/libqoffscreen.so"
#        name                                         awaited     expected    settings
run_case "Qt's own plugin, loaded once"               "$default"  "$default"  -u QT_QPA_PLATFORM
run_case "QT_QPA_PLATFORM=xcb: Qt's own plugin"       "$default"  "$default"  QT_QPA_PLATFORM=xcb
run_case "QT_PLUGIN_PATH's plugin, and no other"      "$chosen"   "$chosen"   QT_PLUGIN_PATH="$work/plugins"
run_case "QT_QPA_PLATFORM=offscreen: no xcb plugin"   "$offscreen" "$offscreen" QT_QPA_PLATFORM=offscreen

echo "$failures failed"
[ "$failures" -eq 0 ]

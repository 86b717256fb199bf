#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window from elsewhere (the arm64 package's under qemu-aarch64) started on Xvfb with openbox and
# worked once as a person would: 1 typed over the field's text in the unit the window starts with
# (inch), the mm button clicked, 25.400000 read back from the field, and the window closed by
# Alt+F4. Usage: convert-once.sh COMMAND... (the program with whatever runs it)
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: convert-once.sh COMMAND..." >&2; exit 2; }
source "$(dirname "$0")/session.sh"
window_facts || exit 1

program=$work/program
printf '#!/bin/sh\nexec %s\n' "$(printf '%q ' "$@")" >"$program"
chmod +x "$program"
mm=-1
for i in "${!button_caption[@]}"; do [ "${button_caption[i]}" = mm ] && mm=$i; done
check "the window starts in inch" "${button_caption[start_button]}" inch

start_desktop || exit 1
start_program "$program" || exit 1
xdotool mousemove 0 0
xdotool key ctrl+a
type_text 1
click_button "$mm"
check "1 inch converted by a click on mm" "$(field_text)" 25.400000
xdotool key alt+F4
wait_for_exit
check "closed by Alt+F4: its exit status" "$exit_code" 0
exit $((failures > 0))

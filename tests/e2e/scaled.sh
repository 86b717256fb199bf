#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a 1600 x 1200 screen at 192 pixels per inch (Xft.dpi, as a desktop at 200 %
# scaling sets it), with a window manager: the window is the 96-DPI design enlarged twice, its
# whole frame is centred, and it works as at 96. Usage: scaled.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
SCREEN_WIDTH=1600
SCREEN_HEIGHT=1200
XFT_DPI=192
source "$(dirname "$0")/session.sh"
window_facts || exit 1

start_desktop || exit 1
start_program "$program" || exit 1
xdotool mousemove 0 0

echo "== the window at $XFT_DPI DPI"
width=$(px "$client_width")
height=$(px "$client_height")
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
check "client area in device pixels" "$size" "${width}x$height"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "fixed size" "$(grep -c "minimum size: $width by $height\|maximum size: $width by $height" \
  <<<"$hints")" 2
# The frame's widths are device pixels. The window is placed on the grid of scaled pixels, so
# the frame lies within one scaled pixel of the centre.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ,)
centred_x=$(((SCREEN_WIDTH - width - left - right) / 2))
centred_y=$(((SCREEN_HEIGHT - height - top - bottom) / 2))
off_x=$((client_x - left - centred_x))
off_y=$((client_y - top - centred_y))
echo "      frame at $((client_x - left)),$((client_y - top)), centred is $centred_x,$centred_y"
check "frame centred across" "$((off_x * off_x < $(px 1) * $(px 1)))" 1
check "frame centred down" "$((off_y * off_y < $(px 1) * $(px 1)))" 1

echo "== typing, a click, an error box"
check "$field_start_text selected at start" "$(selected_text)" "$field_start_text"
check "${button_caption[start_button]} down at start" "$(down_button)" "$start_button"
run_scenario "1 inch to mm"
run_scenario "division by zero, mm kept"

echo "== closing"
xdotool key alt+F4
wait_for_exit
check "Alt+F4 ends the program with 0" "$exit_code" 0

echo "$failures failed"
[ "$failures" -eq 0 ]

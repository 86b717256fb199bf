#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on an X server with a window manager, worked as a person would: typed into,
# clicked, its field read through Ctrl+C and the clipboard, its windows through their X11
# properties. The window's design and the rows of its scenarios it runs come from the tests' tables
# through TOLVARIX_WINDOW_FACTS (session.sh). Usage: run.sh PROGRAM [SCREENSHOT.png]
set -uo pipefail
program=$(realpath "$1")
screenshot=${2:-}
source "$(dirname "$0")/session.sh"
has() { grep -qw -- "$2" <<<"$1" && echo yes || echo no; }
window_facts || exit 1

start_desktop || exit 1
start_program "$program" || exit 1
xdotool mousemove 0 0

echo "== the window"
state=$(xprop -id "$window" _NET_WM_STATE)
check "stays on top" "$(has "$state" _NET_WM_STATE_ABOVE)" yes
check "no task-bar entry" "$(has "$state" _NET_WM_STATE_SKIP_TASKBAR)" yes
check "no pager entry" "$(has "$state" _NET_WM_STATE_SKIP_PAGER)" yes
check "a utility window" "$(has "$(xprop -id "$window" _NET_WM_WINDOW_TYPE)" \
  _NET_WM_WINDOW_TYPE_UTILITY)" yes
check "caption" "$(xprop -id "$window" WM_NAME | cut -d'"' -f2)" "$caption"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
check "client area" "$size" "${client_width}x$client_height"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "fixed size" "$(grep -c "minimum size: $client_width by $client_height\|maximum size: \
$client_width by $client_height" <<<"$hints")" 2
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ,)
frame_width=$((client_width + left + right))
frame_height=$((client_height + top + bottom))
check "frame centred across" $((client_x - left)) $(((SCREEN_WIDTH - frame_width) / 2))
check "frame centred down" $((client_y - top)) $(((SCREEN_HEIGHT - frame_height) / 2))
check "active at start" "$(active_window)" "$window"
check "the calculator icon" "$(xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (32 x 32)')" 1

echo "== typing, clicks, the keyboard's way to the unit buttons, Enter"
check "$field_start_text selected at start" "$(selected_text)" "$field_start_text"
check "${button_caption[start_button]} down at start" "$(down_button)" "$start_button"
type_text 5
check "typing replaces the $field_start_text" "$(field_text)" 5
# Rows of the table of window scenarios: each click, shortcut and Enter, and a failed conversion.
for name in "1 inch to mm" "mm, the down button again" "25.4 mm to inch" "product" \
  "other characters are edited in" "Ctrl+2 on 1 inch" "Ctrl+3 on 25.4 mm" \
  "number pad Ctrl+3 on 25.4 mm" "to-stage overflow, mm to micrometres"; do
  run_scenario "$name"
done

echo "== an error box"
begin_scenario "division by zero, mm kept"
wait_for_box && check "a box for $row_typed" yes yes || check "a box for $row_typed" no yes
box_state=$(xprop -id "$box" _NET_WM_STATE)
check "box: caption" "$(xprop -id "$box" WM_NAME | cut -d'"' -f2)" "$caption"
check "box: modal" "$(has "$box_state" _NET_WM_STATE_MODAL)" yes
check "box: above" "$(has "$box_state" _NET_WM_STATE_ABOVE)" yes
check "box: no task-bar entry" "$(has "$box_state" _NET_WM_STATE_SKIP_TASKBAR)" yes
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | cut -d'#' -f2 | tr -d ' ' | tr ',' '\n' |
  xargs -n1 printf '%d\n')
check "box: above the window" "$(awk -v w="$window" -v b="$box" \
  '$1==w {wi=NR} $1==b {bi=NR} END {print (bi > wi) ? "yes" : "no"}' <<<"$stacking")" yes
copied=$(copied_text)
check "box: Ctrl+C copies the caption" "$(sed -n 2p <<<"$copied")" "$caption"
check "box: Ctrl+C copies the message" "$(sed -n 4p <<<"$copied")" "$row_message"
check "box: one OK button" "$(sed -n 6p <<<"$copied" | tr -d ' ')" OK
# Clicks on the window go nowhere while the box is up.
click_button $(((row_down + 1) % ${#button_name[@]}))
check "box: still the only box" "$(boxes | wc -l)" 1
xdotool key Return
wait_for_no_box && check "OK closes the box" yes yes || check "OK closes the box" no yes
wait_until "the window $window active again" is_active "$window"
check "the window is active again" "$(active_window)" "$window"
check "the text is left unselected" "$(unselected_at_end)" ""
type_text x
check "the text is kept, the caret at its end" "$(field_text)" "${row_field}x"
check "${button_caption[row_down]} still down" "$(down_button)" "$row_down"
type_text '1+1'
xdotool key Return
check "the next command works" "$(selected_text)" 2.000000

if [ -n "$screenshot" ]; then
  type_text 1
  click_button 1
  frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
  xwd -id "$frame" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot"
  echo "saved $screenshot"
fi

echo "== minimizing"
# A tool window cannot be minimized: without a task-bar entry it could not be brought back. The
# window manager iconifies it at the request, and the program shows it again: its WM_STATE is
# followed from before the request until it has been Iconic and is Normal again.
xprop -spy -id "$window" WM_STATE >"$work/wm-state" 2>/dev/null &
spy=$!
pids+=("$spy")
wait_until "WM_STATE followed" grep -q 'window state' "$work/wm-state"
iconified_and_back() {
  local states
  states=$(sed -n 's/.*window state: //p' "$work/wm-state" | tr '\n' ' ')
  echo "WM_STATE ${states:-unset}"
  [[ "$states" =~ Iconic\ .*Normal ]]
}
xdotool windowminimize "$window"
wait_until "the window iconified and shown again" iconified_and_back
kill "$spy"
check "still shown after a request to minimize" \
  "$(xwininfo -id "$window" | awk '/Map State/ {print $NF}')" IsViewable

echo "== closing"
xdotool key alt+F4
wait_for_exit
check "Alt+F4 ends the program with 0" "$exit_code" 0
start_program "$program" || exit 1
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ,)
# The close box is the rightmost button of the caption.
xdotool mousemove $((client_x + client_width + right - 10)) $((client_y - top / 2)) click 1
wait_for_exit
check "the close box ends the program with 0" "$exit_code" 0

echo "$failures failed"
[ "$failures" -eq 0 ]

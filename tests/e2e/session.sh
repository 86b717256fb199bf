# SPDX-License-Identifier: MIT
# What the end-to-end runs share: an X server (Xvfb) with a window manager (openbox), the program
# started in it, and the ways a person works it: typing, clicking, and reading what it shows.
# Sourced by run.sh, monkey.sh and scaled.sh; each function fails the run loudly when the program
# does not answer. The window's design (its sizes, captions, names and shortcuts) comes from the
# tests' one table of it through window_facts.
#
# The screen is SCREEN_WIDTH x SCREEN_HEIGHT (1280 x 1024 unless set), at XFT_DPI pixels per inch
# (96 unless set) as a desktop's scaling sets it for its programs (the X resource Xft.dpi).

SCREEN_WIDTH=${SCREEN_WIDTH:-1280}
SCREEN_HEIGHT=${SCREEN_HEIGHT:-1024}
XFT_DPI=${XFT_DPI:-96}
work=$(mktemp -d)
pids=()
session_shell=$BASHPID

# Ends what the session started, last first; only the shell that started it does so, never a
# command substitution that runs the trap on its way out.
stop_session() {
  [ "$BASHPID" = "$session_shell" ] || return 0
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_session EXIT

# One check of a run: prints ok or FAIL with what was seen, and counts the failures.
failures=0
check() {  # name actual expected
  if [ "$2" = "$3" ]; then
    echo "ok    $1"
  else
    echo "FAIL  $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# Sets the design's facts as variables (caption, client_width, button_left[i], ...; see
# tests/scenarios/WindowFacts.cpp) from the program TOLVARIX_WINDOW_FACTS, which the tests'
# registration names.
window_facts() {
  local facts
  facts=$("${TOLVARIX_WINDOW_FACTS:?the path of tolvarix-window-facts}" --shell) || return 1
  eval "$facts"
}

# Sets row_before, row_typed, row_action, row_button, row_number_pad, row_field, row_message and
# row_down from the scenario row named $1 (units as the place of their button, 0 at the left).
scenario_row() {
  local row
  row=$("$TOLVARIX_WINDOW_FACTS" --scenario "$1") || { echo "no scenario '$1'" >&2; exit 1; }
  eval "$row"
}

# Whether a window manager runs: prints the root's _NET_SUPPORTING_WM_CHECK.
wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)
  echo "$check"
  [[ "$check" == *"window id"* ]]
}

# Starts Xvfb on a free display and openbox in it.
start_desktop() {
  start_xvfb "${SCREEN_WIDTH}x${SCREEN_HEIGHT}" "$work/xvfb.log" || return 1
  pids+=("$xvfb_pid")
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  if ! wait_until "openbox to manage the screen (_NET_SUPPORTING_WM_CHECK on the root)" \
    wm_running; then
    cat "$work/openbox.log" "$work/xvfb.log" >&2
    return 1
  fi
  # Set while openbox holds the server: with no client left, the server would reset and forget it.
  if [ "$XFT_DPI" != 96 ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$XFT_DPI"
  fi
}

# The first visible window captioned as the program's, if any.
visible_window() {
  local found
  found=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1)
  echo "${found:-none}"
  [ -n "$found" ]
}

# Starts the program and waits for its window: sets program_pid and window. The window is then
# awaited active, which "active at start" checks.
start_program() {
  "$1" >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  if ! wait_until "a visible window captioned $caption" visible_window; then
    cat "$work/program.log"
    return 1
  fi
  window=$waited_output
  wait_until "the window $window active" is_active "$window" || true
  read -r client_x client_y < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
}

active_window() {
  xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}' | xargs printf '%d\n' 2>/dev/null
}

# Whether the window $1 is the active one; prints the active window.
is_active() {
  local active
  active=$(active_window)
  echo "active window ${active:-none}"
  [ "$active" = "$1" ]
}

# The visible windows with the window's caption other than the main window: the error boxes.
boxes() {
  xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | grep -vx "$window" || true
}

# An error box that is the active window: prints the boxes and the active window.
box_active() {
  local found
  found=$(boxes | head -1)
  echo "boxes: $(boxes | tr '\n' ' ')active: $(active_window)"
  [ -n "$found" ] && [ "$(active_window)" = "$found" ]
}

# Waits for an error box, active; sets box.
wait_for_box() {
  wait_until "an error box, active" box_active || return 1
  box=$(boxes | head -1)
}

no_box() {
  local open
  open=$(boxes)
  echo "boxes: ${open//$'\n'/ }"
  [ -z "$open" ]
}

wait_for_no_box() { wait_until "no error box" no_box; }

# A length of the window's 96-DPI design in device pixels on this screen.
px() { echo $(($1 * XFT_DPI / 96)); }

# xclip stays behind to serve the selection: its output must not hold a caller's pipe open.
clear_clipboard() { printf '' | xclip -selection clipboard -i >/dev/null 2>&1; }

clipboard() {
  timeout "$(scaled_seconds 5)" xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true
}

# Something in the clipboard: prints it.
clipboard_filled() {
  local text
  text=$(clipboard)
  printf '%s' "$text"
  [ -n "$text" ]
}

# What Ctrl+C copies, awaited in the clipboard; empty when nothing comes. The program takes the
# input in the order it was sent, so the copy follows every key and click before it.
copied_text() {
  clear_clipboard
  xdotool key ctrl+c
  wait_until "a copy in the clipboard" clipboard_filled 2>/dev/null || true
  printf '%s\n' "$waited_output"
}

# The selected text of the field. Nothing selected copies nothing, which no wait can tell from a
# copy still to come: a field expected unselected is read with unselected_at_end instead.
selected_text() { copied_text; }

# Empty when the field has nothing selected and the caret at its end, as a person sees it after a
# failed command; otherwise what it shows instead. Shift+Home then selects the whole text, which is
# copied, and Shift+End takes the selection back; the field is left so.
unselected_at_end() {
  local text copied
  xdotool key shift+Home
  copied=$(copied_text)
  xdotool key shift+End
  text=$(field_text)
  xdotool key End
  if [ -n "$text" ] && [ "$copied" = "$text" ]; then
    echo ""
  else
    echo "Shift+Home selects '$copied' of '$text'"
  fi
}

# The whole text of the field; it is selected afterwards.
field_text() {
  xdotool key ctrl+a
  selected_text
}

type_text() { xdotool type --delay 5 -- "$1"; }

# Clicks the unit button at place $1 on the bar (0 at the left) at its centre.
click_button() {
  local x=$((button_left[$1] + button_width[$1] / 2))
  local y=$((bar_top + button_top[$1] + button_height[$1] / 2))
  xdotool mousemove $((client_x + $(px "$x"))) $((client_y + $(px "$y"))) click 1
  xdotool mousemove 0 0
}

# Ctrl with the digit of the unit button at place $1, of the number pad when $2 is 1.
press_shortcut() {
  if [ "${2:-0}" = 1 ]; then
    xdotool key "ctrl+KP_${button_digit[$1]}"
  else
    xdotool key "ctrl+${button_digit[$1]}"
  fi
}

# The places of the unit buttons that show down, by the shade of their faces near their top left
# corners, once: the place when one does, "none" or "many" otherwise (and then fails).
buttons_down() {
  local shot="$work/buttons.pnm" index down=() value
  xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$shot"
  for index in "${!button_name[@]}"; do
    value=$(pamcut -left "$(px $((button_left[index] + 4)))" \
      -top "$(px $((bar_top + button_top[index] + 10)))" -width 1 -height 1 "$shot" |
      pnmtoplainpnm | tail -1 | awk '{print $1}')
    [ "$value" -lt 232 ] && down+=("$index")
  done
  case ${#down[@]} in
    1) echo "${down[0]}" ;;
    0) echo none; return 1 ;;
    *) echo many; return 1 ;;
  esac
}

# The place of the unit button that shows down; "none" or "many" when not exactly one does. The
# toolbar may not be painted yet (a box that covered it has just closed, or the program is still
# taking in queued input), so the window is read until exactly one shows, up to the deadline.
down_button() {
  wait_until "exactly one unit button down" buttons_down 2>/dev/null || true
  echo "$waited_output"
}

# Starts the scenario row named $1 as a person would: makes its unit current by a click on that
# button over a 0 (0 in any unit is 0.000000, selected), types its text over the selection, and
# clicks, presses the shortcut or Enter. Sets the row_ variables.
begin_scenario() {
  scenario_row "$1"
  echo "-- $row_name"
  xdotool key ctrl+a
  type_text 0
  click_button "$row_before"
  check "$row_name: ${button_caption[row_before]} made current by a click" \
    "$(selected_text) $(down_button)" "0.000000 $row_before"
  type_text "$row_typed"
  case $row_action in
    click) click_button "$row_button" ;;
    shortcut) press_shortcut "$row_button" "$row_number_pad" ;;
    enter) xdotool key Return ;;
  esac
}

# Runs the scenario row named $1 (begin_scenario) and checks what the window then shows: the error
# box with its message, closed by Enter; the field, its result selected or its text left
# unselected after an error; the button down. After an error the next command works.
run_scenario() {
  begin_scenario "$1"
  if [ -n "$row_message" ]; then
    if wait_for_box; then
      check "$row_name: a box" yes yes
      check "$row_name: the box's message" "$(copied_text | sed -n 4p)" "$row_message"
      xdotool key Return
      wait_for_no_box
      wait_until "the window $window active again" is_active "$window"
    else
      check "$row_name: a box" no yes
    fi
    check "$row_name: the text is left unselected" "$(unselected_at_end)" ""
  else
    check "$row_name: no box" "$(boxes | wc -l)" 0
    [ "$row_field" = "$row_typed" ] ||
      check "$row_name: the result, selected" "$(selected_text)" "$row_field"
  fi
  check "$row_name: the field" "$(field_text)" "$row_field"
  check "$row_name: ${button_caption[row_down]} down" "$(down_button)" "$row_down"
  if [ -n "$row_message" ]; then
    type_text '1+1'
    xdotool key Return
    check "$row_name: the next command works" "$(selected_text)" 2.000000
  fi
}

ended() {
  ! kill -0 "$1" 2>/dev/null || { echo "$1 running"; return 1; }
}

# Waits for the program to end and sets exit_code to its exit code, or to "running". Runs in the
# shell that started the program, which alone can wait for it.
wait_for_exit() {
  wait_until "the program $program_pid to end" ended "$program_pid" || true
  if kill -0 "$program_pid" 2>/dev/null; then
    exit_code=running
  else
    exit_code=0
    wait "$program_pid" || exit_code=$?
  fi
}

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A bounded monkey run of the real program: random typing, clicks anywhere in the window, Enter,
# and pastes of up to 100,000 bytes, invalid UTF-8 among them. Every error box is closed as it
# opens. The program must never end or stop answering, and at the end the down unit button must
# be the unit of the number in the field, checked by a conversion of a known text.
# Usage: monkey.sh PROGRAM [SECONDS] [SEED]
set -uo pipefail
program=$(realpath "$1")
seconds=${2:-60}
RANDOM=${3:-$$}
echo "seed ${3:-$$}, $seconds s"
source "$(dirname "$0")/session.sh"
window_facts || exit 1

start_desktop || exit 1
start_program "$program" || exit 1

alphabet=(0 1 2 3 4 5 6 7 8 9 . . e E + - '*' / ' ' I N F A x µ 0 1)
paste_bytes() {  # a random text of up to $1 bytes into the clipboard
  local size=$(((RANDOM * 32768 + RANDOM) % $1 + 1)) file="$work/paste"
  case $((RANDOM % 3)) in
    0) head -c "$size" /dev/urandom >"$file" ;;  # mostly invalid UTF-8
    1) tr -dc '0-9.e+*/-' </dev/urandom | head -c "$size" >"$file" ;;
    2) printf '%s' "$((RANDOM % 1000))e$((RANDOM % 5000))*1" >"$file" ;;
  esac
  xclip -selection clipboard -i "$file" >/dev/null 2>&1
}

# Closes every open error box, one at a time, as a person presses Enter in each; each is counted
# in a file, since the closing may run in a subshell of wait_until.
close_boxes() {
  local box
  while [ -n "$(boxes)" ]; do
    box=$(boxes | head -1)
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
    echo "$box" >>"$work/boxes-closed"
    wait_for_no_box || { echo "FAIL  a box does not close"; exit 1; }
  done
}

actions=0
: >"$work/boxes-closed"
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
  case $((RANDOM % 10)) in
    0 | 1 | 2)
      text=""
      for _ in $(seq $((RANDOM % 8 + 1))); do text+=${alphabet[RANDOM % ${#alphabet[@]}]}; done
      type_text "$text" ;;
    3 | 4) xdotool key Return ;;
    5 | 6) click_button $((RANDOM % ${#button_name[@]})) ;;
    7) xdotool mousemove $((client_x + RANDOM % $(px client_width))) \
         $((client_y + RANDOM % $(px client_height))) click 1 ;;
    8) paste_bytes 100000; xdotool key ctrl+v ;;
    9) xdotool key $(((RANDOM % 2)) && echo ctrl+a || echo BackSpace) ;;
  esac
  actions=$((actions + 1))
  # The monkey's pace, about fifty actions a second: not a wait for anything.
  sleep 0.02
  close_boxes
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "FAIL  the program ended after $actions actions"
    cat "$work/program.log"
    exit 1
  fi
done
# Keys sent while the program was busy (with a large paste, say) may still be queued and open
# boxes now. The program takes its input in order: once a text typed now is copied back from the
# field, it has taken all that came before. Boxes are closed as they come until then.
drained() {
  close_boxes
  xdotool key ctrl+a
  type_text 1
  xdotool key ctrl+a
  [ "$(copied_text)" = 1 ] || { boxes; return 1; }
}
if ! wait_until "the program to take all the input sent (1 typed and copied back)" drained; then
  cat "$work/program.log"
  exit 1
fi
echo "$actions actions, $(wc -l <"$work/boxes-closed") boxes closed"

# The program still answers, and the down button is CurrentUnit: converting 1 to the unit that
# is down changes nothing.
xdotool mousemove 0 0
xdotool windowactivate --sync "$window" 2>/dev/null
down=$(down_button)
if ! [[ "$down" =~ ^[0-9]+$ ]]; then
  echo "FAIL  not exactly one unit button down: $down"
  exit 1
fi
field_text >/dev/null
type_text 1
click_button "$down"
result=$(selected_text)
if [ "$result" != 1.000000 ]; then
  echo "FAIL  button $down is down, but 1 converts to '$result'"
  exit 1
fi
echo "ok    button $down is down and is the current unit"
xdotool key alt+F4
wait_for_exit
[ "$exit_code" = 0 ] || { echo "FAIL  exit code $exit_code"; exit 1; }
echo "ok    ends with 0"

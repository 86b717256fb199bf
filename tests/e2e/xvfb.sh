# SPDX-License-Identifier: MIT
# The one way the end-to-end runs start an X server (kept from resetting when its last client
# goes, so that a client never meets it resetting), and wait for anything. Sourced by session.sh
# and wine/run.sh.

# N seconds on this machine, scaled by TOLVARIX_TIMEOUT_SCALE (a positive number, 1 when unset or
# not one) for a slower machine or one under load; printed with two decimals.
scaled_seconds() {
  awk -v seconds="$1" -v scale="${TOLVARIX_TIMEOUT_SCALE:-1}" \
    'BEGIN { if (scale !~ /^[0-9]*\.?[0-9]+$/ || scale + 0 <= 0) scale = 1
             printf "%.2f\n", seconds * scale }'
}

# The one deadline of every wait, in seconds: generous, since a loaded machine runs everything
# several times slower.
wait_seconds=$(scaled_seconds 30)

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, for up to wait_seconds, and sets
# waited_output to what it printed the last time. When it never does, says what was awaited and
# what was last seen, and fails.
wait_until() {
  local what=$1 limit now
  shift
  limit=$(awk -v start="${EPOCHREALTIME/,/.}" -v wait="$wait_seconds" \
    'BEGIN { printf "%.0f\n", (start + wait) * 1000000 }')
  while :; do
    if waited_output=$("$@" 2>&1); then
      return 0
    fi
    now=${EPOCHREALTIME/[.,]/}
    if [ "$now" -ge "$limit" ]; then
      echo "FAIL  waited $wait_seconds s for $what; last seen: '${waited_output:-nothing}'" >&2
      return 1
    fi
    sleep 0.02
  done
}

# The display's number that Xvfb (process $2) wrote into the file $1, once it has; "ended" when
# it ended first.
xvfb_named() {
  if grep -m1 . "$1"; then return 0; fi
  kill -0 "$2" 2>/dev/null || { echo ended; return 0; }
  return 1
}

# Whether the X server of display $1 answers, and its process $2 still runs.
xvfb_answers() {
  kill -0 "$2" 2>/dev/null || { echo "Xvfb ended"; return 0; }
  xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || { echo "no answer"; return 1; }
  echo "answers"
}

# Starts Xvfb on a free display with one screen of SIZE (WIDTHxHEIGHT) at 24 bits, its messages
# in LOG (none by default); exports DISPLAY and sets xvfb_pid, which the caller stops. Xvfb picks
# the display; one started at the same moment by another run may take it first, and this one
# then ends: it is started again, up to three times in all.
start_xvfb() {
  local size=$1 log=${2:-/dev/null} number attempt display
  for attempt in 1 2 3; do
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number" 2>"$log" &
    xvfb_pid=$!
    # Xvfb writes its display's number once it takes clients.
    if wait_until "Xvfb to name its display" xvfb_named "$number" "$xvfb_pid" &&
       [ "$waited_output" != ended ]; then
      display=":$waited_output"
      if wait_until "Xvfb on $display to answer" xvfb_answers "$display" "$xvfb_pid" &&
         [ "$waited_output" = answers ]; then
        rm -f "$number"
        export DISPLAY=$display
        return 0
      fi
    fi
    rm -f "$number"
    echo "Xvfb did not start (attempt $attempt of 3)" >&2
    [ "$log" = /dev/null ] || cat "$log" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  done
  return 1
}

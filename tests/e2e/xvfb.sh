# SPDX-License-Identifier: MIT
# The one way the end-to-end runs start an X server. Sourced by session.sh and wine/run.sh.

# Starts Xvfb on a free display with one screen of SIZE (WIDTHxHEIGHT) at 24 bits, its messages
# in LOG (none by default); exports DISPLAY and sets xvfb_pid, which the caller stops.
start_xvfb() {
  local size=$1 log=${2:-/dev/null} number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number" 2>"$log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
  if ! [ -s "$number" ]; then
    rm -f "$number"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -1 "$number")"
  rm -f "$number"
}

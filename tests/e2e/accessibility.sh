#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screen reader's view: the real program on an X server with a window manager, on a session
# bus of its own with the AT-SPI accessibility bus, walked by accessibility.py. Qt speaks AT-SPI
# without asking the desktop's settings (QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
# Usage: accessibility.sh PROGRAM
set -uo pipefail
if [ -z "${TOLVARIX_OWN_BUS:-}" ]; then
  TOLVARIX_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/session.sh"
window_facts || exit 1

start_desktop || exit 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$program" || exit 1
/usr/bin/python3 "$here/accessibility.py" "$program_pid"
status=$?
xdotool key alt+F4
wait_for_exit
# The accessibility bus's launcher lives as long as the session bus, which ends with this script.
exit "$status"

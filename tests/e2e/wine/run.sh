#!/usr/bin/env bash
# The Windows program end to end under Wine on its own Xvfb, with no window manager: runs the test
# build DRIVER (the real program with a thread that works its window) through RUNNER
# (scripts/wine-run for the x86_64 build, scripts/wine32-run for the i686 one), which prints a line
# per check and "N passed, M failed", and saves screenshots of the window and of an error box as
# PNG files in OUTDIR.
#
# Usage: run.sh RUNNER DRIVER.exe OUTDIR
set -euo pipefail
wine_run=$1
driver=$2
outdir=$3
mkdir -p "$outdir"
rm -f "$outdir"/window.bmp "$outdir"/error.bmp

display=""
for n in $(seq 120 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

log="$outdir/wine-e2e.log"
status=0
DISPLAY=$display timeout 300 "$wine_run" "$driver" "Z:$outdir" | tee "$log" || status=$?

summary=$(tail -n 1 "$log" | tr -d '\r')
if [ "$status" -ne 0 ]; then
  echo "FAILED: the program ended with exit code $status, not 0"
  exit 1
fi
if ! [[ "$summary" =~ ^([0-9]+)\ passed,\ 0\ failed$ ]] || [ "${BASH_REMATCH[1]}" -eq 0 ]; then
  echo "FAILED: $summary"
  exit 1
fi
for shot in window error; do
  if [ -s "$outdir/$shot.bmp" ]; then
    bmptopnm "$outdir/$shot.bmp" 2>/dev/null | pnmtopng >"$outdir/tolvarix-wine-$shot.png"
    echo "saved $outdir/tolvarix-wine-$shot.png"
  fi
done

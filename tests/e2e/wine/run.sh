#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"
rm -f "$outdir"/window.bmp "$outdir"/error.bmp

source "$here/../xvfb.sh"
start_xvfb 1024x768
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT

log="$outdir/wine-e2e.log"
status=0
timeout 300 "$wine_run" "$driver" "Z:$outdir" | tee "$log" || status=$?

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

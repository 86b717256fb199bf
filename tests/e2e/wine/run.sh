#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program end to end under Wine on its own Xvfb, with no window manager: runs the test
# build DRIVER (the real program with a thread that works its window) through RUNNER
# (scripts/wine-run for the x86_64 build, scripts/wine32-run for the i686 one), which prints a line
# per check and "N passed, M failed, K skipped", and saves screenshots of the window and of an
# error box as PNG files in OUTDIR. With SHIPPED, the driver starts that exe (the shipped
# Tolvarix.exe) and works it from outside instead. Passes only when no check failed and at least
# one passed; the skipped ones are counted apart and printed.
#
# Usage: run.sh RUNNER DRIVER.exe OUTDIR [SHIPPED.exe]
set -euo pipefail
wine_run=$1
driver=$2
outdir=$3
shipped=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"
rm -f "$outdir"/window.bmp "$outdir"/error.bmp

source "$here/../xvfb.sh"
start_xvfb 1024x768 || exit 1
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT

log="$outdir/wine-e2e.log"
# The driver waits for each thing it needs up to its own deadline (TOLVARIX_TIMEOUT_SCALE scales
# both); this one only ends a run that hangs.
limit=$(scaled_seconds 300)
status=0
if [ -n "$shipped" ]; then
  # Wine's drive Z: is the root of this machine's file system.
  shipped=$(realpath "$shipped")
  timeout "$limit" "$wine_run" "$driver" --shipped "Z:${shipped//\//\\}" | tee "$log" || status=$?
else
  timeout "$limit" "$wine_run" "$driver" "Z:$outdir" | tee "$log" || status=$?
fi

summary=$(tail -n 1 "$log" | tr -d '\r')
if [ "$status" -eq 124 ]; then
  echo "FAILED: the run did not end within $limit s; the last line was: $summary"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "FAILED: the program ended with exit code $status, not 0"
  exit 1
fi
if ! [[ "$summary" =~ ^([0-9]+)\ passed,\ 0\ failed,\ ([0-9]+)\ skipped$ ]] ||
  [ "${BASH_REMATCH[1]}" -eq 0 ]; then
  echo "FAILED: $summary"
  exit 1
fi
echo "${BASH_REMATCH[1]} checks passed; ${BASH_REMATCH[2]} skipped, which this Wine cannot make"
for shot in window error; do
  if [ -s "$outdir/$shot.bmp" ]; then
    bmptopnm "$outdir/$shot.bmp" 2>/dev/null | pnmtopng >"$outdir/tolvarix-wine-$shot.png"
    echo "saved $outdir/tolvarix-wine-$shot.png"
  fi
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release benchmarks, runs them all in one go and prints the CPU time per item of each
# benchmark (median and minimum of the repetitions) and the ratios of the core's routines to the
# routines they are measured against. A target is judged on the ratio of the medians.
#
# Usage: bench/ratios.sh [--check] [--preset PRESET] [REPETITIONS] [-- BENCHMARK OPTIONS...]
#   REPETITIONS  runs of each benchmark the medians are taken over (default 10)
#   --check      exit with status 1 when a target is not met
#   --preset     the build to measure: linux (the default: the x87 type, and the software one
#                for WriteFixed) or linux-soft (the software extended type throughout)
#   OPTIONS      passed on to tolvarix-bench, such as --benchmark_min_time=0.1
# The JSON report is kept in build/PRESET/bench/ratios.json.
set -euo pipefail

cd "$(dirname "$0")/.."

usage() {
  echo "usage: bench/ratios.sh [--check] [--preset PRESET] [REPETITIONS] [-- OPTIONS...]" >&2
  exit 2
}
check=0
preset=linux
repetitions=10
while [[ $# -gt 0 ]]; do
  case "$1" in
    --check) check=1 ;;
    --preset) [[ $# -ge 2 ]] || usage; preset="$2"; shift ;;
    --) shift; break ;;
    *[!0-9]* | '') usage ;;
    *) repetitions="$1" ;;
  esac
  shift
done

# The linux and linux-soft presets pin TOLVARIX_BENCH on, whatever an earlier configure set.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tolvarix-bench

report=build/$preset/bench/ratios.json
echo "running tolvarix-bench of $preset, $repetitions repetitions of each benchmark..." >&2
# Random interleaving runs the repetitions of all benchmarks in a shuffled order, so a slow spell
# of the machine falls on numerator and denominator alike instead of on one benchmark.
"build/$preset/bench/tolvarix-bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=json "$@" >"$report"

python3 - "$report" "$check" <<'PYTHON'
import json
import sys

report_path, check = sys.argv[1], sys.argv[2] == "1"
with open(report_path) as report_file:
    report = json.load(report_file)

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# CPU time per item by aggregate ("median", "min") and benchmark name, the coefficient of
# variation by benchmark name, and the registration order (the repetitions come shuffled).
per_item = {"median": {}, "min": {}}
spread = {}
family = {}
for run in report["benchmarks"]:
    if run.get("run_type") != "aggregate":
        continue
    name = run["run_name"]
    family[name] = run.get("family_index", len(family))
    aggregate = run["aggregate_name"]
    if aggregate in per_item:
        set_size = run.get("set_size", 1.0)
        per_item[aggregate][name] = run["cpu_time"] * UNIT_NS[run["time_unit"]] / set_size
    elif aggregate == "cv":
        spread[name] = run["cpu_time"]  # a fraction, whatever the time unit

median, fastest = per_item["median"], per_item["min"]
context = report.get("context", {})


# The processor's name, which every figure is given with: the x87 in particular is much slower on
# some processors than on others.
def processor_name():
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "?"


print(f"{processor_name()}; {context.get('host_name', '?')}: {context.get('num_cpus', '?')} CPUs "
      f"at {context.get('mhz_per_cpu', '?')} MHz, {report_path}")
print("CPU time per item in ns: the median of the repetitions, their minimum, and their spread")
print()
print(f"{'benchmark':<24} {'median':>9} {'min':>9} {'cv':>7}")
for name in sorted(family, key=family.get):
    if name in median:
        best = f"{fastest[name]:.2f}" if name in fastest else "-"
        cv = f"{100 * spread[name]:.1f}%" if name in spread else "-"
        print(f"{name:<24} {median[name]:>9.2f} {best:>9} {cv:>7}")

# (numerator, denominator, target or None); a target is an upper bound on the ratio of the
# medians. The ratio of the minimums is shown beside it: on a busy machine it is the steadier.
RATIOS = [
    ("ReadNumber/typed", "fast_float/typed", 0.8),
    ("ReadNumber/results", "fast_float/results", 0.8),
    ("WriteFixed/typical", "to_chars/typical", 0.25),
    ("ScanOperation/ops", "sscanf/ops", 0.15),
    ("ReadNumber/typed", "strtod/typed", None),
    ("ReadNumber/typed", "from_chars/typed", None),
    ("ReadNumber/results", "strtod/results", None),
    ("ReadNumber/results", "from_chars/results", None),
    ("WriteFixed/large", "to_chars/large", None),
    ("WriteFixed/typical", "snprintf/typical", None),
    ("WriteFixed/large", "snprintf/large", None),
    ("WriteFixed/typical", "fmt/typical", None),
    ("WriteFixed/large", "fmt/large", None),
    ("EvaluateCommand/ops", "ScanOperation/ops", None),
    ("ConvertCommand/typed", "ReadNumber/typed", None),
]

print()
print(f"{'ratio':<44} {'median':>7} {'min':>7} {'target':>7}  verdict")
missed = 0
for numerator, denominator, target in RATIOS:
    label = f"{numerator} / {denominator}"
    if numerator not in median or denominator not in median:
        print(f"{label:<44} {'n/a':>7}")
        continue
    ratio = median[numerator] / median[denominator]
    if numerator in fastest and denominator in fastest:
        best = f"{fastest[numerator] / fastest[denominator]:.3f}"
    else:
        best = "-"
    if target is None:
        print(f"{label:<44} {ratio:>7.3f} {best:>7} {'-':>7}  (for information)")
        continue
    met = ratio <= target
    missed += not met
    print(f"{label:<44} {ratio:>7.3f} {best:>7} {'<= ' + format(target, 'g'):>7}  "
          f"{'met' if met else 'NOT MET'}")

# A target judged on benchmarks whose repetitions spread widely says more about the machine than
# about the code: on a shared or busy machine the verdict can change from one run to the next.
noisy = sorted({name for numerator, denominator, target in RATIOS if target is not None
                for name in (numerator, denominator) if spread.get(name, 0.0) > 0.10})
if noisy:
    print()
    print(f"spread above 10% in {', '.join(noisy)}: the machine was busy or shared; judge by "
          "several runs, and by the ratio of the minimums beside the medians")

print()
print("all targets met" if missed == 0 else f"{missed} target(s) not met")
sys.exit(1 if check and missed else 0)
PYTHON

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with the `fuzz` preset and runs each of them, one after the
# other, for the given number of seconds (10 by default).
#
#   fuzz/run.sh [seconds] [target...]
#
# Targets are named without the "fuzz-" prefix: read-number, scan-operation, write-fixed,
# commands, extended; all five run when none is named. Each target starts from its seeds in
# fuzz/seeds/<target>/ and keeps what it finds in fuzz/corpus-<target>/ (not tracked by git), so
# later runs go on from there. A crash, a failed check or a sanitizer report is kept as
# build/fuzz/artifacts/<target>/crash-*; the log of each run is build/fuzz/logs/<target>.log.
#
# Exits 0 when no target found anything, 1 when one did, 2 on a usage or build error. Without
# clang++ or libFuzzer's runtime library it only says so and exits 0.
set -euo pipefail

readonly all_targets=(read-number scan-operation write-fixed commands extended)

seconds="${1:-10}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz/run.sh [seconds] [target...]   (targets: ${all_targets[*]})" >&2
  exit 2
fi
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then targets=("${all_targets[@]}"); fi
for target in "${targets[@]}"; do
  if [[ " ${all_targets[*]} " != *" $target "* ]]; then
    echo "fuzz/run.sh: unknown target '$target' (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

# Clang and its libFuzzer runtime: first where clang++ itself keeps its runtime libraries, then
# where Debian's Clang 14 packages put them.
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz/run.sh: clang++ not found; skipping the fuzz targets"
  exit 0
fi
runtime="$(clang++ -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a"
if [[ ! -f "$runtime" ]]; then
  runtime=""
  for candidate in /usr/lib/llvm-14/lib/clang/14*/lib/linux/libclang_rt.fuzzer-x86_64.a; do
    if [[ -f "$candidate" ]]; then runtime="$candidate"; fi
  done
fi
if [[ -z "$runtime" ]]; then
  echo "fuzz/run.sh: libFuzzer runtime (libclang_rt.fuzzer-x86_64.a) not found; skipping"
  exit 0
fi

cd "$(dirname "$0")/.."
readonly source_dir="$PWD"
readonly build_dir="$source_dir/build/fuzz"

cmake --preset fuzz >/dev/null || exit 2
build_targets=()
for target in "${targets[@]}"; do build_targets+=(--target "fuzz-$target"); done
cmake --build --preset fuzz "${build_targets[@]}" || exit 2

# The longest input worth trying: 8 bytes make a double, 57 the extended target's words; the
# texts go a little past the 255 bytes of the commands' field.
max_len() {
  case "$1" in
    write-fixed) echo 8 ;;
    extended) echo 64 ;;
    *) echo 400 ;;
  esac
}

mkdir -p "$build_dir/logs"
failed=()
summary=()
for target in "${targets[@]}"; do
  corpus="$source_dir/fuzz/corpus-$target"
  seeds="$source_dir/fuzz/seeds/$target"
  artifacts="$build_dir/artifacts/$target"
  log="$build_dir/logs/$target.log"
  mkdir -p "$corpus" "$artifacts"
  inputs=("$corpus")
  if [[ -d "$seeds" ]]; then inputs+=("$seeds"); fi

  echo "== fuzz-$target for ${seconds}s (log: ${log#"$source_dir"/})"
  status=0
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$build_dir/fuzz/fuzz-$target" \
    -max_total_time="$seconds" \
    -max_len="$(max_len "$target")" \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 \
    "${inputs[@]}" >"$log" 2>&1 || status=$?

  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)"
  if [[ $status -ne 0 ]]; then
    failed+=("$target")
    summary+=("fuzz-$target: FOUND A PROBLEM (exit $status), see $log and $artifacts/")
    grep -E 'check failed|ERROR: |runtime error|SUMMARY|Test unit written' "$log" |
      head -n 20 || true
  else
    summary+=("fuzz-$target: ${done_line:-finished (no DONE line in $log)}")
  fi
done

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "targets with findings: ${failed[*]}"
  exit 1
fi

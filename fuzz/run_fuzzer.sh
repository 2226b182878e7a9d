#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the parameter-reading fuzzer with clang, replays every saved crash input, then fuzzes
# for a bounded time (CURVARIUM_FUZZ_SECONDS, 60 by default). A new crash input is kept in
# fuzz/regressions/ so that every later run replays it; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${CURVARIUM_FUZZ_SECONDS:-60}"
build="${CURVARIUM_FUZZ_BUILD:-build/fuzz}"
compiler="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$compiler" ]; then
  echo "fuzz: no clang++ found; scripts/setup.sh installs it" >&2
  exit 1
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build"
fuzzer="$build/bin/read_parameters_fuzzer"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

regressions=()
for input in fuzz/regressions/*; do
  case "$input" in *.md | */\*) ;; *) regressions+=("$input") ;; esac
done
if ((${#regressions[@]})); then
  echo "fuzz: replaying ${#regressions[@]} saved crash inputs"
  "$fuzzer" "${regressions[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
echo "fuzz: fuzzing the parameter reading for $seconds s"
if ! "$fuzzer" "$work/corpus" fuzz/corpus -dict=fuzz/reading.dict -max_total_time="$seconds" \
  -max_len=1024 -timeout=10 -print_final_stats=1 -artifact_prefix=fuzz/regressions/ \
  >"$work/log" 2>&1; then
  tail -n 60 "$work/log" >&2
  echo "fuzz: FAILED; the input is kept in fuzz/regressions/ (commit it as a regression case)" >&2
  exit 1
fi
runs="$(awk '/stat::number_of_executed_units/ {print $2}' "$work/log")"
added="$(awk '/stat::new_units_added/ {print $2}' "$work/log")"
echo "fuzz: $runs inputs in $seconds s ($added new ones found), no crash, no sanitizer report"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang, replays every saved crash input of each, then fuzzes each for a
# bounded time: the parameter reading for CURVARIUM_FUZZ_SECONDS (60 by default), the reading of
# records, examples-log lines and the picture files that carry them for
# CURVARIUM_RECORD_FUZZ_SECONDS (30 by default), and the web page's binding, driven through its
# calls, for CURVARIUM_BINDING_FUZZ_SECONDS (30 by default). A new crash input is kept in the
# fuzzer's regressions folder so that every later run replays it; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${CURVARIUM_FUZZ_BUILD:-build/fuzz}"
compiler="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$compiler" ]; then
  echo "fuzz: no clang++ found; scripts/setup.sh installs it" >&2
  exit 1
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fuzz NAME WHAT SECONDS CORPUS DICTIONARY REGRESSIONS MAX_LEN
fuzz() {
  local name="$1" what="$2" seconds="$3" corpus="$4" dictionary="$5" regressions="$6"
  local max_len="$7"
  local fuzzer="$build/bin/$name"

  local saved=()
  for input in "$regressions"/*; do
    case "$input" in *.md | */\*) ;; *) saved+=("$input") ;; esac
  done
  if ((${#saved[@]})); then
    echo "fuzz: replaying ${#saved[@]} saved crash inputs of $what"
    "$fuzzer" "${saved[@]}"
  fi

  mkdir "$work/$name"
  echo "fuzz: fuzzing $what for $seconds s"
  if ! "$fuzzer" "$work/$name" "$corpus" -dict="$dictionary" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -print_final_stats=1 -artifact_prefix="$regressions/" \
    >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz: FAILED; the input is kept in $regressions/ (commit it as a regression case)" >&2
    exit 1
  fi
  local runs added
  runs="$(awk '/stat::number_of_executed_units/ {print $2}' "$work/$name.log")"
  added="$(awk '/stat::new_units_added/ {print $2}' "$work/$name.log")"
  echo "fuzz: $runs inputs in $seconds s ($added new ones found), no crash, no sanitizer report"
}

fuzz read_parameters_fuzzer "the parameter reading" "${CURVARIUM_FUZZ_SECONDS:-60}" \
  fuzz/corpus fuzz/reading.dict fuzz/regressions 1024
fuzz picture_source_fuzzer "the reading of records and picture files" \
  "${CURVARIUM_RECORD_FUZZ_SECONDS:-30}" fuzz/record_corpus fuzz/record.dict \
  fuzz/record_regressions 4096
fuzz web_binding_fuzzer "the web page's binding" "${CURVARIUM_BINDING_FUZZ_SECONDS:-30}" \
  fuzz/binding_corpus fuzz/record.dict fuzz/binding_regressions 4096

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times curvarium-render end to end (start, draw, encode, write). First its start-up: the
# median of 20 runs of --help and of the one-point dragon curve written as BMP, which must stay
# within 8 ms. Then the heaviest accepted picture of each type against the in-process generation
# time of the same picture (the BM_Generation benchmarks of curvarium_bench): the command must
# stay within 1.3 times the in-process time plus a fixed allowance of 50 ms for starting,
# encoding and writing.
#
# Wall times decide; the processor time (user + system) of the command is shown beside them,
# since it hardly depends on what else the machine is running.
#
# Usage: scripts/bench_render.sh [build folder, default build/default] [runs per case, default 5]
# Exits non-zero when a limit is exceeded.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-5}
startup_runs=20
startup_limit_ms=8
allowance_ms=50

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target curvarium_bench curvarium-render >/dev/null
render="$build/bin/curvarium-render"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "wall cpu": the medians in milliseconds over `count` runs of the renderer with the arguments
# after the count, or "failed".
median_ms() {
  local count="$1"
  shift
  local walls=() cpus=() wall user system
  TIMEFORMAT='%R %U %S'
  for ((i = 0; i < count; i++)); do
    if ! { time "$render" "$@" >/dev/null 2>"$scratch/errors"; } 2>"$scratch/time"; then
      echo "failed: $render $* ($(head -n 1 "$scratch/errors"))" >&2
      echo "failed"
      return
    fi
    read -r wall user system <"$scratch/time"
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')")
  done
  local median='{ t[NR] = $1 } END { printf "%.1f", 1000 * t[int((NR + 1) / 2)] }'
  echo "$(printf '%s\n' "${walls[@]}" | sort -g | awk "$median")" \
    "$(printf '%s\n' "${cpus[@]}" | sort -g | awk "$median")"
}

failed=0

# Start-up: the program alone (--help), and the whole command for a picture that costs next to
# nothing to draw, after one run that brings the program and its libraries into the file cache.
"$render" --type dragoncurve -N 1 -o "$scratch/startup.bmp"
for args in "--help" "--type dragoncurve -N 1 -o $scratch/startup.bmp"; do
  read -r -a words <<<"$args"
  read -r startup_ms startup_cpu_ms <<<"$(median_ms "$startup_runs" "${words[@]}")"
  [ "$startup_ms" != failed ] || exit 1
  verdict=$(awk -v w="$startup_ms" -v l="$startup_limit_ms" \
    'BEGIN { print (w <= l ? "ok" : "too-slow") }')
  printf 'Start-up, %s: %s ms wall, %s ms processor (median of %d; limit %d ms) %s\n' \
    "${args/$scratch\//}" "$startup_ms" "$startup_cpu_ms" "$startup_runs" "$startup_limit_ms" \
    "$verdict"
  [ "$verdict" = ok ] || failed=1
done

printf '%-14s %12s %12s %12s %7s %10s  %s\n' type in-process command "command cpu" ratio limit \
  verdict
# CSV lines: "name",iterations,real_time,cpu_time,ms,,,"label",, where only the name, the label
# and an error message are quoted.
while IFS='|' read -r name in_process_ms label; do
  [[ $name == BM_Generation/* ]] || continue
  read -r -a args <<<"$label"
  read -r command_ms command_cpu_ms <<<"$(median_ms "$runs" "${args[@]}" -o "$scratch/picture.png")"
  if [ "$command_ms" = failed ]; then
    failed=1
    continue
  fi
  read -r limit ratio word <<<"$(awk -v c="$command_ms" -v p="$in_process_ms" \
    -v l="$allowance_ms" 'BEGIN { limit = 1.3 * p + l
      printf "%.0f %.2f %s", limit, c / p, (c <= limit ? "ok" : "too-slow") }')"
  printf '%-14s %9.1f ms %9s ms %9s ms %7s %7s ms  %s\n' "${name#BM_Generation/}" \
    "$in_process_ms" "$command_ms" "$command_cpu_ms" "$ratio" "$limit" "$word"
  [ "$word" = ok ] || failed=1
done < <("$build/bin/curvarium_bench" --benchmark_filter='^BM_Generation/' \
  --benchmark_format=csv 2>/dev/null | awk -F'"' '{ split($3, f, ","); print $2 "|" f[3] "|" $(NF - 1) }')

exit "$failed"

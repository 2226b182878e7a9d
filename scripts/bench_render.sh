#!/usr/bin/env bash
# Times curvarium-render end to end (start, draw, encode, write) for the heaviest accepted
# picture of each type and compares it with the in-process generation time of the same picture
# (the BM_Generation benchmarks of curvarium_bench). The command must stay within 1.3 times the
# in-process time plus a fixed start-up, and that start-up must stay under 50 ms.
#
# Usage: scripts/bench_render.sh [build folder, default build/default] [runs per case, default 5]
# Exits non-zero when a limit is exceeded.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-5}
startup_limit_ms=50

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target curvarium_bench curvarium-render >/dev/null
render="$build/bin/curvarium-render"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

now_us() { echo $(($(date +%s%N) / 1000)); }

# The median wall time in milliseconds (three decimals) of `runs` runs of the renderer.
median_ms() {
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    start=$(now_us)
    if ! "$render" "$@" -o "$scratch/picture.png" 2>"$scratch/errors"; then
      echo "failed: $render $* ($(head -n 1 "$scratch/errors"))" >&2
      echo "failed"
      return
    fi
    end=$(now_us)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1000 }'
}

# Start-up: the whole command for a picture that costs next to nothing to draw.
startup_ms=$(median_ms --type corners -a 1 -b 1 -N 1)
[ "$startup_ms" != failed ] || exit 1

echo "Start-up (one-segment picture, end to end): $startup_ms ms (limit $startup_limit_ms ms)"
printf '%-14s %12s %12s %8s %12s  %s\n' type "in-process" command ratio limit verdict

failed=0
if awk -v s="$startup_ms" -v l="$startup_limit_ms" 'BEGIN { exit !(s >= l) }'; then failed=1; fi

# CSV lines: "name",iterations,real_time,cpu_time,ms,,,"label",, where only the name, the label
# and an error message are quoted.
while IFS='|' read -r name in_process_ms label; do
  [[ $name == BM_Generation/* ]] || continue
  read -r -a args <<<"$label"
  command_ms=$(median_ms "${args[@]}")
  if [ "$command_ms" = failed ]; then
    failed=1
    continue
  fi
  verdict=$(awk -v c="$command_ms" -v p="$in_process_ms" -v l="$startup_limit_ms" \
    'BEGIN { limit = 1.3 * p + l; printf "%.3f %.2f %s", limit, c / p, (c <= limit ? "ok" : "too-slow") }')
  read -r limit ratio word <<<"$verdict"
  printf '%-14s %9.3f ms %9s ms %8s %9s ms  %s\n' "${name#BM_Generation/}" "$in_process_ms" \
    "$command_ms" "$ratio" "$limit" "$word"
  [ "$word" = ok ] || failed=1
done < <("$build/bin/curvarium_bench" --benchmark_filter='^BM_Generation/' \
  --benchmark_format=csv 2>/dev/null | awk -F'"' '{ split($3, f, ","); print $2 "|" f[3] "|" $(NF - 1) }')

exit "$failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the families of pictures of curvarium-render on the 60-frame epicycloid sweep:
#   - the whole command with -j 1 and with -j 2, side by side (hyperfine); two workers should
#     take at most 1 / 1.8 of the time of one;
#   - the time per frame with -j 1 beside the in-process generation time of one frame
#     (BM_SweepFrameGeneration of curvarium_bench);
#   - the peak memory (maximum resident set size) of 10 and of 1000 frames, which should be
#     within 10 % of each other.
# Nothing is decided here: the figures are printed for a person to judge, since they depend on
# the machine and on what else it is running.
#
# Usage: scripts/bench_sweep.sh [build folder, default build/default] [runs, default 10]
# Needs hyperfine (apt-get install hyperfine).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-10}
command -v hyperfine >/dev/null || { echo "bench_sweep.sh needs hyperfine" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target curvarium_bench curvarium-render >/dev/null
render="$build/bin/curvarium-render"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

family=(--type epicycloid -a 42 -b 13 --sweep c=1:9 -d 60 -N 60)
frames=60

echo "== $render ${family[*]} --frames $frames -o anim.gif"
hyperfine --warmup 2 --runs "$runs" --export-json "$scratch/times.json" \
  -n "one worker" "$render ${family[*]} --frames $frames -j 1 -o $scratch/anim.gif" \
  -n "two workers" "$render ${family[*]} --frames $frames -j 2 -o $scratch/anim.gif"
read -r one two <<<"$(python3 -c 'import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(r[0]["mean"] * 1000, r[1]["mean"] * 1000)' "$scratch/times.json")"

generation_ms=$("$build/bin/curvarium_bench" --benchmark_filter='^BM_SweepFrameGeneration$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | awk -F, '/_median"/ { print $3 }')

awk -v one="$one" -v two="$two" -v gen="$generation_ms" -v k="$frames" 'BEGIN {
  printf "-j 1: %.1f ms, -j 2: %.1f ms: two workers %.2f times as fast (wanted 1.8)\n",
    one, two, one / two
  printf "per frame with -j 1: %.2f ms; in-process generation of one frame: %.2f ms (%+.0f %%)\n",
    one / k, gen, 100 * (one / k - gen) / gen
}'

peak_kb() {
  /usr/bin/time -f '%M' "$render" "${family[@]}" --frames "$1" -o "$scratch/anim.gif" \
    2>&1 >/dev/null | tail -n 1
}
small=$(peak_kb 10)
large=$(peak_kb 1000)
awk -v s="$small" -v l="$large" 'BEGIN {
  printf "peak memory: 10 frames %d KB, 1000 frames %d KB (%+.1f %%)\n", s, l, 100 * (l - s) / s
}'

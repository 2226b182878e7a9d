#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Posters against the picture: for the heaviest recommended set of each type, the wall time and
# the peak resident memory (/usr/bin/time) of curvarium-render writing the 401 x 401 PNG and
# the same picture at --scale K (default 10: 4010 x 4010). Each figure is the median of the
# runs. Nothing is asserted; the figures are for reading beside each other.
#
# Usage: scripts/bench_views.sh [build folder, default build/default] [K, default 10] [runs, 3]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
scale=${2:-10}
runs=${3:-3}
render="$build/bin/curvarium-render"
[ -x "$render" ] || cmake --build "$build" --target curvarium-render >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "seconds kilobytes": the medians over the runs of the renderer with these arguments.
measure() {
  local seconds=() kilobytes=()
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -o "$scratch/time" "$render" "$@" -o "$scratch/p.png" 2>/dev/null
    read -r s k <"$scratch/time"
    seconds+=("$s")
    kilobytes+=("$k")
  done
  local middle=$((runs / 2))
  echo "$(printf '%s\n' "${seconds[@]}" | sort -g | sed -n "$((middle + 1))p")" \
    "$(printf '%s\n' "${kilobytes[@]}" | sort -g | sed -n "$((middle + 1))p")"
}

printf '%-14s %4s %10s %10s %12s %12s\n' type row "401 s" "401 MB" "x$scale s" "x$scale MB"
while read -r name row; do
  read -r small_s small_k < <(measure --row "$row" --seed 1)
  read -r large_s large_k < <(measure --row "$row" --seed 1 --scale "$scale")
  printf '%-14s %4s %10s %10.1f %12s %12.1f\n' "$name" "$row" "$small_s" \
    "$(echo "$small_k / 1024" | bc -l)" "$large_s" "$(echo "$large_k / 1024" | bc -l)"
done <<'ROWS'
hopalong 1
circlesquare 7
mandelbrot 12
graphtals 13
epicycloid 15
hypocycloid 25
corners 29
kochsnowflake 32
dragoncurve 38
ROWS

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times one 60-frame zoom written as an animated GIF, WebP, WebM and MP4 and lists beside each
# its wall time, processor time, peak memory and size, one run each. Nothing is decided here:
# the figures are for a person to judge, since they depend on the machine and its load.
#
# Usage: scripts/bench_animations.sh [renderer, default build/default/bin/curvarium-render]
set -euo pipefail
cd "$(dirname "$0")/.."

render=${1:-build/default/bin/curvarium-render}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

zoom=(--row 12 --sweep view=165:155:185:175 --frames 60 --quiet)
printf '%-6s %8s %8s %10s %10s\n' format wall_s cpu_s peak_MB size_KB
for format in gif webp webm mp4; do
  file="$scratch/zoom.$format"
  /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$render" "${zoom[@]}" -o "$file"
  read -r wall user system peak <"$scratch/time"
  awk -v f="$format" -v w="$wall" -v u="$user" -v s="$system" -v p="$peak" \
    -v b="$(stat -c %s "$file")" \
    'BEGIN { printf "%-6s %8s %8.2f %10.1f %10.1f\n", f, w, u + s, p / 1024, b / 1024 }'
done

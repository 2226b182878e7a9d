#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the peak memory (maximum resident set size) and the time of the renderer's outputs
# and inputs that grow with what they are given:
#   - the SVG of a record of ten one-million-point Hopalong generations (--from a PNG);
#   - a --pile of 20 and of 80 hundred-thousand-point Hopalong frames to one SVG;
#   - --batch over /dev/zero, stopped after a few seconds, and over a long log (a million
#     comment lines around three pictures).
# Memory should not grow with the picture, the frames or the log; nothing is decided here: the
# figures are printed for a person to judge.
#
# Usage: scripts/bench_outputs.sh [renderer, default build/default/bin/curvarium-render]
#                                 [seconds for /dev/zero, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."

render=$(realpath "${1:-build/default/bin/curvarium-render}")
zero_seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "PEAK_KB SECONDS" of a command; its own exit status does not matter.
measure() {
  /usr/bin/time -f '%M %e' -o "$scratch/time" "$@" >/dev/null 2>&1 || true
  cat "$scratch/time" | tail -n 1
}

report() {
  read -r kb seconds <<<"$2"
  printf '%-46s %8d KB %8.2f s %s\n' "$1" "$kb" "$seconds" "${3:-}"
}

hopalong=(--type hopalong -b 0.000000449 -c 3 -d 1.0 -M 20 --seed 1)
"$render" "${hopalong[@]}" -a -1.2 --sweep a=-1.2:-1.3 -N 1000000 --frames 10 --pile \
  -o "$scratch/ten.png"
report "SVG of ten 1,000,000-point generations" \
  "$(measure "$render" --from "$scratch/ten.png" -o "$scratch/ten.svg")" \
  "$(stat -c %s "$scratch/ten.svg") bytes"
rm -f "$scratch/ten.svg"

for frames in 20 80; do
  report "--pile of $frames 100,000-point frames to SVG" \
    "$(measure "$render" "${hopalong[@]}" --sweep a=-1.2:-1.3 -N 100000 --frames "$frames" \
      --pile -o "$scratch/pile.svg")" \
    "$(stat -c %s "$scratch/pile.svg") bytes"
  rm -f "$scratch/pile.svg"
done

report "--batch /dev/zero for $zero_seconds s" \
  "$(measure timeout -s INT "$zero_seconds" "$render" --batch /dev/zero -o "$scratch/zero")"

"$render" "${hopalong[@]}" -a -1.2 -N 1000 --print-record -o "$scratch/one.png" >"$scratch/line"
comments() {
  awk 'BEGIN { for (i = 0; i < 500000; ++i) print "# a comment line of the long log, drawing nothing" }'
}
{
  cat "$scratch/line"
  comments
  cat "$scratch/line"
  comments
  cat "$scratch/line"
} >"$scratch/long.log"
report "--batch over a long log" \
  "$(measure "$render" --batch "$scratch/long.log" -o "$scratch/long")" \
  "$(stat -c %s "$scratch/long.log") bytes, $(ls "$scratch/long" | wc -l) pictures"

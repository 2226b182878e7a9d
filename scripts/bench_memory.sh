#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Wall time and peak resident memory (/usr/bin/time) of the renderer's large pictures:
#   zoom     a 16-frame GIF zoom at 8020 x 8020 with -j 1, -j 8 and one worker per processor
#   batch    a batch of 16 pictures of 8020 x 8020 as BMP
#   scale    a Hopalong at --scale 20 as BMP, PNG and GIF
#   pile     --pile sweeps of 100, 200, 400 and 800 frames through a view, as a GIF
#   poster   a 16384 x 16384 Mandelbrot as PNG, which must stay under 200 MB
#   huge     32768 x 32768 Mandelbrot and Corners posters as PNG, drawn whole and drawn as two
#            bands by two processes at once and joined (slow: minutes)
# With --check, a figure beyond its limit (memory that grows with -j, a poster over 200 MB, a
# pile sweep whose time per frame grows with its frames) makes the exit status 1.
#
# Usage: scripts/bench_memory.sh [--check] RENDERER [GROUP...]   (default groups: all but huge)
set -euo pipefail

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
render=$(realpath "${1:?usage: bench_memory.sh [--check] RENDERER [GROUP...]}")
shift
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(zoom batch scale pile poster)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Runs the renderer with these arguments; sets seconds and megabytes.
measure() {
  /usr/bin/time -f '%e %M' -o "$scratch/time" "$render" "$@" >/dev/null 2>"$scratch/err" ||
    echo "  (exit $?: $(head -c 200 "$scratch/err"))"
  read -r seconds kilobytes < <(tail -1 "$scratch/time")
  megabytes=$((kilobytes / 1024))
}

report() {
  printf '%-44s %8s s %7s MB\n' "$1" "$seconds" "$megabytes"
}

over() {
  echo "LIMIT: $1" >&2
  failed=1
}

for group in "${groups[@]}"; do
  case $group in
    zoom)
      peaks=()
      for j in 1 8 default; do
        workers=(-j "$j")
        [ "$j" != default ] || workers=()
        measure --row 1 --seed 1 --size 8020 --sweep view=150:150:250:250 --frames 16 \
          "${workers[@]}" -o "$scratch/zoom.gif"
        report "16-frame 8020^2 GIF zoom -j $j"
        peaks+=("$megabytes")
      done
      # Beyond a few pictures' worth (the 640 MB the pictures under way may take), memory must
      # not depend on the workers.
      if $check && { [ "${peaks[2]}" -gt $((peaks[0] + 700)) ] ||
        [ "${peaks[2]}" -gt $((peaks[1] * 5 / 4 + 50)) ]; }; then
        over "zoom memory grows with -j: ${peaks[*]} MB"
      fi
      ;;
    batch)
      line=$("$render" --row 1 --seed 1 --scale 20 --print-record)
      for _ in $(seq 16); do echo "$line"; done >"$scratch/batch16.txt"
      measure --batch "$scratch/batch16.txt" --format bmp -o "$scratch/batch"
      report "batch of 16 8020^2 BMP"
      if $check && [ "$megabytes" -gt 1200 ]; then over "batch memory $megabytes MB"; fi
      ;;
    scale)
      for format in bmp png gif; do
        measure --row 1 --seed 1 --scale 20 -o "$scratch/hopalong.$format"
        report "--scale 20 Hopalong $format"
        if $check && [ "$megabytes" -gt 150 ]; then over "$format poster memory $megabytes MB"; fi
      done
      ;;
    pile)
      per_frame=()
      for frames in 100 200 400 800; do
        measure --row 1 --seed 1 -N 2000 --view 100:100:300:300 --sweep a=0.5:0.9 \
          --frames "$frames" --pile -o "$scratch/pile.gif"
        report "--pile sweep of $frames frames through a view"
        per_frame+=("$(echo "$seconds / $frames" | bc -l)")
      done
      # Linear: the time per frame of 800 frames within three times that of 100.
      if $check && [ "$(echo "${per_frame[3]} > 3 * ${per_frame[0]} + 0.002" | bc -l)" = 1 ]; then
        over "pile sweep time per frame grows: ${per_frame[*]}"
      fi
      ;;
    poster)
      measure --row 12 --seed 1 --size 16384 -o "$scratch/poster.png"
      report "16384^2 Mandelbrot PNG"
      if $check && [ "$megabytes" -ge 200 ]; then over "16384^2 poster $megabytes MB"; fi
      ;;
    huge)
      for row in 12 29; do
        measure --row "$row" --seed 1 --size 32768 -o "$scratch/whole.png"
        report "32768^2 row $row PNG, one process"
        start=$(date +%s.%N)
        /usr/bin/time -f '%M' -o "$scratch/top" "$render" --row "$row" --seed 1 --size 32768 \
          --rows 0:16384 -o "$scratch/top.png" &
        /usr/bin/time -f '%M' -o "$scratch/bottom" "$render" --row "$row" --seed 1 --size 32768 \
          --rows 16384:32768 -o "$scratch/bottom.png" &
        wait
        bands=$(($(tail -qn1 "$scratch/top" "$scratch/bottom" | sort -g | tail -1) / 1024))
        measure --join "$scratch/top.png" --join "$scratch/bottom.png" -o "$scratch/joined.png"
        join_seconds=$seconds
        join_megabytes=$megabytes
        seconds=$(echo "$(date +%s.%N) - $start" | bc -l | xargs printf '%.2f')
        megabytes=$((bands > join_megabytes ? bands : join_megabytes))
        report "32768^2 row $row, two band processes + join"
        echo "  (the bands at most $bands MB each; the join $join_seconds s, $join_megabytes MB)"
        cmp -s "$scratch/whole.png" "$scratch/joined.png" || over "joined bands differ"
        rm -f "$scratch"/*.png
      done
      ;;
    *)
      echo "bench_memory.sh: unknown group $group" >&2
      exit 1
      ;;
  esac
done
exit $failed

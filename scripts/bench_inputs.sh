#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds curvarium-render the hostile inputs of scripts/make_hostile_inputs.py and shows, for each,
# the peak memory (maximum resident set size from /usr/bin/time -v), the wall time, the exit
# status and the first line of standard error: PNG text chunks that inflate to 8 MiB each (under
# the program's key and under another), a 1 x 1 PNG whose image data inflates to 2 GiB, 60 MiB
# of line ends read for line 5, records of 1000 to 10000 generations, an SVG over 64 MiB and a
# record with a 4 MiB key.
#
# Usage: scripts/bench_inputs.sh RENDERER [OTHER_RENDERER]
# With a second renderer (an older build, say), each input is run by both, one after the other.
# The first renderer must keep every input within 200 MB and 60 s, write no message longer than
# 300 bytes and never report a bare std::bad_alloc; the script exits non-zero otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

renderers=("$@")
if ((${#renderers[@]} == 0)); then
  echo "usage: $0 RENDERER [OTHER_RENDERER]" >&2
  exit 2
fi
limit_kb=200000
limit_s=60

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 scripts/make_hostile_inputs.py "$scratch/in"

cases=(
  "texts_own.png|--from texts_own.png --print-record"
  "texts_foreign.png|--from texts_foreign.png --print-record"
  "image_data.png|--from image_data.png --print-record"
  "lines.txt:5|--from lines.txt:5 -o out.png"
  "record1000.txt|--from record1000.txt -o out.png"
  "record5000.txt|--from record5000.txt -o out.png"
  "record10000.txt|--from record10000.txt -o out.png"
  "large.svg|--from large.svg --print-record"
  "long_key.txt|--from long_key.txt --print-record"
)

failed=0
printf '%-18s %-8s %10s %9s %6s  %s\n' input build "peak (KB)" "time (s)" status "first line of standard error"
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  for index in "${!renderers[@]}"; do
    renderer=$(realpath "${renderers[$index]}")
    status=0
    (cd "$scratch/in" && /usr/bin/time -v "$renderer" "${args[@]}" >/dev/null 2>"$scratch/err") ||
      status=$?
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$scratch/err")
    wall=$(awk -F'): ' '/Elapsed \(wall clock\)/ { print $2 }' "$scratch/err" |
      awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    message=$({ grep -v '^\s' "$scratch/err" || true; } | { grep -v '^Command ' || true; } | head -n 1)
    longest=$({ grep -v '^\s' "$scratch/err" || true; } |
      awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
    printf '%-18s %-8s %10s %9s %6s  %s\n' "$name" "$((index + 1))" "$peak" "$wall" "$status" \
      "${message:0:100}"
    if ((index == 0)); then
      if ((peak > limit_kb)) || awk -v w="$wall" -v l="$limit_s" 'BEGIN { exit !(w > l) }' ||
        ((longest > 300)) || [[ "$message" == *bad_alloc* ]]; then
        echo "bench_inputs: $name is beyond a bound" >&2
        failed=1
      fi
    fi
  done
done
exit "$failed"

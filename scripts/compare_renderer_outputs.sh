#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs two renderers on the same table of commands and compares what they write byte for byte:
# every recommended set in every format, schemes, refusals, piles, sweeps, zoom animations,
# batches, views, posters, records printed and drawn again. For each command the exit status,
# standard output and every file written must be equal. Messages on standard error are listed
# when they differ but do not count as a difference unless --strict-messages is given, since a
# clearer message is allowed to replace an old one.
#
# Usage: scripts/compare_renderer_outputs.sh [--strict-messages] BASELINE-RENDER NEW-RENDER
# Exits 0 when nothing differs, 1 otherwise (each difference is named).
set -euo pipefail
cd "$(dirname "$0")/.."

strict=0
if [ "${1:-}" = --strict-messages ]; then
  strict=1
  shift
fi
[ $# -eq 2 ] || {
  echo "usage: $0 [--strict-messages] BASELINE-RENDER NEW-RENDER" >&2
  exit 1
}
baseline="$(realpath "$1")"
candidate="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One command a line: the renderer's arguments, "|" between them. OUT names the file or folder
# the command writes inside its own scratch folder; IN/ files are prepared below.
commands="$work/commands"
{
  formats=(bmp png gif svg)
  for row in $(seq 1 38); do
    for format in "${formats[@]}"; do
      echo "--row|$row|--seed|1|-o|OUT.$format"
    done
    echo "--row|$row|--seed|1|--print-record"
  done
  # Every scheme over a line of rows that covers all nine types.
  for row in 1 7 12 13 15 25 29 32 38; do
    for scheme in groups inorder random black red green blue; do
      echo "--row|$row|--seed|2|--scheme|$scheme|--start-seed|7|-o|OUT.png"
    done
  done
  # Refusals, arithmetic errors and bad usage.
  cat <<'LINES'
--type|mandelbrot|-a|x|-o|OUT.png
--type|hopalong|-N|0|-o|OUT.png
--type|epicycloid|-a|1e4000|-o|OUT.png
--type|graphtals|-a|-0|-o|OUT.bmp
--type|9|-o|OUT.png
--row|39|-o|OUT.png
--row|12|-o|OUT.tiff
--row|12|--view|0:0:0:401|-o|OUT.png
--row|12|--size|40000|-o|OUT.png
--row|12|--scale|82|-o|OUT.png
--row|15|--view|100:100:300:300|-o|OUT.svg
--type|hopalong|-a|1e300|-b|1e300|-M|1e300|-o|OUT.png
--from|IN/missing.png|-o|OUT.png
LINES
  # Views and posters.
  cat <<'LINES'
--row|12|--zoom|175:165:6|-o|OUT.png
--row|12|--view|100:100:300:300|--size|600|-o|OUT.bmp
--row|15|--view|100:100:300:300|--size|600|-o|OUT.bmp
--row|7|--view|0:0:401:200|--size|300x150|-o|OUT.gif
--row|1|--seed|1|--scale|2|-o|OUT.png
--row|29|--scale|3|--dpi|300|-o|OUT.png
--row|32|--scale|3|-o|OUT.bmp
--row|38|--seed|1|--zoom|200:200:2.5|--print-record
--row|13|--seed|1|--view|50:50:350:350|-o|OUT.png
--row|25|--zoom|200:200:3|-o|OUT.gif
LINES
  # Sweeps, piles and zoom animations.
  cat <<'LINES'
--row|15|--sweep|a=40:44|--frames|4|-o|OUT.gif
--row|15|--sweep|a=40:44|--sweep|N=100:200|--frames|3|-o|OUT%02d.png
--row|1|--seed|1|--sweep|a=-1.5:-1.2|--frames|4|--pile|-o|OUT.png
--row|29|--sweep|b=1:3|--frames|3|--pile|-o|OUT%d.bmp
--row|12|--sweep|view=165:155:185:175|--frames|3|-o|OUT.gif
--row|12|--sweep|view=165:155:185:175|--frames|3|--delay|50|-o|OUT%d.png
--row|32|--sweep|c=1:4|--frames|4|-o|OUT%d.svg
LINES
  # Records drawn again.
  cat <<'LINES'
--from|IN/pile.txt|-o|OUT.png
--from|IN/pile.txt|--print-record
--from|IN/view.txt|-o|OUT.png
--from|IN/examples.txt:2|-o|OUT.bmp
--from|IN/pile.txt|-a|41|-o|OUT.png
LINES
  # Batches and the gallery.
  cat <<'LINES'
--batch|IN/batch.txt|-o|OUT|-j|3
--batch|IN/batch.txt|-o|OUT|--format|bmp|-j|1
--batch|IN/batch.txt|-o|OUT|--format|svg
--gallery|OUT.png
LINES
} >"$commands"

# The inputs, made with the baseline renderer so both sides read the same bytes.
inputs="$work/IN"
mkdir -p "$inputs"
"$baseline" --row 15 --sweep a=40:43 --frames 3 --pile -o "$work/pile.png" >/dev/null 2>&1
"$baseline" --from "$work/pile.png" --print-record >"$inputs/pile.txt"
"$baseline" --row 12 --zoom 175:165:4 --print-record >"$inputs/view.txt"
cat >"$inputs/examples.txt" <<'LINES'
Epicycloid a=42.000000 b=13.000000 c=2.000000 d=7.000000 M=1.000000 N=113
Hypocycloid a=60.000000 b=13.000000 c=2.000000 d=7.000000 M=1.000000 N=200
LINES
{
  echo "# a batch of records and examples lines"
  cat "$inputs/view.txt"
  echo
  sed -n 1p "$inputs/examples.txt"
  echo "not a picture"
  "$baseline" --row 20 --seed 3 --print-record
  "$baseline" --row 3 --seed 3 --print-record
} >"$inputs/batch.txt"

# Runs line $1 of the table with renderer $2 in folder $3/$1: status, output, files.
run_one() {
  local index="$1" render="$2" root="$3"
  local folder="$root/$index"
  mkdir -p "$folder"
  ln -s "$inputs" "$folder/IN"
  local line
  line="$(sed -n "${index}p" "$commands")"
  local IFS='|'
  read -r -a arguments <<<"$line"
  local status=0
  (cd "$folder" && "$render" "${arguments[@]}" --quiet </dev/null >stdout 2>stderr) || status=$?
  echo "$status" >"$folder/status"
}
export -f run_one
export commands inputs

total=$(wc -l <"$commands")
for side in baseline candidate; do
  render="$baseline"
  [ "$side" = candidate ] && render="$candidate"
  seq 1 "$total" | xargs -P "$(nproc)" -I{} bash -c "run_one {} '$render' '$work/$side'"
done

differences=0
messages=0
for index in $(seq 1 "$total"); do
  left="$work/baseline/$index"
  right="$work/candidate/$index"
  line="$(sed -n "${index}p" "$commands" | tr '|' ' ')"
  if ! diff -rq --no-dereference -x stderr "$left" "$right" >"$work/diff" 2>&1; then
    echo "DIFFERS: $line"
    sed 's/^/    /' "$work/diff"
    differences=$((differences + 1))
  elif ! cmp -s "$left/stderr" "$right/stderr"; then
    echo "message differs: $line"
    diff "$left/stderr" "$right/stderr" | grep '^[<>]' | head -n 4 | cut -c 1-300 |
      sed -e 's/^</    before:/' -e 's/^>/    after: /' || true
    messages=$((messages + 1))
  fi
done

statuses="$(cat "$work"/baseline/*/status | sort | uniq -c | awk '{printf "%s exit %s, ", $1, $2}')"
echo "compared $total commands (baseline: ${statuses%, }): $differences differ in files," \
  "status or output, $messages in messages only"
if ((differences > 0 || (strict && messages > 0))); then
  exit 1
fi

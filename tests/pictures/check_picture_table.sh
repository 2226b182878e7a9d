#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the picture table (picture_table.txt, one record a line) with a build's renderer as a
# batch, once as BMP and once as SVG, and compares the listing - each batch's exit status and
# error texts, the SHA-256 of every file written - with picture_table.sha256, which the
# hardware build made. Every build must give the same bytes.
#
# Usage: check_picture_table.sh [--write] RENDERER [WORDS BEFORE THE RENDERER...]
#   e.g. check_picture_table.sh build/default/bin/curvarium-render
#        check_picture_table.sh qemu-aarch64-static build/aarch64/bin/curvarium-render
# --write replaces the expected listing instead of comparing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
write=0
if [ "${1:-}" = "--write" ]; then
  write=1
  shift
fi
command=()
for word in "$@"; do
  if [ -e "$word" ]; then word=$(realpath "$word"); fi
  command+=("$word")
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here/picture_table.txt" "$scratch/table.txt"
cd "$scratch"
for format in bmp svg; do
  mkdir "$format"
  status=0
  "${command[@]}" --batch table.txt -o "$format" --format "$format" --quiet -j 2 \
    2>"$format.errors" || status=$?
  echo "$format exit status $status"
  sed "s/^/$format error: /" "$format.errors"
  (cd "$format" && sha256sum -- *) | sed "s/^/$format /"
done >listing

if ((write)); then
  cp listing "$here/picture_table.sha256"
  echo "wrote $(grep -c . listing) lines to $here/picture_table.sha256"
elif diff -u "$here/picture_table.sha256" listing; then
  echo "picture table: $(grep -c ' [0-9a-f]\{64\} ' listing) files identical"
else
  echo "picture table: the pictures differ from those of the hardware build" >&2
  exit 1
fi

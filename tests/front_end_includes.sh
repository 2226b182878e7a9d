#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a front end includes a header of a library layer below the document other than
# the readers and writers of files it may use itself: front ends reach the library through
# document/* (the picture document, the catalogue, the work on texts) and nothing else.
#
# Usage: front_end_includes.sh SRC_DIR FOLDER...   (FOLDER: a front end's folder in SRC_DIR)
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 SRC_DIR FOLDER..." >&2
  exit 2
fi
src=$1
shift

# The layers below the document.
layers='core|drawing|params|generators|files'
# The headers of those layers a front end may include: reading sources and writing files.
allowed=(
  files/animation_writer.h
  files/band_join.h
  files/descriptor_source.h
  files/file_options.h
  files/gif_file.h
  files/output_file.h
  files/picture_source.h
  files/png_file.h
  files/temporary_files.h
)

status=0
for folder in "$@"; do
  if [ ! -d "$src/$folder" ]; then
    echo "$src/$folder: no such folder" >&2
    status=1
    continue
  fi
  while IFS= read -r hit; do
    header=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$hit")
    ok=0
    for name in "${allowed[@]}"; do
      [ "$header" = "$name" ] && ok=1
    done
    if [ "$ok" = 0 ]; then
      echo "$(cut -d: -f1-2 <<<"$hit"): $header is below the document and reads or writes no file"
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($layers)/" "$src/$folder" || true)
done
exit "$status"

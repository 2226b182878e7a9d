#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages render without a warning from man or a stray emphasis mark, and the
# renderer's page documents every option that `curvarium-render --help` names, the exit
# statuses and examples.
# Usage: check_manual_pages.sh CURVARIUM-RENDER MANUAL-FOLDER
set -uo pipefail
source "$(dirname "$0")/renderer_options.sh"

render="$1"
folder="$2"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for page in "$folder"/curvarium.1.gz "$folder"/curvarium-render.1.gz; do
  [ -f "$page" ] || {
    fail "no manual page $page"
    continue
  }
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  # scdoc takes no emphasis inside a word ("_W_x_H_"): its underscores stay in the text.
  stray="$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null | col -b |
    grep -E '[A-Za-z0-9]_[A-Za-z0-9]+_')"
  [ -z "$stray" ] || fail "$(basename "$page"): emphasis marks left in the text: $stray"
done

text="$(LC_ALL=C MANWIDTH=80 man -l "$folder/curvarium-render.1.gz" 2>/dev/null | col -b)"
options="$(renderer_options "$render")"
[ -n "$options" ] || fail "no options read from $render --help"
# The terms of the option lists, each at the indent of a list's term: a mention in some other
# option's text documents nothing.
terms="$(grep -E '^ {7}-' <<<"$text")"
for option in $options; do
  grep -qE -- "(^|[^-A-Za-z])$option([^-A-Za-z]|$)" <<<"$terms" ||
    fail "the manual page of curvarium-render does not document $option"
done
for heading in "EXIT STATUS" "EXAMPLES"; do
  grep -q "^$heading" <<<"$text" || fail "the manual page of curvarium-render has no $heading"
done
for status in 0 1 2 3; do
  grep -qE "^ +$status\$" <<<"$text" || fail "the manual page does not explain exit status $status"
done

if ((failures)); then exit 1; fi
echo "manual pages checked: $(wc -w <<<"$options") options documented"

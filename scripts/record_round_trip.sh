#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws random accepted parameter sets of random types and colour schemes to PNG without a seed,
# draws each again with --from, and checks that the two files are the same bytes: the same
# pixels, the same record and the same examples line. Exits non-zero on any difference.
# Usage: scripts/record_round_trip.sh [COUNT [SEED [CURVARIUM-RENDER]]]
set -euo pipefail
cd "$(dirname "$0")/.."

count="${1:-200}"
seed="${2:-$RANDOM}"
render="$(realpath "${3:-build/default/bin/curvarium-render}")"
[ -x "$render" ] || {
  echo "round trip: no renderer at $render; build first" >&2
  exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One parameter set a line, its arguments separated by "|". Texts vary in form as a user types
# them: leading blanks, many decimals, exponents, hexadecimal N.
awk -v count="$count" -v seed="$seed" '
  function uniform(lo, hi) { return lo + rand() * (hi - lo) }
  function whole(lo, hi) { return int(uniform(lo, hi + 1)) }
  function real_text(lo, hi, value, form) {
    value = uniform(lo, hi)
    form = whole(0, 5)
    if (form == 0) return sprintf("%.2f", value)
    if (form == 1) return sprintf(" %.9f", value)
    if (form == 2) return sprintf("%.6e", value)
    if (form == 3) return sprintf("  %.1f", value)
    return sprintf("%.14g", value)
  }
  function whole_text(lo, hi, value, form) {
    value = whole(lo, hi)
    form = whole(0, 3)
    if (form == 0) return sprintf("$%X", value)
    if (form == 1) return sprintf(" %d", value)
    return sprintf("%d", value)
  }
  BEGIN {
    srand(seed)
    for (i = 0; i < count; ++i) {
      type = whole(0, 8)
      args = "--type|" type "|--scheme|" whole(0, 6)
      if (type == 0) {
        args = args "|-a|" real_text(-20, 20) "|-b|" real_text(-20, 20) "|-c|" real_text(-20, 20)
        args = args "|-d|" real_text(-5, 5) "|-M|" real_text(0.5, 60) "|-N|" whole_text(100, 60000)
      } else if (type == 1) {
        args = args "|-M|" real_text(0.001, 30)
      } else if (type == 2) {
        args = args "|-N|" whole_text(7, 100)
      } else if (type == 3) {
        split("1|2|2.0| 1|1e0|2.000000", choices, "|")
        args = args "|-a|" choices[whole(1, 6)] "|-N|" whole_text(1000, 100000)
      } else if (type == 4 || type == 5) {
        args = args "|-a|" real_text(0.5, 150) "|-b|" real_text(0.5, 150) "|-c|" real_text(0.1, 3)
        args = args "|-d|" real_text(3, 200) "|-N|" whole_text(1, 60)
      } else if (type == 6) {
        args = args "|-a|" whole(1, 200) "|-b|" whole(1, 200) ".0|-N|" whole_text(1, 300)
      } else if (type == 7) {
        args = args "|-a|" whole(3, 20) "|-c|" sprintf("%.4f", uniform(0.5, 0.6))
        args = args "|-N|" whole_text(1, 6)
      } else {
        args = args "|-N|" whole_text(1, 200000)
      }
      print args
    }
  }' >"$work/sets"

identical=0
failed=0
line=0
while IFS='|' read -r -a args; do
  line=$((line + 1))
  status=0
  (cd "$work" && "$render" "${args[@]}" -o a.png 2>/dev/null) || status=$?
  # 3: an arithmetic error inside the generator; the picture drawn until then is written.
  if [ "$status" != 0 ] && [ "$status" != 3 ]; then
    echo "set $line refused (exit $status): ${args[*]}" >&2
    failed=$((failed + 1))
    continue
  fi
  again=0
  (cd "$work" && "$render" --from a.png -o b.png 2>/dev/null) || again=$?
  if [ "$again" = "$status" ] && cmp -s "$work/a.png" "$work/b.png"; then
    identical=$((identical + 1))
  else
    echo "set $line drawn again differently (exit $status, then $again): ${args[*]}" >&2
    failed=$((failed + 1))
  fi
done <"$work/sets"

echo "round trip: $identical of $count random sets (seed $seed) drawn again from their PNG" \
  "to the same bytes"
[ "$failed" = 0 ]

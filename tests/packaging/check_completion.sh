#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of curvarium-render: it sources cleanly in a non-interactive bash and
# completes every option that `curvarium-render --help` names and no other, every picture type
# and colour scheme name, recommended set numbers and file names.
# Usage: check_completion.sh CURVARIUM-RENDER COMPLETION-SCRIPT
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/renderer_options.sh"

render="$1"
script="$(realpath "$2")"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

sourced="$(bash --norc --noprofile -c 'set -eu; source "$1"; complete -p curvarium-render' _ \
  "$script" 2>&1)"
[ "$sourced" = "complete -F _curvarium_render curvarium-render" ] ||
  fail "sourcing the completion: $sourced"

# The candidates, sorted, for the command line "curvarium-render WORD...", completing the last
# word, as bash splits it (so "--type=h" is given as "--type" "=" "h").
complete_line() {
  (cd "$scratch" && bash --norc --noprofile -c '
    set -u
    source "$1"
    shift
    COMP_WORDS=(curvarium-render "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _curvarium_render curvarium-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "$@" 2>&1 | sort)
}

expect() {
  local expected="$1"
  shift
  local got
  got="$(complete_line "$@" | paste -sd ' ')"
  [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}

touch "$scratch/tree.png" "$scratch/twig.svg" "$scratch/other.bmp"
mkdir "$scratch/trips"
expect "hopalong hypocycloid" --type h
expect "hopalong" --type hop
expect "hopalong" --type = ho
expect "hypocycloid" --type hy
expect "inorder" --scheme in
expect "3 30 31 32 33 34 35 36 37 38" --row 3
expect "tree.png trips twig.svg" -o t
expect "tree.png trips twig.svg" --gallery t
expect "--scale --scheme --seed --size --start-seed --sweep" --s
expect "" -a 1
expect "" --seed ""
expect "M= N= a= b= c= d=" --sweep ""
expect "" --sweep a =
expect "" --sweep a = 1
expect "--pile" --row 7 --sweep b=1:2 --frames 3 --pi
expect "svg" --batch log.txt --format s
expect "tree.png trips twig.svg" --batch t

options="$(renderer_options "$render")"
offered="$(complete_line -)"
for option in $options; do
  grep -qx -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done
for word in $offered; do
  grep -qx -- "$word" <<<"$options" || fail "the completion offers $word, which --help does not name"
done
# Every name the help lists after "picture type:" and "colour scheme:" completes from its start.
for kind in type scheme; do
  case $kind in
    type) label="picture type" ;;
    scheme) label="colour scheme" ;;
  esac
  names="$("$render" --help | grep "$label:" | sed -E 's/.*or //; s/ \(.*//; s/,//g')"
  [ -n "$names" ] || fail "no $kind names read from $render --help"
  for name in $names; do
    complete_line "--$kind" "${name:0:2}" | grep -qx "$name" ||
      fail "the completion does not complete --$kind ${name:0:2} to $name"
  done
done

if ((failures)); then exit 1; fi
echo "completion checked: $(wc -w <<<"$options") options"

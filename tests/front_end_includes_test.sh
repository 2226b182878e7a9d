#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# front_end_includes.sh on a small front end of its own: the document's headers and the file
# readers and writers pass; a header of a lower layer fails, named with its file and line,
# whichever folder of several holds it, however the include is spaced or bracketed.
# Usage: front_end_includes_test.sh FRONT_END_INCLUDES_SH
set -uo pipefail
check="$1"
src="$(mktemp -d)"
trap 'rm -rf "$src"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$src/good" "$src/bad"
cat >"$src/good/main.cpp" <<'CPP'
#include <string>

#include "document/catalogue.h"
#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_source.h"
#include "good/other.h"
CPP
cat >"$src/good/other.h" <<'CPP'
#include "document/texts.h"
CPP

if ! out="$(bash "$check" "$src" good 2>&1)"; then fail "the allowed includes were refused: $out"; fi

printf '#include "document/texts.h"\n  #  include "params/view.h"\n' >"$src/bad/view.h"
out="$(bash "$check" "$src" good bad 2>&1)"
status=$?
[ "$status" = 1 ] || fail "a lower layer's header passed (exit $status): $out"
grep -q "bad/view.h:2: params/view.h" <<<"$out" || fail "the refusal does not name the file and line: $out"
grep -q "good/" <<<"$out" && fail "an allowed include was named: $out"

rm "$src/bad/view.h"
echo '#include "generators/program_state.h"' >"$src/bad/state.cpp"
bash "$check" "$src" good bad >/dev/null 2>&1 && fail "a generators header in a .cpp file passed"

echo '#include <files/png_file.h>' >"$src/good/writer.cpp"
echo '#include <core/real6.h>' >"$src/bad/state.cpp"
out="$(bash "$check" "$src" good bad 2>&1)"
[ "$out" = "$src/bad/state.cpp:1: core/real6.h is below the document and reads or writes no file" ] ||
  fail "an include in angle brackets was not read as one: $out"

bash "$check" "$src" good missing >/dev/null 2>&1 && fail "a folder that does not exist passed"

exit "$failures"

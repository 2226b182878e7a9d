#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program's own options, run as a user runs them: --help and --version answer
# without any display and exit 0; an argument the program and the toolkit do not know ends it
# with a one-line error and status 1 before a window opens.
# Usage: window_command_line_test.sh CURVARIUM VERSION
set -uo pipefail

program="$1"
version="$2"
failures=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The toolkit's own complaint about a missing runtime folder is not what is tested here.
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the program; sets status, out and err. A display-less environment unless told otherwise.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="${platform:-xcb}" \
    timeout 30 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
}

# arguments | expected first line of standard output
while IFS='|' read -r args first_line; do
  read -ra words <<<"$args"
  run "${words[@]}"
  [ "$status" -eq 0 ] || fail "curvarium $args: status $status, $err"
  [ -z "$err" ] || fail "curvarium $args wrote to standard error: $err"
  [ "$(head -n 1 <<<"$out")" = "$first_line" ] ||
    fail "curvarium $args: first line '$(head -n 1 <<<"$out")', expected '$first_line'"
done <<EOF_CASES
--version|curvarium $version
--help|Usage: curvarium [--help | --version] [toolkit options]
-h|Usage: curvarium [--help | --version] [toolkit options]
-style fusion --version|curvarium $version
EOF_CASES

run --version
grep -q "GPL-3.0-or-later" <<<"$out" || fail "--version does not name the licence: $out"

# The toolkit takes its own -platform; what is left over is refused.
while IFS='|' read -r args message; do
  read -ra words <<<"$args"
  platform=offscreen run "${words[@]}"
  [ "$status" -eq 1 ] || fail "curvarium $args: status $status, expected 1"
  [ "$err" = "$message" ] || fail "curvarium $args: error '$err', expected '$message'"
  [ -z "$out" ] || fail "curvarium $args wrote to standard output: $out"
done <<EOF_CASES
--bogus|curvarium: unknown option '--bogus' (see curvarium --help)
-platform offscreen picture.png|curvarium: unexpected argument 'picture.png' (see curvarium --help)
EOF_CASES

if ((failures)); then exit 1; fi
echo "all window command-line cases passed"

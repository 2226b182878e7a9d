#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test; non-zero on any failure:
# the optimised build's tests (the real-window test among them, and the checks of the desktop
# files, manual pages and completion), the Debian package built from the release preset and
# checked unpacked, the library and its unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and bounded fuzzing runs of the parameter reading and of the
# reading of records and the picture files that carry them.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() {
  local name="$1"
  shift
  local from=$SECONDS
  "$@"
  echo "== $name: $((SECONDS - from)) s"
}

step "set-up" bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
step "configure" cmake --preset default
step "build" cmake --build --preset default
step "tests" ctest --preset default
step "package" bash scripts/check_package.sh
step "sanitizer configure" cmake --preset sanitizer
step "sanitizer build" cmake --build --preset sanitizer
step "sanitizer tests" ctest --preset sanitizer
step "fuzzing" bash fuzz/run_fuzzer.sh
echo "== all passed in $((SECONDS - started)) s"

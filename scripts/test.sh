#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test; non-zero on any failure:
# the optimised build's tests (the real-window test among them, and the checks of the desktop
# files, manual pages and completion), the Debian package built from the release preset and
# checked unpacked, the Python module installed with pip into a fresh virtual environment, the library and its unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and bounded fuzzing runs of the parameter reading and of the
# reading of records and the picture files that carry them; then the cross builds: the whole
# non-window suite with the software arithmetic on x86-64, and the ARM64 build's library,
# renderer, core tests and picture table under qemu, and the WebAssembly build's renderer, core
# and params tests and picture table under Node.js with the web page on it in headless Chromium.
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
step "pip install" bash scripts/check_pip_install.sh
step "sanitizer configure" cmake --preset sanitizer
step "sanitizer build" cmake --build --preset sanitizer
step "sanitizer tests" ctest --preset sanitizer
step "fuzzing" bash fuzz/run_fuzzer.sh
step "software configure" cmake --preset software
step "software build" cmake --build --preset software
step "software tests" ctest --preset software
# The differential test's seed and counts, which ctest shows only for a failure.
grep -A 17 '^seed .*CURVARIUM_DIFFERENTIAL_SEED' build/software/Testing/Temporary/LastTest.log
# The ARM64 build runs only the core's runner besides the picture table (see the preset).
step "aarch64 configure" cmake --preset aarch64
step "aarch64 build" cmake --build --preset aarch64
step "aarch64 tests" ctest --preset aarch64
step "wasm libraries" bash scripts/wasm_deps.sh
step "wasm configure" cmake --preset wasm
step "wasm build" cmake --build --preset wasm
step "wasm tests" ctest --preset wasm
step "web tests" bash scripts/test_web.sh
echo "== all passed in $((SECONDS - started)) s"

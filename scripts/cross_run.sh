#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built curvarium-render with the host's files and arguments, as the native one is
# run: the ARM64 build (preset aarch64) under qemu-aarch64-static, the WebAssembly build (preset
# wasm) under Node.js.
#
# Usage: scripts/cross_run.sh aarch64|wasm ARGS...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-}
shift || true
case "$target" in
  aarch64)
    exec qemu-aarch64-static "$root/build/aarch64/bin/curvarium-render" "$@"
    ;;
  wasm)
    exec node --no-experimental-fetch "$root/build/wasm/bin/curvarium-render.js" "$@"
    ;;
  *)
    echo "usage: scripts/cross_run.sh aarch64|wasm ARGS..." >&2
    exit 1
    ;;
esac

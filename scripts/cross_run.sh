#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built curvarium-render with the host's files and arguments, as the native one is
# run: the ARM64 build (preset aarch64) under qemu-aarch64-static.
#
# Usage: scripts/cross_run.sh aarch64 ARGS...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-}
shift || true
case "$target" in
  aarch64)
    exec qemu-aarch64-static "$root/build/aarch64/bin/curvarium-render" "$@"
    ;;
  *)
    echo "usage: scripts/cross_run.sh aarch64 ARGS..." >&2
    exit 1
    ;;
esac

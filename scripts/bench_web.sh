#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's speed beside the native renderer's (web/bench/page_bench.mjs): a link to its
# finished picture, every recommended set, a frame zoom and a wheel step, and the bytes of a
# first visit compressed. Builds the site and the default renderer first. Nothing is asserted.
# CURVARIUM_BENCH_RUNS sets the runs of each figure (median; 5 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --build-only >/dev/null
cmake --build build/default --target curvarium-render >/dev/null
npm ci --prefix web --no-audit --no-fund >/dev/null
node web/bench/page_bench.mjs

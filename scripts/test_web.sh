#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's browser tests: builds the site with the wasm preset, installs the test
# packages exactly as locked, and runs web/tests in Debian's headless Chromium against the
# native renderer of the default build (built before this runs).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --build-only
npm ci --prefix web --no-audit --no-fund
node --test web/tests/latin1.test.mjs web/tests/page.test.mjs web/tests/views.test.mjs \
  web/tests/pool.test.mjs web/tests/touch.test.mjs web/tests/offline.test.mjs \
  web/tests/screens.test.mjs

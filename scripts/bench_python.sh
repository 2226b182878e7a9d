#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the Python module against the library: the time per call of curvarium.draw() for a
# one-point picture beside the in-process C++ time of the same work (BM_OnePointDocument of
# curvarium_bench: a fresh picture document, the generation, the RGB bytes and the record), and
# heavy pictures drawn by two threads against one, and by two processes (what the machine
# allows two drawings at once). Reports only; the machine's other load shows in the figures,
# so run it on a quiet machine.
#
# Usage: scripts/bench_python.sh [build folder, default build/default] [calls per run, default
# 2000] [passes over the heavy pictures per thread, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
shift $(($# > 0 ? 1 : 0))
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target curvarium_bench curvarium_python >/dev/null

"$build/bin/curvarium_bench" --benchmark_filter='^BM_OnePointDocument$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E '^BM_OnePointDocument_(median|mean)'
PYTHONPATH="$build/python" /usr/bin/python3 bench/python_bench.py "$@"

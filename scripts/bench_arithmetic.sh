#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The software 80-bit arithmetic against the x87 unit, end to end: every recommended set drawn
# by the renderer of a hardware build and of a software build, and for each picture type the
# set that takes the hardware build longest, with both times and their ratio side by side.
#
# Times are the median processor time (user + system) of the whole command over the runs, since
# it hardly depends on what else the machine is running; the wall time's median is shown beside.
#
# A second software build given as fourth argument (an earlier version, say) is timed in the
# same run and shown as a column of its own before the first, with its ratio.
#
# Beside the whole renderer, whose times include start-up, files and every core, the generator
# benchmarks of each type's heaviest picture are timed in process on one thread (Google
# Benchmark's median processor time over `runs` repetitions), where both builds have
# curvarium_bench; the software preset leaves benchmarks out, so give a software build made with
#   cmake --preset software -B build/software-bench -DCURVARIUM_BUILD_BENCHMARKS=ON
#
# An earlier build's curvarium_bench, when it has one, gets a column in process too.
#
# Where a WebAssembly build is present (preset wasm; WASM_BUILD, default build/wasm), its
# renderer runs under Node.js 20 (as scripts/cross_run.sh wasm runs it) on each type's heaviest
# set beside the native software renderer pinned to one processor, since the module draws on
# one thread: the median wall times and their ratio, the time of a renderer that draws nothing
# (--version), which is start-up alone, and the time beyond it.
#
# Usage: scripts/bench_arithmetic.sh [hardware build, default build/default]
#                                    [software build, default build/software] [runs, default 5]
#                                    [earlier software build]
set -euo pipefail
cd "$(dirname "$0")/.."

hardware_build=${1:-build/default}
software_build=${2:-build/software}
hardware=$hardware_build/bin/curvarium-render
software=$software_build/bin/curvarium-render
runs=${3:-5}
earlier_build=${4:-}
earlier=${4:+$4/bin/curvarium-render}
wasm_build=${WASM_BUILD:-build/wasm}
rows=38
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "cpu wall": the medians in milliseconds over `runs` runs of a renderer drawing row `row`; the
# renderer is the command after the row, and a row of 0 runs it with --version instead.
median_ms() {
  local row="$1"
  shift
  local cpus=() walls=() wall user system arguments=(--row "$row" --seed 1 -o "$scratch/picture.bmp")
  [[ $row == 0 ]] && arguments=(--version)
  TIMEFORMAT='%R %U %S'
  for ((i = 0; i < runs; i++)); do
    { time "$@" "${arguments[@]}" >/dev/null; } 2>"$scratch/time"
    read -r wall user system <"$scratch/time"
    cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')")
    walls+=("$wall")
  done
  local median='{ t[NR] = $1 } END { printf "%.0f", 1000 * t[int((NR + 1) / 2)] }'
  echo "$(printf '%s\n' "${cpus[@]}" | sort -g | awk "$median")" \
    "$(printf '%s\n' "${walls[@]}" | sort -g | awk "$median")"
}

for ((row = 1; row <= rows; row++)); do
  type=$("$hardware" --row "$row" --print-record | sed 's/.* type=\([a-z]*\) .*/\1/')
  read -r hardware_cpu hardware_wall <<<"$(median_ms "$row" "$hardware")"
  read -r software_cpu software_wall <<<"$(median_ms "$row" "$software")"
  earlier_cpu=0 earlier_wall=0
  if [[ -n $earlier ]]; then
    read -r earlier_cpu earlier_wall <<<"$(median_ms "$row" "$earlier")"
  fi
  echo "$type $row $hardware_cpu $hardware_wall $software_cpu $software_wall" \
    "$earlier_cpu $earlier_wall"
done >"$scratch/rows"

ratio() {
  awk -v s="$1" -v h="$2" 'BEGIN { printf "%.2f", s / (h > 0 ? h : 1) }'
}

if [[ -n $earlier ]]; then
  printf '%-14s %4s %14s %14s %7s %14s %7s\n' type row "hardware ms" "earlier ms" ratio \
    "software ms" ratio
else
  printf '%-14s %4s %14s %14s %7s\n' type row "hardware ms" "software ms" ratio
fi
# The heaviest set of each type, in the order the types first come up.
awk '!($1 in heaviest) { order[++types] = $1 }
     !($1 in heaviest) || $3 > heaviest[$1] { heaviest[$1] = $3; line[$1] = $0 }
     END { for (i = 1; i <= types; i++) print line[order[i]] }' "$scratch/rows" >"$scratch/heaviest"
while read -r type row hardware_cpu hardware_wall software_cpu software_wall earlier_cpu \
  earlier_wall; do
  printf '%-14s %4d %6d (%5d)' "$type" "$row" "$hardware_cpu" "$hardware_wall"
  if [[ -n $earlier ]]; then
    printf ' %6d (%5d) %7s' "$earlier_cpu" "$earlier_wall" "$(ratio "$earlier_cpu" "$hardware_cpu")"
  fi
  printf ' %6d (%5d) %7s\n' "$software_cpu" "$software_wall" \
    "$(ratio "$software_cpu" "$hardware_cpu")"
done <"$scratch/heaviest"
echo "(processor time, wall time in brackets; median of $runs runs)"

# The heaviest picture of each type in process, one thread: "name milliseconds" per line.
benchmarks='^BM_(Mandelbrot/workers:1|GraphtalsFern|GraphtalsTree|KochSnowflake|Hopalong|'\
'CircleSquare/workers:1|Epicycloid|Hypocycloid|DragonCurve|Corners)$'
in_process() {
  "$1/bin/curvarium_bench" --benchmark_filter="$benchmarks" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v runs="$runs" '$1 ~ /_median"$/ || (runs == 1 && $1 ~ /^"BM_/) {
      name = $1; gsub(/"/, "", name); gsub(/^BM_|_median$|\/workers:1/, "", name)
      scale = $5 == "ns" ? 1e-6 : $5 == "us" ? 1e-3 : $5 == "s" ? 1e3 : 1
      printf "%s %.3f\n", name, $4 * scale }'
}
echo
if [[ -x $hardware_build/bin/curvarium_bench && -x $software_build/bin/curvarium_bench ]]; then
  in_process "$hardware_build" | sort >"$scratch/hardware_bench"
  in_process "$software_build" | sort >"$scratch/software_bench"
  if [[ -n $earlier_build && -x $earlier_build/bin/curvarium_bench ]]; then
    in_process "$earlier_build" | sort >"$scratch/earlier_bench"
    printf '%-14s %14s %14s %7s %14s %7s\n' benchmark "hardware ms" "earlier ms" ratio \
      "software ms" ratio
    join "$scratch/hardware_bench" "$scratch/earlier_bench" | join - "$scratch/software_bench" |
      while read -r name hardware_ms earlier_ms software_ms; do
        printf '%-14s %14.2f %14.2f %7s %14.2f %7s\n' "$name" "$hardware_ms" "$earlier_ms" \
          "$(ratio "$earlier_ms" "$hardware_ms")" "$software_ms" \
          "$(ratio "$software_ms" "$hardware_ms")"
      done
  else
    printf '%-14s %14s %14s %7s\n' benchmark "hardware ms" "software ms" ratio
    join "$scratch/hardware_bench" "$scratch/software_bench" |
      while read -r name hardware_ms software_ms; do
        printf '%-14s %14.2f %14.2f %7s\n' "$name" "$hardware_ms" "$software_ms" \
          "$(ratio "$software_ms" "$hardware_ms")"
      done
  fi
  echo "(in process on one thread: median processor time of $runs repetitions)"
else
  echo "(no in-process figures: $hardware_build or $software_build has no curvarium_bench)"
fi

# The WebAssembly renderer under Node.js beside the native software renderer on one processor,
# each type's heaviest set: median wall times.
echo
wasm_render=$wasm_build/bin/curvarium-render.js
if [[ -f $wasm_render ]] && command -v node >/dev/null && command -v taskset >/dev/null; then
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  node=(node --no-experimental-fetch "$wasm_render")
  native=(taskset -c "$(taskset -pc $$ | sed 's/.*: *\([0-9]*\).*/\1/')" "$software")
  printf '%-14s %4s %12s %12s %7s %12s %12s %7s\n' type row "software ms" "Node.js ms" ratio \
    "drawing ms" "Node.js ms" ratio
  native_start=0 node_start=0
  { echo "start-up 0"; awk '{ print $1, $2 }' "$scratch/heaviest"; } |
    while read -r type row; do
      read -r _ native_wall <<<"$(median_ms "$row" "${native[@]}")"
      read -r _ node_wall <<<"$(median_ms "$row" "${node[@]}")"
      if [[ $row == 0 ]]; then
        native_start=$native_wall node_start=$node_wall
        printf '%-14s %4s %12d %12d %7s\n' "$type" "-" "$native_wall" "$node_wall" \
          "$(ratio "$node_wall" "$native_wall")"
        continue
      fi
      native_drawing=$((native_wall > native_start ? native_wall - native_start : 0))
      node_drawing=$((node_wall > node_start ? node_wall - node_start : 0))
      printf '%-14s %4s %12d %12d %7s %12d %12d %7s\n' "$type" "$row" "$native_wall" \
        "$node_wall" "$(ratio "$node_wall" "$native_wall")" "$native_drawing" "$node_drawing" \
        "$(ratio "$node_drawing" "$native_drawing")"
    done
  echo "(wall time, median of $runs runs; the native renderer on one processor; start-up is" \
    "--version, which draws nothing, and drawing is the time beyond it)"
else
  echo "(no Node.js figures: $wasm_render is not built, or node or taskset is missing)"
fi

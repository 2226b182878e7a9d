#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A zoom in the window as a person sees it. Under a virtual X server the heaviest recommended
# Mandelbrot and Hopalong are pasted into the window as records and drawn; then a frame is
# dragged on the area, and the time from the mouse release until the window shows the view is
# taken. The window draws the view before it names it in its title, so the title's change marks
# the finished picture; the title is polled, which adds a few milliseconds. Each zoom is taken
# RUNS times, going Back between runs; the median and the extremes are printed.
#
# Usage: scripts/bench_window_zoom.sh [build folder, default build/default] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-5}
program="$(realpath "$build/bin/curvarium")"
render="$(realpath "$build/bin/curvarium-render")"
work=$(mktemp -d)
source tests/window/window_session.sh
start_virtual_display || { echo "no X server: $(cat "$work/xvfb.log")" >&2; exit 1; }
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$program" >"$work/program.log" 2>&1) &
program_pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Curvarium$' | head -n 1)"
sleep 1

milliseconds() { echo $(($(date +%s%N) / 1000000)); }
wait_for_title() {
  until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do :; done
}

downs=2 # Paste Parameters, while the area has no pile yet
printf '%-12s %4s %10s %10s %10s\n' type row "median ms" "min ms" "max ms"
for case in "mandelbrot 12" "hopalong 1"; do
  read -r name row <<<"$case"
  "$render" --row "$row" --seed 1 --print-record >"$work/record.txt"
  xclip -selection clipboard -i "$work/record.txt" 2>/dev/null
  menu_item "$downs"
  downs=3
  xdotool mousemove --window "$window" 500 392 click 1 # Generate!
  sleep 3
  times=()
  for ((i = 0; i < runs; i++)); do
    xdotool mousemove --window "$window" 60 60 mousedown 1
    xdotool mousemove --window "$window" 130 120
    xdotool mousemove --window "$window" 210 210
    started=$(milliseconds)
    xdotool mouseup 1
    wait_for_title '^Curvarium - view'
    times+=($(($(milliseconds) - started)))
    xdotool key alt+Left
    wait_for_title '^Curvarium$'
    sleep 0.5
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  printf '%-12s %4s %10s %10s %10s\n' "$name" "$row" "$(sed -n "$((runs / 2 + 1))p" <<<"$sorted")" \
    "$(head -n 1 <<<"$sorted")" "$(tail -n 1 <<<"$sorted")"
done

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the window program under a virtual X server. They set `work`
# to a scratch folder first; the server and the program they start (xvfb_pid, program_pid) are
# ended and the folder removed when the script exits. `window` is the main window's id.

xvfb_pid=""
program_pid=""
end_virtual_display() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_virtual_display EXIT

# Starts Xvfb, which picks a free display itself and writes its number once it accepts clients,
# and exports DISPLAY. Fails when no server starts; $work/xvfb.log then says why.
start_virtual_display() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

# Whether one of the program's pop-up menus is on the screen: a mapped top-level window named
# "curvarium" in lower case beside the main window (xdotool's search does not list them).
menu_shown() {
  local id
  for id in $(xwininfo -root -children | awk '/"curvarium": \("curvarium" "curvarium"\)/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
# Waits until the menu is shown (or, with "gone", until it has closed); fails after $2 tenths
# of a second (default 300).
wait_for_menu() {
  for _ in $(seq "${2:-300}"); do
    if menu_shown; then [ "${1:-shown}" = shown ] && return 0; else [ "${1:-}" = gone ] && return 0; fi
    sleep 0.1
  done
  return 1
}
# Waits until the main window's title matches the pattern; fails after 30 s.
wait_for_title() {
  for _ in $(seq 600); do
    [[ "$(xdotool getwindowname "$window" 2>/dev/null)" =~ $1 ]] && return 0
    sleep 0.05
  done
  echo "the title is \"$(xdotool getwindowname "$window")\", not $1, after 30 s" >&2
  return 1
}

# The item of the area's menu that many Downs reach from the keyboard: each Down goes to the next
# usable item (Copy Picture, Copy Parameters while the area has a pile, Paste Parameters, Export
# PNG..., Export SVG...). Returns once the menu has closed again.
menu_item() {
  # A right click soon after the one before is a double click, which opens no menu: click
  # again until the menu shows.
  local tries
  for tries in $(seq 30); do
    xdotool mousemove --window "$window" 200 200 click 3
    wait_for_menu shown 10 && break
  done
  menu_shown || { echo "the area's menu did not open" >&2; return 1; }
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for_menu gone || { echo "the area's menu did not close" >&2; return 1; }
}

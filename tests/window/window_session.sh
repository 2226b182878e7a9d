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

# The item of the area's menu that many Downs reach from the keyboard: each Down goes to the next
# usable item (Copy Picture, Copy Parameters while the area has a pile, Paste Parameters, Export
# PNG..., Export SVG...).
menu_item() {
  xdotool mousemove --window "$window" 200 200 click 3
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
}

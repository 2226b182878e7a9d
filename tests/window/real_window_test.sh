#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real window program under a virtual X server in an empty working directory and
# uses it as a person would: picks a type and a scheme in the lists, types parameters into the
# boxes, presses "Generate!", then "Save", and confirms the box. The saved picture must equal
# what the headless renderer draws for the same parameters, and the log must hold the line of
# the parameters. Then a set that the reading refuses: the warning box appears, and a second save
# shows the area unchanged. Then the area's menu: "Copy Picture" puts the picture on the
# clipboard as the renderer draws it; the Up key in a box moves its number and redraws; a held
# key ends on the picture of the last text.
#
# Usage: real_window_test.sh CURVARIUM CURVARIUM-RENDER COMPARE-PICTURES
# Exit status 77 (skipped) only when no X server can be started here.
set -euo pipefail

program="$(realpath "$1")"
render="$(realpath "$2")"
compare="$(realpath "$3")"

work="$(mktemp -d)"
source "$(dirname "$0")/window_session.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  if [ -s "$work/program.log" ]; then
    echo "--- output of the program:" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

command -v Xvfb >/dev/null || skip "no X server can be started: Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/setup.sh installs it)"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/setup.sh installs it)"

start_virtual_display || skip "no X server can be started: $(tail -n 3 "$work/xvfb.log")"

mkdir "$work/run"
cd "$work/run"
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Curvarium$' | head -n 1)" ||
  fail "the main window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true

alive() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended $1"
}
# Positions inside the window's client area, where the form puts its controls. The X server
# hands the window its input in order, so a click or a key needs no wait of its own: each check
# below waits for what it looks for (a box, the clipboard, the title).
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}
type_into() {
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 30 -- "$3"
}
# A message box with this title; its id.
wait_for_box() {
  timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 ||
    fail "no \"$1\" box appeared"
}
confirm_box() {
  local title="$1" box="$2"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null || return 0
    sleep 0.1
  done
  fail "the \"$title\" box did not close"
}

# The type list: rows of 16 pixels from y = 89; the colour list beside it.
type_row() { click 484 $((89 + 16 * $1 + 8)); }
scheme_row() { click 588 $((89 + 16 * $1 + 8)); }
readonly box_a="484 254" box_b="484 286" box_c="588 254" box_d="588 286" box_n="588 318"
press_generate() { click 500 392; }
press_save() { click 588 52; }

# A user's picture: an epicycloid in the scheme "In order".
type_row 4
scheme_row 1
type_into $box_a 5
type_into $box_b 3
type_into $box_c 1
type_into $box_d 50
type_into $box_n 10
press_generate
press_save
confirm_box Information "$(wait_for_box Information)"
alive "after the first save"

[ -f pic001.bmp ] || fail "no pic001.bmp after the first save: $(ls)"
"$render" --type epicycloid --scheme inorder -a 5 -b 3 -c 1 -d 50 -N 10 -o "$work/expected.bmp" ||
  fail "the renderer could not draw the picture"
"$compare" "$work/expected.bmp" pic001.bmp || fail "pic001.bmp differs from the renderer's picture"

# M is not read for this type and keeps its start-up value 0.
line1="(4,  5.000000,  3.000000,  1.000000, 50.000000,  0.000000,      10,1),"
printf '%s\r\n' "$line1" >"$work/expected_log"
cmp -s "$work/expected_log" examples.txt ||
  fail "examples.txt holds $(od -c examples.txt | head -n 5) instead of the line $line1"

# A refused set under another scheme: one warning, and the area stays as it was. The reading
# still stores what it read (a from "x" is 0, N is 0); the scheme stays that of the last picture.
scheme_row 4
type_into $box_a x
type_into $box_n 0
press_generate
confirm_box Warning "$(wait_for_box Warning)"
alive "after the warning"
press_save
confirm_box Information "$(wait_for_box Information)"
alive "after the second save"

[ -f pic002.bmp ] || fail "no pic002.bmp after the second save: $(ls)"
"$compare" pic001.bmp pic002.bmp || fail "the refused set changed the area"
line2="(4,  0.000000,  3.000000,  1.000000, 50.000000,  0.000000,       0,1),"
printf '%s\r\n%s\r\n' "$line1" "$line2" >"$work/expected_log"
cmp -s "$work/expected_log" examples.txt ||
  fail "examples.txt holds $(od -c examples.txt | head -n 10) instead of the two lines"
[ "$(ls | tr '\n' ' ')" = "examples.txt pic001.bmp pic002.bmp " ] ||
  fail "unexpected files in the working directory: $(ls)"

# "Copy Picture" from the menu of a right click on the area: the picture on the clipboard.
copy_picture() {
  menu_item 1
}
# Waits until the clipboard holds the expected picture; nudged pictures are drawn once the
# window has handled the keys.
clipboard_shows() {
  local expected="$1" what="$2"
  for _ in $(seq 20); do
    copy_picture
    xclip -selection clipboard -t image/png -o >"$work/clipboard.png" 2>/dev/null || true
    if "$compare" "$expected" "$work/clipboard.png" 2>"$work/compare.log"; then return 0; fi
    alive "while waiting for $what"
  done
  fail "the clipboard does not hold $what: $(cat "$work/compare.log")"
}
clipboard_shows "$work/expected.bmp" "the picture of the epicycloid"

# Up in the c box of the epicycloid: c moves from 1 to 2, the area is cleared and drawn again.
scheme_row 1
type_into $box_a 5
type_into $box_n 10
click $box_c
xdotool key Up
"$render" --type epicycloid --scheme inorder -a 5 -b 3 -c 2 -d 50 -N 10 -o "$work/nudged.bmp" ||
  fail "the renderer could not draw the nudged picture"
clipboard_shows "$work/nudged.bmp" "the epicycloid with c = 2"

# A key held on the b box of Corners at the keyboard's repeat rate, each picture taking longer
# than a repeat: the window ends on the picture of the last text.
type_row 6
type_into $box_a 13
type_into $box_b 19
type_into $box_n 2000
click $box_b
started=$(date +%s%N)
xdotool key --repeat 50 --delay 40 Up
ended=$(date +%s%N)
xdotool key ctrl+a ctrl+c
b_text=""
for _ in $(seq 300); do
  b_text="$(xclip -selection clipboard -o 2>/dev/null || true)"
  [ "$b_text" = 69 ] && break
  sleep 0.05
done
answered=$(date +%s%N)
[ "$b_text" = 69 ] || fail "after 50 presses of Up the b box holds \"$b_text\" instead of 69"
echo "held key: 50 repeats in $(((ended - started) / 1000000)) ms, answered $(((answered - ended) / 1000000)) ms after the last"
"$render" --type corners --scheme inorder -a 13 -b 69 -N 2000 -o "$work/held.bmp" ||
  fail "the renderer could not draw the Corners picture"
clipboard_shows "$work/held.bmp" "the Corners picture with b = 69"

# The text on the clipboard once its owner holds one that matches the pattern; fails after 30 s.
clipboard_text() {
  local pattern="$1" what="$2"
  for _ in $(seq 600); do
    if xclip -selection clipboard -o >"$work/clipboard.txt" 2>/dev/null &&
      grep -q -- "$pattern" "$work/clipboard.txt"; then
      cat "$work/clipboard.txt"
      return 0
    fi
    sleep 0.05
  done
  fail "the clipboard holds no $what: $(head -c 300 "$work/clipboard.txt" 2>/dev/null)"
}

# "Copy Parameters": the record on the clipboard, which the renderer draws again from standard
# input as the window drew it.
menu_item 2
clipboard_text '^curvarium-record/' "record after Copy Parameters" >"$work/copied_record.txt"
"$render" --from - -o "$work/from_record.png" <"$work/copied_record.txt" ||
  fail "the renderer could not draw the copied record: $(cat "$work/copied_record.txt")"
"$compare" "$work/held.bmp" "$work/from_record.png" ||
  fail "the copied record draws another picture: $(cat "$work/copied_record.txt")"

# "Paste Parameters" of a record another program put on the clipboard: a dragon curve in random
# colours, whose reseed the record holds. The next "Generate!" draws that very picture.
"$render" --type dragoncurve --scheme random -N 3000 --print-record >"$work/dragon_record.txt" ||
  fail "the renderer could not print a record"
xclip -selection clipboard -i "$work/dragon_record.txt"
menu_item 3
press_generate
"$render" --from "$work/dragon_record.txt" -o "$work/dragon.png" ||
  fail "the renderer could not draw the pasted record"
clipboard_shows "$work/dragon.png" "the pasted dragon curve"

# A frame dragged on the area zooms into it. "Copy Parameters" gives the record with the view,
# which the renderer draws as the window shows it; Alt+Left goes back to the picture before.
xdotool mousemove --window "$window" 60 60 mousedown 1
xdotool mousemove --window "$window" 130 120
xdotool mousemove --window "$window" 210 210 mouseup 1
wait_for_title '^Curvarium - view 50:50:200:200$' || fail "the title does not name the view"
alive "after a zoom"
menu_item 2
clipboard_text ' view=50:50:200:200:401x401 ' "record of the zoomed area with the view" \
  >"$work/zoomed_record.txt"
"$render" --from "$work/zoomed_record.txt" -o "$work/zoomed.png" ||
  fail "the renderer could not draw the zoomed record"
clipboard_shows "$work/zoomed.png" "the zoomed dragon curve"
xdotool key alt+Left
wait_for_title '^Curvarium$' || fail "the title still names a view after Back"
clipboard_shows "$work/dragon.png" "the dragon curve again after Back"

echo "real window: picture and log of one generation saved as drawn; a refused set left the area unchanged; the clipboard picture, a nudge and a held key drew as the renderer does; copied and pasted records drew the same pictures; a zoom drew as the renderer draws its record and Back returned the picture before"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in a real X server with a window manager: the outer frame's size and place, the
# title bar's offer, Esc ending the program, and presses sent through the server reaching a tile,
# a double-click counting once; Tab and the cursor keys drawing the ring around the current tile,
# a click hiding it; the frame kept at its size and at the user's place through a drag
# and a full-screen spell; and under a title bar too tall for the described outer size, the
# client area kept and the frame grown. Starts its own Xvfb and openbox and ends all it started.
#
# Usage: real_window_test.sh PATH_TO_VINTELLO      (exit 77: skipped, no Xvfb)
set -euo pipefail

app=${1:?usage: real_window_test.sh PATH_TO_VINTELLO}
readonly outer_width=546 outer_height=438 screen_width=1024 screen_height=768

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb); ./check installs it"
  exit 77
fi
for tool in openbox xdotool xprop xwininfo xev import convert compare wmctrl; do
  command -v "$tool" >/dev/null || {
    echo "FAILED: $tool is missing (packages openbox xdotool x11-utils imagemagick wmctrl)"
    exit 1
  }
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=../../tools/x-session.sh
source "$here/../../tools/x-session.sh"
start_x_session "$screen_width" "$screen_height"

# Re-checks CONDITION whenever the window gets a structure or property event; gives up when
# 20 seconds pass without one.
await_on_window() {  # await_on_window WINDOW CONDITION...
  local window=$1 monitor fd
  shift
  exec {fd}< <(exec xev -id "$window" -event structure -event property 2>/dev/null)
  monitor=$!
  local result=1
  while true; do
    if "$@"; then result=0; break; fi
    IFS= read -r -t 20 -u "$fd" _ || { "$@" && result=0; break; }
  done
  kill "$monitor" 2>/dev/null || true
  exec {fd}<&-
  return $result
}

app_pid=0
window=0
client_x=0
client_y=0

start_app() {
  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  started+=("$app_pid")
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Vintello')
}

frame_left=0 frame_top=0 frame_width=0 frame_height=0 client_width=0 client_height=0
extent_top=0 extent_bottom=0
read_frame() {
  local extents left right
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' || true)
  IFS=', ' read -r left right extent_top extent_bottom <<<"${extents:-0, 0, 0, 0}"
  local info
  info=$(xwininfo -id "$window")
  client_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  client_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  client_width=$(awk '/Width:/ {print $2}' <<<"$info")
  client_height=$(awk '/Height:/ {print $2}' <<<"$info")
  frame_left=$((client_x - left))
  frame_top=$((client_y - extent_top))
  frame_width=$((client_width + left + right))
  frame_height=$((client_height + extent_top + extent_bottom))
}
centre_left=$(((screen_width - outer_width) / 2))
centre_top=$(((screen_height - outer_height) / 2))
# frame_is LEFT TOP: the outer frame measures the described size and has its top left corner
# there, in the window's normal state.
frame_is() {
  read_frame
  [[ $frame_width -eq $outer_width && $frame_height -eq $outer_height &&
    $frame_left -eq $1 && $frame_top -eq $2 ]] &&
    ! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN
}
frame_is_final() { frame_is "$centre_left" "$centre_top"; }
is_full_screen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

shot() { import -window root "$work/$1.png"; }
# crop SHOT X Y WIDTH HEIGHT OUT: a part of the window's client area
crop() {
  convert "$work/$1.png" -crop "$4x$5+$((client_x + $2))+$((client_y + $3))" +repage "$work/$6.png"
}
# Equal pixels (the files themselves differ in their time stamps).
same() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>/dev/null; }
# Pixels of the focus frame's blue: the button shows it only while it has the focus.
focus_blue() {
  convert "$work/$1.png" txt:- | awk -F'[(), ]+' 'NR > 1 && $5 > $3 + 60 && $5 > $4 + 20' | wc -l
}

# The tile with the least green on it: never a full drop, so a press on it grows it by one and
# throws no droplets. Prints its stage x and y middle.
least_green_tile() {
  crop "$1" 0 0 362 362 stage
  convert "$work/stage.png" txt:- | awk -F'[(), ]+' '
    NR > 1 && $1 % 60 >= 8 && $1 % 60 < 52 && $2 % 60 >= 8 && $2 % 60 < 52 {
      tile = int($2 / 60) * 6 + int($1 / 60)
      seen[tile] = 1
      if ($4 > $3 + 40 && $4 > $5 + 40) green[tile]++
    }
    END {
      best = -1
      for (t = 0; t < 36; t++) if (best < 0 || green[t] + 0 < green[best] + 0) best = t
      print (best % 6) * 60 + 30, int(best / 6) * 60 + 30
    }'
}

# Presses a tile (once or as a double-click), then Tab, and waits until the button shows the
# focus: the X server and Qt keep the order of input, so the presses have been handled and the
# water label drawn by then. Leaves the label's picture in WATERCROP.
press_and_settle() {  # press_and_settle CLICKS WATERCROP
  local clicks=$1 out=$2 x y
  read -r x y < <(least_green_tile start)
  xdotool mousemove "$((client_x + x))" "$((client_y + y))"
  xdotool click --repeat "$clicks" --delay 60 1
  xdotool key Tab
  local _
  for _ in $(seq 1 100); do
    shot after
    crop after 384 12 144 48 button
    crop after 384 101 144 104 "$out"
    if [[ $(focus_blue button) -gt 20 ]] && ! same "$out" water_at_start; then return 0; fi
  done
  return 1
}

# Takes the picture of the window as it starts, once its first paint has reached the screen.
shoot_start() {
  local _
  for _ in $(seq 1 100); do
    shot start
    crop start 384 101 144 104 water_at_start
    [[ $(green_ink water_at_start) -gt 100 ]] && return 0
  done
  return 1
}
green_ink() {
  convert "$work/$1.png" txt:- | awk -F'[(), ]+' 'NR > 1 && $3 == 128 && $4 == 224 && $5 == 0' | wc -l
}

exits_on_escape() {
  xdotool key Escape
  timeout 30 tail --pid="$app_pid" -f /dev/null || return 1
  local status=0
  wait "$app_pid" || status=$?
  [[ $status -eq 0 ]]
}

# First run: the frame, the title bar, one click, Esc.
start_app
check "window fitted: outer frame ${outer_width}x${outer_height}, centred" await_on_window "$window" frame_is_final
echo "   outer frame ${frame_width}x${frame_height} at ${frame_left},${frame_top}"
hints=$(xprop -id "$window" _MOTIF_WM_HINTS WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS)
mapfile -t motif < <(grep -o '0x[0-9a-f]*' <<<"$hints" | head -3)
# shellcheck disable=SC2016  # the inner shell expands "$1"
check "no maximise offered" bash -c '! grep -q _NET_WM_ACTION_MAXIMIZE <<<"$1"' _ "$hints"
# shellcheck disable=SC2016  # the inner shell expands "$1"
check "no resizing: minimum size equals maximum size" bash -c '
  min=$(grep -o "minimum size: [0-9]* by [0-9]*" <<<"$1" | grep -o "[0-9].*")
  max=$(grep -o "maximum size: [0-9]* by [0-9]*" <<<"$1" | grep -o "[0-9].*")
  [[ -n $min && $min == "$max" ]]' _ "$hints"
# Motif hints: functions (MINIMIZE 8, MAXIMIZE 16, CLOSE 32) and decorations (MINIMIZE 32,
# MAXIMIZE 64, MENU 16) as the program asks for them.
check "program asks for close and menu only, no minimise or maximise" \
  test $((motif[1] & 8)) -eq 0 -a $((motif[1] & 16)) -eq 0 -a $((motif[1] & 32)) -ne 0 \
  -a $((motif[2] & 32)) -eq 0 -a $((motif[2] & 64)) -eq 0 -a $((motif[2] & 16)) -ne 0
# shellcheck disable=SC2016  # the inner shell expands "$1"
check "the window shows in the task bar and is not on top" bash -c '
  ! xprop -id "$1" _NET_WM_STATE | grep -qE "SKIP_TASKBAR|_NET_WM_STATE_ABOVE"' _ "$window"

# The icon that panels and window switchers get: ARGB with clear corners and a rim that shades
# off, more partly transparent pixels than the icon is wide.
icon_has_soft_rim() {
  xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | cut -d= -f2 |
    tr ',' '\n' | awk '
      NR == 1 { w = $1 } NR == 2 { h = $1 }
      NR > 2 {
        i = NR - 3; a = int($1 / 16777216)
        if ((i == 0 || i == w - 1 || i == w * (h - 1) || i == w * h - 1) && a != 0) corner = 1
        if (a > 0 && a < 255) soft++
      }
      END { exit !(w >= 16 && h >= 16 && !corner && soft > w) }'
}
check "the window's icon has clear corners and a partly transparent rim" icon_has_soft_rim
check "标签1 shows the water in green" shoot_start
check "a click through the X server reaches a tile: 标签1 changes from 10" press_and_settle 1 water_after_click
check "Esc closes the window and the program exits with 0" exits_on_escape

# Second run: a double-click on a tile counts as one press.
start_app
check "window fitted again at the same place" await_on_window "$window" frame_is_final
cp "$work/water_at_start.png" "$work/first_water_at_start.png"
check "标签1 shows the water in green again" shoot_start
check "标签1 shows the same 10 at every start" same water_at_start first_water_at_start
check "a double-click changes 标签1 from 10" press_and_settle 2 water_after_double_click
check "after a double-click 标签1 equals the one after a single click" \
  same water_after_double_click water_after_click
check "Esc closes the window again" exits_on_escape

# Third run, from the keyboard: Tab to the board and cursor keys draw the ring around the current
# tile over the stage as it was, and a click on another tile hides it.
# The box around the pixels where two pictures differ, as WIDTH HEIGHT LEFT TOP; 0 0 ... for none.
differing_box() {
  convert "$work/$1.png" "$work/$2.png" -compose difference -composite -colorspace gray \
    -threshold 0 -format '%@' info: 2>/dev/null | tr 'x+' '  '
}
# Shoots the window until CONDITION holds for the stage as shot (keyboard_stage), or 200 shots.
await_stage() {  # await_stage CONDITION...
  local _
  for _ in $(seq 1 200); do
    shot keyboard
    crop keyboard 0 0 362 362 keyboard_stage
    "$@" && return 0
  done
  return 1
}
# The stage differs from its start only by a tile-sized box around the tile whose middle is at
# X Y, and across the box's left side lie the ring's lines: black, white and black, 2 pixels each.
ring_around() {  # ring_around X Y
  local width height left top
  read -r width height left top < <(differing_box stage_at_start keyboard_stage)
  ((width >= 58 && width <= 63 && height >= 58 && height <= 63)) || return 1
  ((${1} - left - width / 2 >= -3 && ${1} - left - width / 2 <= 3)) || return 1
  ((${2} - top - height / 2 >= -3 && ${2} - top - height / 2 <= 3)) || return 1
  crop keyboard "$left" "$((top + height / 2))" 6 1 ring_section
  [[ $(convert "$work/ring_section.png" txt:- | awk 'NR > 1 {printf "%s ", $3}') == \
    "#000000 #000000 #FFFFFF #FFFFFF #000000 #000000 " ]]
}
# The water has changed, and the stage differs from its start only inside the tile whose middle
# is at X Y, the few pixels by which its picture overlaps its neighbours included: the ring is
# gone.
pressed_without_ring() {  # pressed_without_ring X Y
  local width height left top
  crop keyboard 384 101 144 104 water_after_keys
  same water_after_keys water_at_start && return 1
  read -r width height left top < <(differing_box stage_at_start keyboard_stage)
  ((width > 0 && left >= ${1} - 34 && top >= ${2} - 34 &&
    left + width <= ${1} + 34 && top + height <= ${2} + 34))
}
start_app
check "window fitted and centred for the keyboard run" await_on_window "$window" frame_is_final
check "标签1 shows the water in green for the keyboard run" shoot_start
crop start 0 0 362 362 stage_at_start
read -r pressed_x pressed_y < <(least_green_tile start)
# The ring goes to a tile in the other half of the board from the tile that the mouse presses.
if ((pressed_y < 180)); then
  ring_keys=(ctrl+End Left Left) ring_x=210 ring_y=330 ring_tile=34
else
  ring_keys=(ctrl+Home Right Right) ring_x=150 ring_y=30 ring_tile=3
fi
xdotool key Tab "${ring_keys[@]}"
check "Tab, then ${ring_keys[*]}: the ring is drawn around tile $ring_tile, and nothing else changed" \
  await_stage ring_around "$ring_x" "$ring_y"
xdotool mousemove "$((client_x + pressed_x))" "$((client_y + pressed_y))" click 1
check "a click on the tile at $pressed_x,$pressed_y presses it and hides the ring" \
  await_stage pressed_without_ring "$pressed_x" "$pressed_y"
check "Esc closes the window after the keyboard run" exits_on_escape

# Fourth run: the user drags the window by its title bar, and a full-screen request comes and
# goes; the frame keeps its size and stays where the user put it, never centred again.
readonly drag_x=-150 drag_y=-90
frame_at() { read_frame && [[ $frame_left -eq $1 && $frame_top -eq $2 ]]; }
# Drags in three steps. The first starts openbox's move, which then follows the pointer; the
# others are each followed before the next one, or the release, comes.
drag_title_bar() {
  local step left=$frame_left top=$frame_top
  xdotool mousemove "$((frame_left + 100))" "$((frame_top + extent_top / 2))" mousedown 1
  xdotool mousemove_relative -- "$((drag_x / 3))" "$((drag_y / 3))"
  for step in 2 3; do
    xdotool mousemove_relative -- "$((drag_x / 3))" "$((drag_y / 3))"
    await_on_window "$window" frame_at "$((left + step * drag_x / 3))" "$((top + step * drag_y / 3))" ||
      break
  done
  xdotool mouseup 1
}
start_app
check "window fitted and centred for the fourth run" await_on_window "$window" frame_is_final
drag_title_bar
dragged_left=$((centre_left + drag_x)) dragged_top=$((centre_top + drag_y))
check "after a drag: outer frame ${outer_width}x${outer_height} where the user left it" \
  await_on_window "$window" frame_is "$dragged_left" "$dragged_top"
echo "   outer frame ${frame_width}x${frame_height} at ${frame_left},${frame_top}"
for round in 1 2; do
  wmctrl -i -r "$window" -b add,fullscreen
  check "full screen on request ($round)" await_on_window "$window" is_full_screen
  wmctrl -i -r "$window" -b remove,fullscreen
  check "back from full screen ($round): outer frame ${outer_width}x${outer_height}, still where the user left it" \
    await_on_window "$window" frame_is "$dragged_left" "$dragged_top"
  echo "   outer frame ${frame_width}x${frame_height} at ${frame_left},${frame_top}"
done
shot after_full_screen
check "after full screen the client area shows the game to its edges: no blank strip" \
  test "$client_width" -eq $((outer_width - 2)) -a "$client_height" -eq $((outer_height - 21))
check "Esc closes the window after full screen" exits_on_escape

# Fifth run, under a window manager whose title bar is taller than the described outer size
# allows: the client area stays as under the usual frame, 544 x 417, and the frame grows around
# it, centred with the size it has.
mkfifo "$work/wm-tall"
exec {wm_tall_fd}<>"$work/wm-tall"
openbox --replace --config-file "$here/openbox-tall-title-bar.xml" \
  --startup "sh -c 'echo ready >$work/wm-tall'" >"$work/openbox-tall.log" 2>&1 &
started+=($!)
read -r -t 30 -u "$wm_tall_fd" _ || { echo "FAILED: openbox did not restart"; exit 1; }
grown_frame_fits() {
  read_frame
  [[ $client_width -eq $((outer_width - 2)) && $client_height -eq $((outer_height - 21)) &&
    $frame_left -eq $(((screen_width - frame_width) / 2)) &&
    $frame_top -eq $(((screen_height - frame_height) / 2)) ]]
}
start_app
check "under a tall title bar: client area 544x417 kept, the frame grown and centred" \
  await_on_window "$window" grown_frame_fits
echo "   client ${client_width}x${client_height}, outer frame ${frame_width}x${frame_height} at ${frame_left},${frame_top}"
check "the tall title bar leaves less than the controls need inside ${outer_width}x${outer_height}" \
  test $((outer_height - extent_top - extent_bottom)) -lt 408
shot tall_title_bar
check "Esc closes the window under the tall title bar" exits_on_escape
[[ -z ${VINTELLO_SHOTS:-} ]] || cp "$work/after_full_screen.png" "$work/tall_title_bar.png" "$VINTELLO_SHOTS/"

if ((failures)); then
  echo "$failures check(s) failed; app log:"
  cat "$work/app.log"
  exit 1
fi
echo "all real-window checks passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Wayland window's tests under a compositor of their own: weston's headless backend,
# drawing with pixman, with its screenshot protocol on. Ends all it started.
#
# Usage: wayland_window_test.sh PATH_TO_WAYLAND_WINDOW_TESTS   (exit 77: skipped, no weston)
set -euo pipefail

tests=${1:?usage: wayland_window_test.sh PATH_TO_WAYLAND_WINDOW_TESTS}
readonly screen_width=1024 screen_height=768

if ! command -v weston >/dev/null; then
  echo "SKIPPED: weston is not installed (Debian package weston); ./check installs it"
  exit 77
fi
command -v weston-screenshooter >/dev/null ||
  { echo "FAILED: weston-screenshooter is missing (package weston)"; exit 1; }

# A scratch folder, and weston ended with it when the script ends.
work=$(mktemp -d)
weston_pid=
trap '[[ -z $weston_pid ]] || { kill "$weston_pid"; wait "$weston_pid"; } 2>/dev/null; rm -rf "$work"' EXIT

# A runtime folder and socket of our own, so that no other compositor is reached. weston starts
# the [autolaunch] program once it serves clients, which tells us so through a pipe.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkfifo "$work/ready"
exec {ready_fd}<>"$work/ready"
printf '#!/bin/sh\necho ready >%s\n' "$work/ready" >"$work/say-ready"
chmod +x "$work/say-ready"
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[autolaunch]
path=$work/say-ready
INI
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --debug \
  --width="$screen_width" --height="$screen_height" --socket=vintello-test \
  --log="$work/weston.log" &
weston_pid=$!
read -r -t 30 -u "$ready_fd" _ || { echo "FAILED: weston did not start"; cat "$work/weston.log"; exit 1; }
exec {ready_fd}>&-

# Under LeakSanitizer, the slow unwinder reads the stacks of allocations made inside the graphics
# libraries below Qt, which keep no frame pointers, back to the library that made them; the fast
# one stops in a driver that is unloaded before the leak check and can name nothing. No effect
# otherwise.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0

status=0
env -u DISPLAY WAYLAND_DISPLAY=vintello-test QT_QPA_PLATFORM=wayland "$tests" || status=$?
((status == 0)) || { echo "weston's log:"; cat "$work/weston.log"; }
exit "$status"

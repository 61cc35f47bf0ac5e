#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game played with the keyboard alone while Orca, the screen reader, listens: a private D-Bus
# session bus with its accessibility bus, speech-dispatcher with espeak-ng on a silent sound
# device, Orca with its debug log, and the program in a private X server. What Orca says is
# checked in orca_test.py.
#
# Usage: orca_test.sh PATH_TO_VINTELLO [TRANSCRIPT]   (exit 77: skipped, Orca is not installed)
#   TRANSCRIPT  also writes the keys and what Orca said to this file
set -euo pipefail

: "${1:?usage: orca_test.sh PATH_TO_VINTELLO [TRANSCRIPT]}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Orca and pyatspi are built for Debian's own Python, whatever else is first on the path.
python=/usr/bin/python3

for tool in /usr/bin/orca speech-dispatcher espeak-ng; do
  command -v "$tool" >/dev/null || {
    echo "SKIPPED: $tool is not installed (Debian packages orca speech-dispatcher espeak-ng); ./check installs them"
    exit 77
  }
done
for tool in Xvfb openbox xdotool xev dbus-run-session dbus-daemon /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || {
    echo "FAILED: $tool is missing (packages xvfb openbox xdotool x11-utils dbus-bin dbus-daemon at-spi2-core)"
    exit 1
  }
done

source "$here/../../tools/x-session.sh"
on_private_bus "$0" "$@"
start_x_session 1024 768
unset QT_ACCESSIBILITY NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# In a sanitizer build, leaks are told from Qt's own by the calls that made them, several frames
# into Qt, which keeps no frame pointers: the slow unwinder reads past them. No effect otherwise.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0
"$python" "$here/orca_test.py" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a screen reader meets it over the real accessibility bus (AT-SPI): a private
# D-Bus session bus, the accessibility bus that it starts on demand, and the program in a private
# X server with Qt's bridge switched on. The checks themselves are in screen_reader_test.py.
#
# Usage: screen_reader_test.sh PATH_TO_VINTELLO [--after-chain]     (exit 77: skipped, no Xvfb)
#   --after-chain  also sets off a chain reaction and prints the tree again once it has ended
set -euo pipefail

: "${1:?usage: screen_reader_test.sh PATH_TO_VINTELLO [--after-chain]}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's pyatspi is built for Debian's own Python, whatever else is first on the path.
python=/usr/bin/python3

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb); ./check installs it"
  exit 77
fi
for tool in openbox xdotool dbus-run-session dbus-daemon /usr/libexec/at-spi-bus-launcher "$python"; do
  command -v "$tool" >/dev/null || {
    echo "FAILED: $tool is missing (packages openbox xdotool dbus-bin dbus-daemon at-spi2-core python3)"
    exit 1
  }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
  { echo "FAILED: pyatspi is missing (package python3-pyatspi)"; exit 1; }

source "$here/../../tools/x-session.sh"
on_private_bus "$0" "$@"
start_x_session 1024 768
unset QT_ACCESSIBILITY NO_AT_BRIDGE
# In a sanitizer build, leaks are told from Qt's own by the calls that made them, several frames
# into Qt, which keeps no frame pointers: the slow unwinder reads past them. No effect otherwise.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0
"$python" "$here/screen_reader_test.py" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Qt Test program of the window as a GNOME-like desktop runs Qt programs: under Qt's GTK
# platform theme, which brings GTK's habits (such as the keys that press a focused button), with
# GTK started on an X server of the run's own. Ends all it started.
#
# Usage: under_gtk_theme.sh PATH_TO_QT_TEST_PROGRAM   (exit 77: skipped, no theme or no Xvfb)
set -euo pipefail

tests=${1:?usage: under_gtk_theme.sh PATH_TO_QT_TEST_PROGRAM}

if ! dpkg-query -W -f='${Status}' qt6-gtk-platformtheme 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIPPED: Qt's GTK theme is not installed (Debian package qt6-gtk-platformtheme); ./check installs it"
  exit 77
fi
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb); ./check installs it"
  exit 77
fi

# The program itself still draws offscreen; only GTK needs the X server.
QT_QPA_PLATFORMTHEME=gtk3 exec "$(dirname "${BASH_SOURCE[0]}")/../../tools/x_session.py" "$tests"

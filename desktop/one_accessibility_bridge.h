// SPDX-License-Identifier: MIT
// Keeps the process to one application on the accessibility bus, Qt's, and keeps that one
// ready for a screen reader that starts at any time.
#pragma once

namespace vintello {

// Call before the QApplication exists, and before KeepGtkOffTheAccessibilityBus. Qt 6.4 turns
// its bridge on only if a screen reader runs as the program starts, and never later: a reader
// started (or restarted) after the program would find it silent for good. GTK programs stay
// reachable through that because their bridge is on whenever the accessibility bus is there; Qt's
// is kept on in the same way. NO_AT_BRIDGE, the desktop's way to keep programs off that bus,
// keeps this one off too.
void KeepQtsBridgeReadyForReaders();

// Call before the QApplication exists. On a desktop that asks for GTK's look (GNOME and others),
// Qt loads its GTK platform theme, which starts GTK; GTK would then register a second accessible
// application for this process, with no window in it, and a screen reader that looks the program
// up by its process meets that empty one. Qt's own bridge describes the window, so GTK's is kept
// off, unless the user has said otherwise.
void KeepGtkOffTheAccessibilityBus();

}  // namespace vintello

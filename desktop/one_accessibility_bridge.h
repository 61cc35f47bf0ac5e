// SPDX-License-Identifier: MIT
// Keeps the process to one application on the accessibility bus, Qt's.
#pragma once

namespace vintello {

// Call before the QApplication exists. On a desktop that asks for GTK's look (GNOME and others),
// Qt loads its GTK platform theme, which starts GTK; GTK would then register a second accessible
// application for this process, with no window in it, and a screen reader that looks the program
// up by its process meets that empty one. Qt's own bridge describes the window, so GTK's is kept
// off, unless the user has said otherwise.
void KeepGtkOffTheAccessibilityBus();

}  // namespace vintello

// SPDX-License-Identifier: MIT
// Keys as the X server knows them. Xlib's headers define names that clash with Qt's (KeyPress,
// Bool, Status), so they stay inside this file's source.
#pragma once

#include <QString>

namespace vintello {

// Asks the X server to send a held key's repeats as presses alone, without the release that
// otherwise comes before each (XKB's detectable auto-repeat): a key is then down from its first
// press to its one real release, and the board's keys need no guess about which release was a
// repeat's. Call once the application exists; on another platform, or a server without XKB,
// nothing changes.
void AskForDetectableKeyRepeat();

// The name of a key symbol ("Return", "KP_Enter", "h"), as X and screen readers name it; empty
// for an unknown one.
QString KeySymbolName(quint32 keySymbol);

}  // namespace vintello

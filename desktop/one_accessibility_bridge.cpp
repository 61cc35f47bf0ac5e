// SPDX-License-Identifier: MIT
// GTK's accessibility bridge, kept off for a Qt program.
#include "desktop/one_accessibility_bridge.h"

#include <cstdlib>

namespace vintello {

void KeepQtsBridgeReadyForReaders() {
  if (std::getenv("NO_AT_BRIDGE") != nullptr) return;
  // 0: keep a value that the user set.
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

void KeepGtkOffTheAccessibilityBus() {
  // GTK reads this once, when it starts; any value turns its bridge off. 0: keep a value that
  // is already there.
  setenv("NO_AT_BRIDGE", "1", 0);
}

}  // namespace vintello

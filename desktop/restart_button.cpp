// SPDX-License-Identifier: MIT
// The keys that 按钮1 leaves alone.
#include "desktop/restart_button.h"

#include <QKeyEvent>

namespace vintello {

void RestartButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Passed on to the window, which does nothing with it either.
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace vintello

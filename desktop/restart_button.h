// SPDX-License-Identifier: MIT
// 按钮1, the push button that starts the game over.
#pragma once

#include <QPushButton>

namespace vintello {

// A push button that Enter never presses. Some desktops' themes (GTK's among them) let Return and
// Enter press the button that has the focus; this one is pressed by the mouse and by Space alone,
// so that Enter never throws a game away on any desktop.
class RestartButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vintello

// SPDX-License-Identifier: MIT
// The controls of the main window, as the window creates them from its description.
#pragma once

#include <QPushButton>

#include "desktop/label.h"
#include "desktop/stage_widget.h"
#include "session/window_description.h"

namespace vintello {

// Owned by the window, as Qt children; every pointer is set once the window's constructor has
// made the controls.
struct WindowControls {
  Label* 标签5 = nullptr;  // the credit line or a message
  Label* 标签4 = nullptr;  // "剩余水:"
  Label* 标签3 = nullptr;  // the level number
  Label* 标签2 = nullptr;  // "关卡:"
  Label* 标签1 = nullptr;  // the water stock
  QPushButton* 按钮1 = nullptr;
  StageWidget* 动画框1 = nullptr;

  // Where the label of this name is kept; null for a control that is not a label.
  Label** LabelSlot(ControlName id) {
    switch (id) {
      case ControlName::标签5:
        return &标签5;
      case ControlName::标签4:
        return &标签4;
      case ControlName::标签3:
        return &标签3;
      case ControlName::标签2:
        return &标签2;
      case ControlName::标签1:
        return &标签1;
      case ControlName::按钮1:
      case ControlName::动画物体2:
      case ControlName::动画框1:
        break;
    }
    return nullptr;
  }
};

}  // namespace vintello

// SPDX-License-Identifier: MIT
// The page's input, after the ticks that fell due since the last frame.
#include "web/page_input.h"

namespace vintello {

void PressOnPage(GameSession& session, int x, int y, bool secondPressOfDoubleClick,
                 std::int64_t nowMs) {
  session.AdvanceTo(nowMs);
  session.Press(x, y, secondPressOfDoubleClick, nowMs);
}

void ClickRestartOnPage(GameSession& session, std::int64_t nowMs) {
  session.AdvanceTo(nowMs);
  session.ClickRestart(nowMs);
}

void PressTileOnPage(GameSession& session, int cell, std::int64_t nowMs) {
  session.AdvanceTo(nowMs);
  session.PressTile(cell, nowMs);
}

void KeyDownOnPage(GameSession& session, BoardKey key, bool autoRepeat, std::int64_t nowMs) {
  session.AdvanceTo(nowMs);
  session.KeyDown(key, autoRepeat, nowMs);
}

}  // namespace vintello

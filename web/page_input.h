// SPDX-License-Identifier: MIT
// The page's input to the game session, which always comes between two animation frames.
#pragma once

#include <cstdint>

#include "session/game_session.h"

namespace vintello {

// A page has no 5 ms timer: its animation frames stand in for one, each running the ticks that
// fell due since the last (GameSession::AdvanceTo). An input between two frames comes after the
// ticks that a punctual timer would have run before it, so these run first, at their own times.
void PressOnPage(GameSession& session, int x, int y, bool secondPressOfDoubleClick,
                 std::int64_t nowMs);
void ClickRestartOnPage(GameSession& session, std::int64_t nowMs);
void PressTileOnPage(GameSession& session, int cell, std::int64_t nowMs);
void KeyDownOnPage(GameSession& session, BoardKey key, bool autoRepeat, std::int64_t nowMs);

}  // namespace vintello

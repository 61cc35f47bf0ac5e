// SPDX-License-Identifier: MIT
// The parts of a running game session, which only tests and benchmarks reach.
#pragma once

#include "session/game_session.h"

namespace vintello::testing {

struct SessionParts {
  static Stage& StageOf(GameSession& session) { return *session.stage_; }
  static const Stage& StageOf(const GameSession& session) { return *session.stage_; }
  static Game& GameOf(GameSession& session) { return *session.game_; }
};

}  // namespace vintello::testing

// SPDX-License-Identifier: MIT
// Starting a game session on scripted boards, and aiming at its tiles, for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "session/game_session.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_random.h"
#include "tests/support/session_parts.h"

namespace vintello::testing {

inline constexpr Rgb kFaceColour = MakeRgb(239, 239, 239);

// A session's setup whose every draw comes from `draws`, over and over.
inline SessionSetup RepeatingDraws(std::vector<std::int32_t> draws, std::int64_t nowMs) {
  return SessionSetup{
      kFaceColour,
      std::make_unique<ScriptedRandom>(std::move(draws), ScriptedRandom::AfterScript::Repeat),
      nowMs};
}

// A started game session with a game state of its own, shown on a front end of type `Shown`,
// which is made from the arguments after the session's setup.
template <typename Shown = RecordingFrontEnd>
struct TestSession {
  template <typename... FrontEndArguments>
  explicit TestSession(SessionSetup setup, FrontEndArguments&&... frontEndArguments)
      : frontEnd(std::forward<FrontEndArguments>(frontEndArguments)...),
        session(*state, frontEnd, std::move(setup)) {}

  Stage& stage() { return SessionParts::StageOf(session); }
  const Stage& stage() const { return SessionParts::StageOf(session); }
  Game& game() { return SessionParts::GameOf(session); }

  std::unique_ptr<GameState> state = MakeGameState();
  Shown frontEnd;
  GameSession session;
};

// The middle of tile `tile` (1 to 36) in stage pixels, which no neighbour overlaps.
inline int TileMiddleX(int tile) {
  return ((tile - 1) % 6) * 60 + 30;
}
inline int TileMiddleY(int tile) {
  return ((tile - 1) / 6) * 60 + 30;
}

}  // namespace vintello::testing

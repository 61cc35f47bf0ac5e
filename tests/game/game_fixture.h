// SPDX-License-Identifier: MIT
// A game session with scripted draws and a recording front end, driven on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "session/game_session.h"
#include "session/window_description.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_random.h"
#include "tests/support/session_parts.h"

namespace vintello {

// A cell as its value, in test messages.
inline std::ostream& operator<<(std::ostream& out, CellState cell) {
  return out << static_cast<int>(cell);
}

}  // namespace vintello

namespace vintello::testing {

using enum CellState;

// The stage events seen, in order, as text such as "hit 37 15" or "border 37 4".
using EventLog = std::vector<std::string>;

inline constexpr std::int64_t TickMs = 5;

// A board of one value everywhere except the given cells.
std::array<CellState, CellCount> BoardOf(CellState everywhere,
                                         std::map<int, CellState> except = {});

class GameFixture : public ::testing::Test {
 protected:
  GameFixture();

  GameState& state() { return *state_; }
  const GameState& state() const { return *state_; }
  // The session's parts; StartUp must have run.
  GameSession& session() { return *session_; }
  Stage& stage() { return SessionParts::StageOf(*session_); }
  const Stage& stage() const { return SessionParts::StageOf(*session_); }
  Game& game() { return SessionParts::GameOf(*session_); }

  // Sets the water stock and shows it, as the game would.
  void SetWater(std::int32_t water);
  // Starts the session: the creation event builds the grid and the first level.
  void StartUp();
  // Overwrites the board, shows every cell and sets Remaining to match it.
  void SetBoard(const std::array<CellState, CellCount>& cells);
  // Presses the middle of a tile through the session, as a front end does.
  void PressTile(ObjectId tile);
  void PressAt(int x, int y);
  // Moves the front end's clock on by `ms`, 5 ms at a time, each moment one event of its timer.
  void Advance(std::int64_t ms);
  // Ticks until no droplet is left; fails the test if that takes longer than `limitMs`.
  void Settle(std::int64_t limitMs = 5000);
  // Which tile picture (1 to 5) an object shows, by its size; 0 for none or another picture.
  int TilePictureShown(ObjectId id) const;
  int DropletCount() const { return stage().CountObjects() - CellCount; }
  std::vector<ObjectId> Droplets() const;
  // Checks what must hold after every event: cell values, Remaining, Water, pictures, labels.
  void ExpectConsistent(const std::string& where) const;

  RecordingFrontEnd captions_;
  ScriptedRandom* random_;  // owned by the session once it starts
  EventLog events_;
  std::int64_t now_ = 0;

 private:
  void LogStageEvents();

  std::unique_ptr<ScriptedRandom> ownRandom_;
  std::unique_ptr<GameState> state_;
  std::optional<GameSession> session_;
};

}  // namespace vintello::testing

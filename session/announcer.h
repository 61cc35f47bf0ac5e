// SPDX-License-Identifier: MIT
// What a listener is told as the game goes on, beyond the tile under the cursor: the outcome of
// each press, a flight of droplets once it is over, a new level and the out-of-water message.
// The session reports what happened while it handled one input or tick; the announcer words it
// once, so that a chain of many tile changes is one sentence, not one for each change.
#pragma once

#include <bitset>
#include <string>

#include "game/game_state.h"

namespace vintello {

class Announcer {
 public:
  // What happened while the session handled the input or tick that it is about to show.
  void Pressed(int cell);  // a press reached the tile of `cell`
  void LevelStarted();     // a new board was generated, at a new level or a restart
  void OutOfWater();       // a press found no water

  // The sentence to speak for all of that, given the board as last shown and the state now, and
  // whether droplets flew before and still fly; empty when there is nothing to say. Forgets what
  // it was told.
  std::string Take(const Board& shownBoard, const GameState& now, bool dropletsFlew,
                   bool dropletsFlying);

 private:
  void CountFlight(const Board& shownBoard, const Board& board);
  std::string FlightSummary(const Board& board, std::int32_t water) const;

  int pressedCell_ = 0;
  bool levelStarted_ = false;
  bool outOfWater_ = false;
  // While droplets fly: the drops that they burst, and the cells whose drops they grew.
  int flightBursts_ = 0;
  std::bitset<CellCount + 1> flightGrown_;
};

}  // namespace vintello

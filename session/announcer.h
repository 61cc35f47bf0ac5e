// SPDX-License-Identifier: MIT
// What a listener is told as the game goes on, beyond the tile under the cursor: the outcome of
// each press, a flight of droplets once it is over, a new level and the out-of-water message.
// The session reports what happened while it handled one input or tick; the announcer words it
// once, so that a chain of many tile changes is one sentence, not one for each change.
#pragma once

#include <bitset>
#include <string>

#include "game/game_state.h"
#include "game/rules.h"

namespace vintello {

class Announcer {
 public:
  // What happened while the session handled the input or tick that it is about to show.
  void Pressed(int cell);  // a press reached the tile of `cell`
  // A droplet reached the tile of `cell`, whose cell held `before` and now holds `after`.
  void DropletReached(int cell, CellState before, CellState after);
  void LevelStarted();  // a new board was generated, at a new level or a restart
  void OutOfWater();    // a press found no water

  // The sentence to speak for all of that, given the state now and whether droplets still fly;
  // empty when there is nothing to say. Forgets what it was told.
  std::string Take(const GameState& now, bool dropletsFlying);

 private:
  std::string FlightSummary() const;
  void ForgetFlight();

  int pressedCell_ = 0;
  bool levelStarted_ = false;
  bool outOfWater_ = false;
  // What the droplets in flight did, counted as they did it, so that presses meanwhile neither add
  // to it nor take from it: the drops that they burst, the cells whose drops they grew and did not
  // burst, and the rows of both.
  int flightBursts_ = 0;
  std::bitset<CellCount + 1> flightGrown_;
  std::bitset<TilesPerRow + 1> flightRows_;
};

// The level and the water left, as a new level is told and as a screen reader's "where am I"
// says them: "第 1 关，剩余水 9".
std::string LevelAndWater(const GameState& state);

}  // namespace vintello

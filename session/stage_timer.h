// SPDX-License-Identifier: MIT
// The stage's timer: runs its 5 ms ticks on whatever clock the front end has. A front end calls
// in as often as it can (a desktop timer every 5 ms, a page once per animation frame); each call
// runs, at their own times, the ticks that fell due since the last one, so droplets step on
// exactly the times at which a punctual 5 ms timer would have stepped them.
#pragma once

#include <cstdint>

#include "stage/stage.h"

namespace vintello {

class StageTimer {
 public:
  static constexpr std::int64_t TickIntervalMs = 5;
  // Beyond this much lateness (a stalled machine, a page in the background) the missed ticks are
  // dropped and one late tick runs, rather than flying every droplet off the board at once.
  static constexpr std::int64_t MaxCatchUpMs = 250;

  StageTimer(Stage& stage, std::int64_t nowMs);

  // Runs every tick due by `nowMs`. Call it before anything else acts on the stage at that time,
  // so that input lands between the ticks where a punctual timer would have put it.
  void RunDueTicks(std::int64_t nowMs);
  // Sets the stage's clock for what happens now (droplets thrown now count from here).
  void Now(std::int64_t nowMs);
  std::int64_t lastTickMs() const { return lastTickMs_; }

 private:
  Stage& stage_;
  std::int64_t lastTickMs_;
};

}  // namespace vintello

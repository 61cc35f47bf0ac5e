// SPDX-License-Identifier: MIT
// The stage's timer on whatever clock the front end has. A front end with a 5 ms timer of its own
// (the desktop) runs one tick per timer event, however late the event comes: droplets then take
// at most one step per event, so late events slow them down rather than making them jump. A page
// has no such timer and calls in once per animation frame instead; each call runs, at their own
// times, the ticks that a punctual 5 ms timer would have run since the last one.
#pragma once

#include <cstdint>

#include "stage/stage.h"

namespace vintello {

class StageTimer {
 public:
  static constexpr std::int64_t TickIntervalMs = 5;
  // Beyond this much lateness between two frames (a stalled machine, a page in the background)
  // the missed ticks are dropped and one late tick runs, rather than flying every droplet off the
  // board at once.
  static constexpr std::int64_t MaxCatchUpMs = 250;

  StageTimer(Stage& stage, std::int64_t nowMs);

  // One event of the front end's 5 ms timer, at `nowMs`: one tick, in which each object takes at
  // most one step.
  void Tick(std::int64_t nowMs);
  // The frames of a front end without a 5 ms timer: runs every tick due by `nowMs`. Call it
  // before anything else acts on the stage at that time, so that input lands between the ticks
  // where a punctual timer would have put it.
  void RunDueTicks(std::int64_t nowMs);
  // Sets the stage's clock for what happens now (droplets thrown now count from here).
  void Now(std::int64_t nowMs);
  std::int64_t lastTickMs() const { return lastTickMs_; }

 private:
  Stage& stage_;
  std::int64_t lastTickMs_;
};

}  // namespace vintello

// SPDX-License-Identifier: MIT
// Running the stage's 5 ms ticks on a front end's clock.
#include "session/stage_timer.h"

#include <algorithm>

namespace vintello {

StageTimer::StageTimer(Stage& stage, std::int64_t nowMs)
    : stage_(stage), lastTickMs_(std::max(nowMs, stage.clock())) {
  stage_.SetClock(lastTickMs_);
}

void StageTimer::Tick(std::int64_t nowMs) {
  // The stage's time never goes back, whatever the caller's clock says; an input may have set it
  // on since the last tick.
  lastTickMs_ = std::max(nowMs, stage_.clock());
  // However late this tick comes, each object takes one step at most: lateness slows it down.
  stage_.Tick(lastTickMs_);
}

void StageTimer::RunDueTicks(std::int64_t nowMs) {
  // The stage's time never goes back, whatever the caller's clock says.
  nowMs = std::max(nowMs, lastTickMs_);
  if (!stage_.HasAdvancingObjects()) {
    // Nothing moves, so no timer runs: the next one starts with the next motion.
    lastTickMs_ = nowMs;
    stage_.SetClock(nowMs);
    return;
  }
  if (nowMs - lastTickMs_ > MaxCatchUpMs) {
    lastTickMs_ = nowMs;
    stage_.Tick(nowMs);
    return;
  }
  // The page's frames are its timer: the ticks between two frames are ones that a 5 ms timer
  // would have run there, not a catch-up after a stall, which the case above cuts short.
  while (lastTickMs_ + TickIntervalMs <= nowMs && stage_.HasAdvancingObjects()) {
    lastTickMs_ += TickIntervalMs;
    stage_.Tick(lastTickMs_);
  }
}

void StageTimer::Now(std::int64_t nowMs) {
  // The stage's clock never goes back and never lags the last tick, which has always set it.
  stage_.SetClock(nowMs);
  // While nothing moves no timer runs: the next one starts with the next motion.
  if (!stage_.HasAdvancingObjects()) lastTickMs_ = stage_.clock();
}

}  // namespace vintello

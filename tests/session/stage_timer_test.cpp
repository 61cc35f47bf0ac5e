// SPDX-License-Identifier: MIT
// The stage's timer: the 5 ms ticks run on a front end's clock, whatever its rate, the rule after a
// stall, and an idle stage's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/rules.h"
#include "session/stage_timer.h"
#include "session/window_description.h"
#include "stage/stage.h"

namespace vintello {
namespace {

// A stage with one droplet heading down from the top, set moving at `startMs`.
struct FallingDroplet {
  explicit FallingDroplet(std::int64_t startMs) {
    stage.SetClock(startMs);
    id = stage.CreateObject(&tmpl, 100, 0, true);
    stage.TurnObject(id, 180);
    stage.自动前进(id, DropletMotion);
  }
  double top() const { return stage.View(id)->top; }

  Stage stage{362, 2000, MakeRgb(239, 239, 239)};
  ObjectTemplate tmpl{DropletTemplateProperties()};
  ObjectId id = 0;
};

// Where the droplet is at `frameMs` under a punctual 5 ms timer started at `startMs`.
double TopUnderPunctualTimer(std::int64_t startMs, std::int64_t frameMs) {
  FallingDroplet reference(startMs);
  for (std::int64_t t = startMs + StageTimer::TickIntervalMs; t <= frameMs;
       t += StageTimer::TickIntervalMs) {
    reference.stage.Tick(t);
  }
  return reference.top();
}

TEST(StageTimer, FramesStepDropletsExactlyAsAPunctualFiveMsTimer) {
  struct Case {
    const char* name;
    std::int64_t startMs;
    std::vector<std::int64_t> frames;
  };
  const Case cases[] = {
      {"60 frames a second", 1000, {1017, 1033, 1050, 1067, 1083, 1100, 1117, 1133, 1150, 1167}},
      {"uneven frames", 7, {9, 31, 32, 33, 80, 81, 140, 141, 142, 230}},
      // Once a frame would step only every second frame of 16 ms (a step needs 25 ms).
      {"a frame every 16 ms", 0, {16, 32, 48, 64, 80, 96, 112, 128, 144, 160}},
      {"slow frames", 3, {103, 203, 303}},
  };
  for (const Case& c : cases) {
    FallingDroplet page(c.startMs);
    StageTimer clock(page.stage, c.startMs);
    for (const std::int64_t frame : c.frames) {
      clock.RunDueTicks(frame);
      EXPECT_EQ(page.top(), TopUnderPunctualTimer(c.startMs, frame))
          << c.name << ", frame at " << frame;
    }
  }
}

TEST(StageTimer, AStallTakesOneLateTickInsteadOfCatchingUp) {
  FallingDroplet page(0);
  StageTimer clock(page.stage, 0);
  clock.RunDueTicks(50);
  const double before = page.top();
  clock.RunDueTicks(60'000);
  EXPECT_EQ(page.top(), before + 10);
  EXPECT_EQ(clock.lastTickMs(), 60'000);
  // Ticks go on every 5 ms from the late one.
  clock.RunDueTicks(60'024);
  EXPECT_EQ(page.top(), before + 10);
  clock.RunDueTicks(60'025);
  EXPECT_EQ(page.top(), before + 20);
}

TEST(StageTimer, IdleStageFollowsTheFrontEndsClockAndNeverGoesBack) {
  Stage stage(362, 362, MakeRgb(239, 239, 239));
  StageTimer clock(stage, 100);
  clock.RunDueTicks(5000);
  EXPECT_EQ(clock.lastTickMs(), 5000);
  clock.RunDueTicks(4000);  // a clock that went back changes nothing
  EXPECT_EQ(clock.lastTickMs(), 5000);
  clock.Now(4500);
  EXPECT_EQ(stage.clock(), 5000);
  clock.Now(5200);
  EXPECT_EQ(stage.clock(), 5200);
}

}  // namespace
}  // namespace vintello

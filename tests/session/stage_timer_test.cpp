// SPDX-License-Identifier: MIT
// The stage's timer: one tick per event of a front end's 5 ms timer however late it comes, the
// ticks that a page's frames run whatever their rate, the rule after a stall, and an idle stage's
// clock.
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

// An event of the front end's timer that comes late is still one tick: a droplet that was due a
// step takes one of 10 pixels, never more, and its next step comes 25 ms after that one.
TEST(StageTimer, ALateTimerEventIsOneTickAndMovesADropletOneStepAtMost) {
  struct Case {
    std::int64_t sinceStepMs;  // at the last punctual event, since the droplet last stepped
    std::int64_t lateMs;       // after the next event's due time, when it comes
    double moved;              // by the late event, in pixels
    std::int64_t nextStepMs;   // after the late event, with punctual events again from it
  };
  const Case cases[] = {
      {0, 0, 0, 20},    {20, 0, 10, 25},    {0, 5, 0, 15},        {15, 5, 10, 25},
      {5, 10, 0, 5},    {10, 10, 10, 25},   {0, 40, 10, 25},      {20, 40, 10, 25},
      {0, 100, 10, 25}, {0, 245, 10, 25},   {20, 245, 10, 25},    {0, 250, 10, 25},
      {0, 255, 10, 25}, {10, 1000, 10, 25}, {20, 60'000, 10, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.sinceStepMs << " ms since the step, " << c.lateMs << " ms late");
    FallingDroplet window(0);
    StageTimer timer(window.stage, 0);
    // Punctual events until the droplet's second step at 50 ms, and on for `sinceStepMs`.
    std::int64_t now = 0;
    while (now < 50 + c.sinceStepMs) timer.Tick(now += StageTimer::TickIntervalMs);
    ASSERT_EQ(window.top(), 20);
    const std::int64_t lateEvent = now + StageTimer::TickIntervalMs + c.lateMs;
    timer.Tick(now = lateEvent);
    EXPECT_EQ(window.top(), 20 + c.moved);
    EXPECT_EQ(timer.lastTickMs(), lateEvent);
    const double top = window.top();
    while (window.top() == top && now < lateEvent + 100) timer.Tick(now += 5);
    EXPECT_EQ(now - lateEvent, c.nextStepMs);
    EXPECT_EQ(window.top(), top + 10);
  }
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
  EXPECT_EQ(clock.lastTickMs(), 5200)
      << "an input while nothing moves: the next ticks count from it";
  // A timer event's clock that went back changes nothing either.
  clock.Tick(5100);
  EXPECT_EQ(clock.lastTickMs(), 5200);
  EXPECT_EQ(stage.clock(), 5200);
  clock.Tick(5300);
  EXPECT_EQ(clock.lastTickMs(), 5300);
  EXPECT_EQ(stage.clock(), 5300);
}

}  // namespace
}  // namespace vintello

// SPDX-License-Identifier: MIT
// The game session as every front end drives it: what it shows after each input, when it needs
// ticks, one tick per event of a front end's timer however late, the ticks of a page's frames,
// and presses and clicks between ticks.
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/window_description.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_random.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

using testing::RecordingFrontEnd;
using testing::ScriptedRandom;
using testing::TileMiddleX;
using testing::TileMiddleY;
constexpr Rgb kFace = testing::kFaceColour;

// A session whose every draw comes from `draws`, over and over, started at 1000 ms.
struct Played : testing::TestSession<> {
  explicit Played(std::vector<std::int32_t> draws)
      : TestSession(testing::RepeatingDraws(std::move(draws), 1000)) {}
  std::vector<CellState> Cells() const {
    std::vector<CellState> cells;
    for (int cell = 1; cell <= CellCount; ++cell) cells.push_back(state->Board[cell]);
    return cells;
  }
};

TEST(GameSession, StartShowsTheFirstCaptionsAndTheWholeStageAndNeedsNoTicks) {
  Played game({1});
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签1], "10");
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签3], "1");
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签5], CreditLine);
  // The stage's first drawing covers all of it.
  std::int64_t area = 0;
  for (const PixelRect& r : game.frontEnd.repainted) area += std::int64_t{r.width} * r.height;
  EXPECT_GE(area, 362 * 362);
  EXPECT_TRUE(game.frontEnd.keepTicking.empty()) << "an idle board asks for no ticks";
  EXPECT_FALSE(game.session.ticking());
}

TEST(GameSession, CreationShowsEachCaptionOnce) {
  struct NoDraws : RandomSource {
    void Reseed() override {}
    std::int32_t Draw(std::int32_t low, std::int32_t) override { return low; }
  };
  testing::TestSession<> game(SessionSetup{kFace, std::make_unique<NoDraws>(), 0});
  // The creation handler wrote all three, each once.
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签3], "1");
  EXPECT_EQ(game.frontEnd.captionsShown, 3);
}

// What a front end reads of each tile: what its cell holds, and where its picture is drawn, which
// a press there hits, and which follows the picture when it changes.
TEST(GameSession, EachTileIsItsCellAndItsPictureAsDrawn) {
  Played game({1});  // every cell a size-1 drop
  const PixelRect before = game.session.Tile(8).drawn;
  game.session.Press(TileMiddleX(8), TileMiddleY(8), false, 2000);
  ASSERT_EQ(game.state->Board[8], CellState::Drop2);
  EXPECT_NE(game.session.Tile(8).drawn, before) << "a size-2 drop's picture has another size";
  const Stage& stage = game.stage();
  for (int cell = 1; cell <= CellCount; ++cell) {
    SCOPED_TRACE(cell);
    const TileView tile = game.session.Tile(cell);
    EXPECT_EQ(tile.state, game.state->Board[cell]);
    EXPECT_EQ(stage.ObjectAt(TileMiddleX(cell), TileMiddleY(cell)),
              stage.ObjectAt(tile.drawn.left + tile.drawn.width / 2,
                             tile.drawn.top + tile.drawn.height / 2));
    const ObjectView shown = *stage.View(stage.ObjectAt(TileMiddleX(cell), TileMiddleY(cell)));
    EXPECT_EQ(tile.drawn.left, static_cast<int>(shown.left));
    EXPECT_EQ(tile.drawn.top, static_cast<int>(shown.top));
    EXPECT_EQ(tile.drawn.width, std::min(shown.shown->width, stage.width() - tile.drawn.left));
    EXPECT_EQ(tile.drawn.height, std::min(shown.shown->height, stage.height() - tile.drawn.top));
  }
}

TEST(GameSession, EveryInputShowsItsChangesAndTicksRunOnlyWhileDropletsMove) {
  Played game({4});  // a board of full drops
  game.frontEnd.repainted.clear();
  game.session.Press(TileMiddleX(8), TileMiddleY(8), false, 2000);
  EXPECT_FALSE(game.frontEnd.repainted.empty()) << "the burst tile and its droplets";
  EXPECT_EQ(game.frontEnd.keepTicking, std::vector<bool>{true});
  EXPECT_TRUE(game.session.ticking());

  std::int64_t now = 2000;
  while (game.session.ticking() && now < 60'000) {
    game.frontEnd.repainted.clear();
    game.session.AdvanceTo(now += 5);
  }
  EXPECT_EQ(game.frontEnd.keepTicking, (std::vector<bool>{true, false}));
  EXPECT_EQ(game.stage().CountObjects(), CellCount);

  // Idle again: time passing shows nothing and asks for nothing.
  game.frontEnd.repainted.clear();
  game.session.AdvanceTo(now + 10'000);
  EXPECT_TRUE(game.frontEnd.repainted.empty());
  EXPECT_EQ(game.frontEnd.keepTicking.size(), 2u);
}

TEST(GameSession, TheFirstStepOfAPresssDropletsComes25MsAfterThePressEvenAfterIdling) {
  // Every draw at its lower bound: cells 1 to 10 are Cleared, so nothing stops the droplet that
  // flies up from tile 15 over tile 9.
  Played game({0});
  game.state->Board[15] = CellState::Drop4;
  // Long idle: the stage's clock must be set by the press, not left where it last ticked.
  game.session.AdvanceTo(50'000);
  game.session.Press(TileMiddleX(15), TileMiddleY(15), false, 90'000);
  const ObjectId up = 38;  // the press fan's second droplet flies up
  const std::int32_t topAtPress = game.stage().GetObjectTop(up);
  game.session.AdvanceTo(90'020);
  EXPECT_EQ(game.stage().GetObjectTop(up), topAtPress) << "stepped before 25 ms";
  game.session.AdvanceTo(90'025);
  EXPECT_EQ(game.stage().GetObjectTop(up), topAtPress - 10);
}

// Each event of the front end's timer is one tick, however late it comes: a droplet steps at the
// first event 25 ms or more after its last step, by 10 pixels, never more.
TEST(GameSession, EachTimerEventIsOneTickSoLateEventsSlowDropletsDown) {
  // Every draw at its lower bound: cells 1 to 10 are Cleared, so nothing stops the droplets that
  // fly up from tiles 14 and 15 for a while.
  Played game({0});
  game.state->Board[14] = CellState::Drop4;
  game.state->Board[15] = CellState::Drop4;
  const ObjectId upFrom15 = 38;  // each press fan's second droplet flies up
  const ObjectId upFrom14 = 42;
  struct Event {
    std::int64_t atMs;
    std::int32_t stepFrom15;  // pixels up, in this event
    std::int32_t stepFrom14;
  };
  // Tile 15 bursts at 2000 and tile 14 between the events at 2005 and 2010, at 2008: their
  // droplets are first due a step at 2025 and 2033.
  const Event events[] = {
      {2005, 0, 0},   {2010, 0, 0},  {2015, 0, 0},
      {2020, 0, 0},   {2030, 10, 0},  // due at 2025, 5 ms late: only the droplet from 15 is due
      {2035, 0, 10},                  // the droplet from 14 steps; the one from 15 stepped 5 ms ago
      {2080, 10, 10},                 // due at 2040, 40 ms late: one step each, not two
      {2085, 0, 0},   {2100, 0, 0},  {2105, 10, 10},
      {2350, 10, 10},  // due at 2110, 240 ms late: one step each, not nine
      {2355, 0, 0},   {2370, 0, 0},  {2375, 10, 10},
  };
  game.session.Press(TileMiddleX(15), TileMiddleY(15), false, 2000);
  std::int32_t top15 = game.stage().GetObjectTop(upFrom15);
  std::int32_t top14 = 0;
  for (const Event& e : events) {
    game.session.Tick(e.atMs);
    if (e.atMs == 2005) {
      game.session.Press(TileMiddleX(14), TileMiddleY(14), false, 2008);
      top14 = game.stage().GetObjectTop(upFrom14);
    }
    const std::int32_t now15 = game.stage().GetObjectTop(upFrom15);
    const std::int32_t now14 = game.stage().GetObjectTop(upFrom14);
    EXPECT_EQ(top15 - now15, e.stepFrom15) << "event at " << e.atMs;
    EXPECT_EQ(top14 - now14, e.stepFrom14) << "event at " << e.atMs;
    top15 = now15;
    top14 = now14;
  }
}

// A page has no timer: it runs, at each frame, the ticks that fell due since the last one, so
// its droplets step as under a punctual 5 ms timer however its frames fall.
TEST(GameSession, FramesRunTheTicksOfAPunctual5MsTimerSoDropletsStep25MsApart) {
  // Every draw at its lower bound: cells 1 to 10 are Cleared, so the droplets that fly up from
  // tiles 14 and 15 cross nothing but cleared tiles for a while.
  Played game({0});
  game.state->Board[14] = CellState::Drop4;
  game.state->Board[15] = CellState::Drop4;
  // The first burst starts the timer: ticks at 2005, 2010, ... The second comes between two
  // ticks, so its droplets, 25 ms later at 2028, have to wait for the tick at 2030.
  game.session.Press(TileMiddleX(15), TileMiddleY(15), false, 2000);
  game.session.Press(TileMiddleX(14), TileMiddleY(14), false, 2003);
  const ObjectId upFrom15 = 38;  // each press fan's second droplet flies up
  const ObjectId upFrom14 = 42;
  struct Steps {
    ObjectId droplet;
    std::int32_t top;
    std::vector<std::int64_t> times;
    std::vector<std::int32_t> lengths;
  };
  Steps steps[] = {{upFrom15, 0, {}, {}}, {upFrom14, 0, {}, {}}};
  for (Steps& s : steps) s.top = game.stage().GetObjectTop(s.droplet);
  // A page whose frames come every millisecond.
  for (std::int64_t now = 2004; now <= 2060; ++now) {
    game.session.AdvanceTo(now);
    for (Steps& s : steps) {
      const std::int32_t top = game.stage().GetObjectTop(s.droplet);
      if (top != s.top) {
        s.times.push_back(now);
        s.lengths.push_back(s.top - top);
        s.top = top;
      }
    }
  }
  EXPECT_EQ(steps[0].times, (std::vector<std::int64_t>{2025, 2050}));
  EXPECT_EQ(steps[1].times, (std::vector<std::int64_t>{2030, 2055}));
  for (const Steps& s : steps) {
    EXPECT_EQ(s.lengths, (std::vector<std::int32_t>{10, 10})) << "droplet " << s.droplet;
  }
}

TEST(GameSession, SecondPressOfADoubleClickIsNoPress) {
  Played game({1});
  game.session.Press(TileMiddleX(8), TileMiddleY(8), true, 2000);
  EXPECT_EQ(game.state->Board[8], CellState::Drop1);
  EXPECT_EQ(game.state->Water, 10);
}

// An input acts on the stage as the last timer event left it: when the program was held up and
// an event is overdue, the input runs no tick, and the overdue event comes after it as one tick.
TEST(GameSession, AnInputBetweenTimerEventsRunsNoTick) {
  struct Case {
    std::string name;
    std::function<void(GameSession&)> input;
    CellState tile16AfterInput;
    CellState tile16AfterNextEvent;  // the droplet flying right from tile 15 reaches it
    std::int32_t burstsByInput;      // counted in BonusCounter
  };
  const auto pressed = CellState::Cleared;  // a full drop, burst by the press
  const std::vector<Case> cases = {
      {"a press", [](GameSession& s) { s.Press(TileMiddleX(16), TileMiddleY(16), false, 2100); },
       pressed, CellState::Cleared, 1},
      {"a press on the tile itself", [](GameSession& s) { s.PressTile(16, 2100); }, pressed,
       CellState::Cleared, 1},
      // Level 1 starts on the board as it is: the droplets keep flying and burst its drops.
      {"a click of 按钮1", [](GameSession& s) { s.ClickRestart(2100); }, CellState::Drop4,
       CellState::Cleared, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Played game({4});  // boards of full drops
    game.session.Press(TileMiddleX(15), TileMiddleY(15), false, 2000);
    const std::int32_t bonus = game.state->BonusCounter;
    const auto places = [&game] {
      std::vector<std::pair<double, double>> thrown;
      for (ObjectId id = 37; id <= 40; ++id) {
        const auto view = game.stage().View(id);
        thrown.emplace_back(view ? view->left : -1000, view ? view->top : -1000);
      }
      return thrown;
    };
    const std::vector<std::pair<double, double>> atBurst = places();
    // No event since the burst: the first was due at 2005, and the droplets' first step at 2025.
    c.input(game.session);
    EXPECT_EQ(places(), atBurst) << "a droplet stepped";
    EXPECT_EQ(game.state->BonusCounter, bonus + c.burstsByInput);
    EXPECT_EQ(game.state->Board[16], c.tile16AfterInput);
    game.session.Tick(2105);
    EXPECT_EQ(game.state->Board[16], c.tile16AfterNextEvent);
    for (ObjectId id = 37; id <= 40; ++id) {
      const auto view = game.stage().View(id);
      if (!view) continue;  // absorbed by the tile it reached
      const auto [left, top] = atBurst[static_cast<std::size_t>(id - 37)];
      EXPECT_EQ(std::abs(view->left - left) + std::abs(view->top - top), 10) << "droplet " << id;
    }
  }
}

TEST(GameSession, RestartStartsLevelOneAgainWithTheNextDraws) {
  Played game({0, 1, 2, 3, 4, 2, 1});
  const std::vector<CellState> first = game.Cells();
  game.session.Press(TileMiddleX(8), TileMiddleY(8), false, 2000);
  game.session.ClickRestart(3000);
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签1], "10");
  EXPECT_EQ(game.frontEnd[CaptionLabel::标签3], "1");
  EXPECT_NE(first, game.Cells());
}

TEST(GameSession, AnotherFaceColourRepaintsTheWholeStageInIt) {
  Played game({1});
  game.frontEnd.repainted.clear();
  const Rgb dark = MakeRgb(40, 40, 40);
  game.session.SetFaceColour(dark);
  std::int64_t area = 0;
  for (const PixelRect& r : game.frontEnd.repainted) area += std::int64_t{r.width} * r.height;
  EXPECT_GE(area, 362 * 362);
  // Column 0 belongs to no tile.
  EXPECT_EQ(game.session.StagePixels()[200 * 362] & 0xFFFFFFu, dark);
}

// The cells that differ between two boards, rising.
std::vector<int> ChangedCells(const std::vector<CellState>& before,
                              const std::vector<CellState>& after) {
  std::vector<int> changed;
  for (int cell = 1; cell <= CellCount; ++cell) {
    if (before[cell - 1] != after[cell - 1]) changed.push_back(cell);
  }
  return changed;
}

TEST(GameSession, PressingATileByItsIdentifierIsAMousePressInItsMiddle) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> draws;
    std::function<void(GameState&)> setUp;
    ObjectId tile;
  };
  const auto none = [](GameState&) {};
  const std::vector<Case> cases = {
      {"a small drop grows", {1}, none, 8},
      {"a full drop bursts and sets off a chain over the board", {4}, none, 8},
      // Every draw at its lower bound clears cells 1 to 10.
      {"a cleared cell is refilled", {0}, none, 3},
      {"without water only the message shows", {4}, [](GameState& s) { s.Water = 0; }, 8},
      {"a press on a wholly cleared board starts the next level",
       {4},
       [](GameState& s) {
         for (int cell = 1; cell <= CellCount; ++cell) s.Board[cell] = CellState::Cleared;
         s.Remaining = 0;
       },
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Played mouse(c.draws);
    Played reader(c.draws);
    c.setUp(*mouse.state);
    c.setUp(*reader.state);
    mouse.session.Press(TileMiddleX(c.tile), TileMiddleY(c.tile), false, 2000);
    reader.session.PressTile(c.tile, 2000);
    // The same game from then on, tick by tick, down to what the front ends were shown.
    std::int64_t now = 2000;
    do {
      ASSERT_EQ(reader.Cells(), mouse.Cells()) << "at " << now;
      ASSERT_EQ(reader.stage().ObjectIdsInListOrder(), mouse.stage().ObjectIdsInListOrder())
          << "at " << now;
      mouse.session.AdvanceTo(now += 5);
      reader.session.AdvanceTo(now);
    } while ((mouse.session.ticking() || reader.session.ticking()) && now < 60'000);
    EXPECT_FALSE(reader.session.ticking());
    EXPECT_EQ(reader.state->Water, mouse.state->Water);
    EXPECT_EQ(reader.state->Level, mouse.state->Level);
    EXPECT_EQ(reader.state->Remaining, mouse.state->Remaining);
    EXPECT_EQ(reader.state->BonusCounter, mouse.state->BonusCounter);
    for (const CaptionLabel label :
         {CaptionLabel::标签1, CaptionLabel::标签3, CaptionLabel::标签5}) {
      EXPECT_EQ(reader.frontEnd[label], mouse.frontEnd[label]);
    }
    EXPECT_EQ(reader.frontEnd.keepTicking, mouse.frontEnd.keepTicking);
    EXPECT_EQ(reader.frontEnd.repainted, mouse.frontEnd.repainted);
    EXPECT_NE(reader.frontEnd.captionsShown, 3) << "the press changed no caption";
  }
}

TEST(GameSession, PressingByIdentifierReachesTheTileUnderAFlyingDroplet) {
  // Cells 1 to 10 are cleared: the droplet that flies up from tile 15 passes over tile 9.
  Played mouse({0});
  Played reader({0});
  std::int64_t now = 2000;
  for (Played* game : {&mouse, &reader}) {
    game->state->Board[15] = CellState::Drop4;
    game->session.Press(TileMiddleX(15), TileMiddleY(15), false, now);
  }
  while (mouse.stage().ObjectAt(TileMiddleX(9), TileMiddleY(9)) <= CellCount && now < 3000) {
    mouse.session.AdvanceTo(now += 5);
    reader.session.AdvanceTo(now);
  }
  ASSERT_GT(mouse.stage().ObjectAt(TileMiddleX(9), TileMiddleY(9)), CellCount);
  const std::int32_t water = mouse.state->Water;
  // The mouse hits the droplet, which takes no presses; the reader presses the tile itself.
  mouse.session.Press(TileMiddleX(9), TileMiddleY(9), false, now);
  reader.session.PressTile(9, now);
  EXPECT_EQ(mouse.state->Water, water);
  EXPECT_EQ(mouse.state->Board[9], CellState::Cleared);
  EXPECT_EQ(reader.state->Water, water - 1);
  EXPECT_EQ(reader.state->Board[9], CellState::Drop1);
}

// Droplets 37 to 40 fly: neither a cell off the board that has their number, nor a press on the
// objects themselves, nor on none, presses a tile.
TEST(GameSession, PressingSomethingOtherThanATileDoesNothing) {
  Played game({4});
  game.session.PressTile(8, 2000);  // a burst: droplets 37 to 40 fly
  ASSERT_EQ(game.stage().CountObjects(), CellCount + 4);
  const std::vector<CellState> cells = game.Cells();
  const std::int32_t water = game.state->Water;
  for (const int number : {37, 40, 0, -1, 41, 1000}) {
    SCOPED_TRACE(number);
    game.session.PressTile(number, 2000);
    EXPECT_EQ(game.Cells(), cells);
    EXPECT_EQ(game.state->Water, water);
    game.stage().PressObject(number);
    EXPECT_EQ(game.Cells(), cells);
    EXPECT_EQ(game.state->Water, water);
  }
}

TEST(GameSession, TellsTheFrontEndExactlyWhichCellsEachInputChanged) {
  Played game({4});  // a board of full drops: one burst sets the whole board off
  EXPECT_TRUE(game.frontEnd.cellsShown.empty()) << "at start the front end reads the board";
  std::int64_t now = 2000;
  std::size_t largestReport = 0;
  // Runs one input and checks that it was told the cells it changed, once, and nothing else.
  const auto expectTold = [&](const std::string& what, const std::function<void()>& input) {
    const std::vector<CellState> before = game.Cells();
    const std::size_t reports = game.frontEnd.cellsShown.size();
    input();
    const std::vector<int> changed = ChangedCells(before, game.Cells());
    if (changed.empty()) {
      ASSERT_EQ(game.frontEnd.cellsShown.size(), reports) << what;
    } else {
      ASSERT_EQ(game.frontEnd.cellsShown.size(), reports + 1) << what;
      ASSERT_EQ(game.frontEnd.cellsShown.back(), changed) << what;
      largestReport = std::max(largestReport, changed.size());
    }
  };
  const auto settle = [&] {
    while (game.session.ticking() && now < 60'000) {
      expectTold("a tick at " + std::to_string(now), [&] { game.session.AdvanceTo(now += 5); });
    }
  };
  expectTold("a burst", [&] { game.session.PressTile(8, now); });
  settle();
  expectTold("a refill", [&] { game.session.PressTile(8, now += 100); });
  expectTold("a mouse press",
             [&] { game.session.Press(TileMiddleX(1), TileMiddleY(1), false, now); });
  expectTold("idle time", [&] { game.session.AdvanceTo(now += 10'000); });
  expectTold("a restart", [&] { game.session.ClickRestart(now += 100); });
  game.state->Water = 0;
  expectTold("a press without water", [&] { game.session.PressTile(8, now += 100); });
  EXPECT_GT(largestReport, 1u) << "a chain changes several cells at once, or a new level does";
}

}  // namespace
}  // namespace vintello

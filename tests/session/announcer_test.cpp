// SPDX-License-Identifier: MIT
// What a listener hears as the game goes on, through real presses on boards drawn from scripted
// draws: each press's outcome, each flight of droplets once it is over, counting that flight
// alone, each new level, and where the game stands on request.
#include "session/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "session/game_session.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

// The draws that make a board: one word a cell, in board order, each digit one draw. "0" is a
// cleared cell and "1" to "4" a drop; a word of two digits is a cell whose first draw is over
// the level generator's limit for it, so that its second draw stands.
std::vector<std::int32_t> BoardDraws(std::string_view cells) {
  std::vector<std::int32_t> draws;
  for (const char digit : cells) {
    if (digit >= '0' && digit <= '9') draws.push_back(digit - '0');
  }
  return draws;
}

// Row 1: a full drop, four cleared cells and a size-1 drop; below the full drop a cleared cell,
// then a size-3 drop; the last cell full; size-1 drops everywhere else. A press on the first
// cell sends a droplet along row 1 for long, and one down past the cleared cell.
constexpr std::string_view LongFlight =
    "4 0 0 0 0 1  0 1 1 1 1 1  3 1 1 1 1 1  1 1 1 1 1 1  1 1 1 1 1 1  1 1 1 1 1 4";
// Row 1: full drops at both ends, four cleared cells between them; a cleared cell below the
// first; size-1 drops everywhere else.
constexpr std::string_view FullDropsApart =
    "4 0 0 0 0 4  0 1 1 1 1 1  1 1 1 1 1 1  1 1 1 1 1 1  1 1 1 1 1 1  1 1 1 1 1 1";
// Full drops everywhere but row 4 and the end of row 3, which hold size-3 drops: a press on a
// full drop bursts every other drop, and the last droplet off the board starts the next level,
// which the draws, used up exactly, make the same board.
constexpr std::string_view BurstsEverything =
    "4 4 4 4 4 4  4 44 44 44 44 44  44 44 44 44 44 3  3 3 3 3 3 3  "
    "44 44 44 44 44 44  44 44 44 44 44 44";

struct Press {
  std::int64_t atMs;
  int cell;
};

// A front end's clock: a desktop timer's event every 5 ms, each one tick, or a page's frames.
enum class Clock { DesktopTimer, PageFrames };

struct Played : testing::TestSession<> {
  Played(std::string_view board, Clock clockKind)
      : TestSession(testing::RepeatingDraws(BoardDraws(board), 1000)), clock(clockKind) {}
  // Lets time pass up to `atMs`, as the front end's clock would.
  void RunTo(std::int64_t atMs) {
    const std::int64_t step = clock == Clock::DesktopTimer ? StageTimer::TickIntervalMs : 16;
    while (now + step <= atMs) {
      now += step;
      if (clock == Clock::DesktopTimer) {
        session.Tick(now);
      } else {
        session.AdvanceTo(now);
      }
    }
    // A page runs the ticks due before each input.
    if (clock == Clock::PageFrames) session.AdvanceTo(atMs);
    now = atMs;
  }
  void Settle() {
    while (session.ticking() && now < 600'000) RunTo(now + 5);
  }

  Clock clock;
  std::int64_t now = 2000;
};

// Each flight is told once, when its last droplet is gone, as the drops that it burst and grew,
// and in which rows; it counts what its droplets did and nothing else.
TEST(Announcer, EachFlightIsToldOnceItIsOverCountingWhatItsDropletsDidAlone) {
  struct Case {
    const char* name;
    std::string_view board;
    std::vector<Press> presses;
    std::vector<std::string> said;
    std::string whereAfter;  // the level and water at the end
  };
  const Case cases[] = {
      // The droplet along row 1 grows the drop at its end last, as the flight ends; the one down
      // grew the size-3 drop below the cleared cell long before.
      {"the last droplet's growth ends the flight and is told with it",
       LongFlight,
       {{2000, 1}},
       {"已清除，剩余水 9", "2 个水滴长大，在第 1、3 行，剩余水 9"},
       "第 1 关，剩余水 9"},
      // The droplet along row 1 bursts the full drop at its end, whose droplets go back along
      // row 1 and off the board, and down to grow the drop below.
      {"bursts and growths in the rows where they were",
       FullDropsApart,
       {{2000, 1}},
       {"已清除，剩余水 9", "连锁爆开 1 个水滴，2 个水滴长大，在第 1 至 3 行，剩余水 9"},
       "第 1 关，剩余水 9"},
      // Pressed while the droplet along row 1 flies towards it: told as a press, and the
      // droplet's growth of it after as the flight's.
      {"a press while droplets fly is a press, not the flight's",
       LongFlight,
       {{2000, 1}, {2100, 6}},
       {"已清除，剩余水 9", "水滴 2，剩余水 8", "2 个水滴长大，在第 1、3 行，剩余水 8"},
       "第 1 关，剩余水 8"},
      // The full drop in the last corner, pressed meanwhile: its burst is the press's, and
      // what its droplets grow joins the flight.
      {"a burst pressed while droplets fly is the press's; its droplets join the flight",
       LongFlight,
       {{2000, 1}, {2100, 36}},
       {"已清除，剩余水 9", "已清除，剩余水 8", "4 个水滴长大，在第 1、3、5、6 行，剩余水 8"},
       "第 1 关，剩余水 8"},
      // The drop below the cleared cell, grown full by the droplet down, then burst by a press:
      // the flight grew it, and the press takes nothing from that. Its droplets grow the drops
      // to its right and below.
      {"a press bursting a drop that the flight grew leaves the growth told",
       LongFlight,
       {{2000, 1}, {2100, 13}},
       {"已清除，剩余水 9", "已清除，剩余水 8", "4 个水滴长大，在第 1、3、4 行，剩余水 8"},
       "第 1 关，剩余水 8"},
      // Every other drop bursts, the size-3 ones once grown; every third burst pays a unit of
      // water, the press's counting towards the first. Level 2 adds its unit, told once, with
      // the level. On the same board again, the next chain is told as itself alone.
      {"a chain that clears the board is told with the next level, and the next chain alone",
       BurstsEverything,
       {{2000, 1}, {10'000, 1}},
       {"已清除，剩余水 9", "连锁爆开 35 个水滴，在第 1 至 6 行。第 2 关，剩余水 22",
        "已清除，剩余水 21", "连锁爆开 35 个水滴，在第 1 至 6 行。第 3 关，剩余水 34"},
       "第 3 关，剩余水 34"},
  };
  for (const Clock clock : {Clock::DesktopTimer, Clock::PageFrames}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (clock == Clock::DesktopTimer ? ", desktop timer" : ", page frames"));
      Played game(c.board, clock);
      for (const Press& press : c.presses) {
        game.RunTo(press.atMs);
        game.session.PressTile(press.cell, game.now);
      }
      game.Settle();
      EXPECT_EQ(game.frontEnd.announced, c.said);
      EXPECT_EQ(game.session.LevelAndWater(), c.whereAfter);
    }
  }
}

// A press's outcome at once, the out-of-water message each time a press finds none, and the
// level and its water whenever a level starts; moving the cursor says nothing, the focus tells
// it. Where the game stands, on request, is worded as a level's start is.
TEST(Announcer, EachPressAndEachNewLevelIsToldOnce) {
  Played game("1", Clock::DesktopTimer);  // every cell a size-1 drop
  EXPECT_TRUE(game.frontEnd.announced.empty()) << "the first level is the window itself";
  EXPECT_EQ(game.session.LevelAndWater(), "第 1 关，剩余水 10");
  std::vector<std::string> expected;
  for (int cell = 1; cell <= 10; ++cell) {
    game.session.PressTile(cell, game.now += 100);
    expected.push_back("水滴 2，剩余水 " + std::to_string(10 - cell));
  }
  game.session.FocusFromKeyboard();
  for (const BoardKey key : {BoardKey::Right, BoardKey::Down, BoardKey::BoardEnd}) {
    game.session.KeyDown(key, false, game.now += 100);
  }
  ASSERT_EQ(game.frontEnd.announced, expected);
  EXPECT_EQ(game.session.LevelAndWater(), "第 1 关，剩余水 0");
  game.session.KeyDown(BoardKey::Space, false, game.now += 100);
  game.session.KeyDown(BoardKey::Enter, false, game.now += 100);
  game.session.KeyUp(BoardKey::Space);
  game.session.KeyDown(BoardKey::Space, false, game.now += 100);
  expected.insert(expected.end(), 3, OutOfWaterMessage);
  game.session.ClickRestart(game.now += 100);
  expected.emplace_back("第 1 关，剩余水 10");
  EXPECT_EQ(game.frontEnd.announced, expected);
  EXPECT_EQ(game.session.LevelAndWater(), expected.back());
}

}  // namespace
}  // namespace vintello

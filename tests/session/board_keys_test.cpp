// SPDX-License-Identifier: MIT
// Playing the board from the keyboard: the cursor's moves, presses by Space and Enter as a mouse
// makes them, held keys, the cursor's mark, and what a listener is told as the game goes on.
#include "session/board_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/rules.h"
#include "session/game_session.h"
#include "session/window_description.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

using testing::RecordingFrontEnd;
using testing::TileMiddleX;
using testing::TileMiddleY;
using Cursor = RecordingFrontEnd::Cursor;

// A session whose every draw comes from `draws`, over and over, started at 1000 ms.
struct Played : testing::TestSession<> {
  explicit Played(std::vector<std::int32_t> draws)
      : TestSession(testing::RepeatingDraws(std::move(draws), 1000)) {}
  void Keys(std::initializer_list<BoardKey> keys) {
    for (const BoardKey key : keys) {
      session.KeyDown(key, false, now);
      session.KeyUp(key);
    }
  }
  // Runs a punctual 5 ms timer until nothing moves.
  void Settle() {
    while (session.ticking() && now < 600'000) session.AdvanceTo(now += 5);
  }
  void ClearEveryCell() {
    for (int cell = 1; cell <= CellCount; ++cell) state->Board[cell] = CellState::Cleared;
    state->Remaining = 0;
  }

  std::int64_t now = 2000;
};

TEST(BoardKeys, CursorKeysMoveTheCurrentTileAndStopAtTheEdges) {
  using enum BoardKey;
  struct Case {
    const char* name;
    std::vector<BoardKey> keys;
    int cell;
  };
  const Case cases[] = {
      {"starts at row 1, column 1", {}, 1},
      {"right and down", {Right, Right, Down}, 9},
      {"left and up stop at the first row and column", {Left, Up, Left, Up}, 1},
      {"right stops at the row's end", {Right, Right, Right, Right, Right, Right, Right}, 6},
      {"down stops at the last row", {Down, Down, Down, Down, Down, Down, Down}, 31},
      {"right never wraps to the next row", {Down, RowEnd, Right}, 12},
      {"left never wraps to the row above", {Down, RowStart, Left}, 7},
      {"Home and End stay in the row", {Down, Down, Right, RowEnd}, 18},
      {"Home", {Down, Down, Down, Right, Right, RowStart}, 19},
      {"Ctrl+End: the board's last tile", {Right, BoardEnd}, 36},
      {"Ctrl+Home: the board's first tile", {BoardEnd, Left, Up, BoardStart}, 1},
      {"left from the last tile", {BoardEnd, Left}, 35},
      {"up from the last tile", {BoardEnd, Up}, 30},
  };
  for (const Case& c : cases) {
    BoardCursor cursor;
    for (const BoardKey key : c.keys) cursor.Move(key);
    EXPECT_EQ(cursor.cell(), c.cell) << c.name;
  }
}

// A key press on the current tile against a mouse press on the same tile of a twin session: the
// same water, board, captions and droplets, for each kind of press.
TEST(BoardKeys, SpaceAndEnterPressTheCurrentTileAsTheMouseDoes) {
  struct Case {
    const char* name;
    CellState cell;
    std::int32_t water;
    bool clearBoardFirst;
  };
  const Case cases[] = {
      {"grow", CellState::Drop2, 10, false},
      {"burst into a chain", CellState::Drop4, 10, false},
      {"refill", CellState::Cleared, 10, false},
      {"no water", CellState::Drop1, 0, false},
      {"cleared board: the next level for free", CellState::Cleared, 3, true},
      {"cleared board without water", CellState::Cleared, 0, true},
  };
  for (const BoardKey pressKey : {BoardKey::Space, BoardKey::Enter}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Played keys({4});
      Played mouse({4});
      for (Played* game : {&keys, &mouse}) {
        if (c.clearBoardFirst) game->ClearEveryCell();
        game->state->Board[15] = c.cell;
        game->state->Water = c.water;
      }
      keys.Keys({BoardKey::Down, BoardKey::Down, BoardKey::Right, BoardKey::Right});
      ASSERT_EQ(keys.session.cursorCell(), 15);
      keys.session.KeyDown(pressKey, false, 2000);
      mouse.session.Press(TileMiddleX(15), TileMiddleY(15), false, 2000);
      EXPECT_EQ(keys.state->Water, mouse.state->Water);
      EXPECT_EQ(keys.state->Level, mouse.state->Level);
      EXPECT_EQ(keys.state->Remaining, mouse.state->Remaining);
      for (const CaptionLabel label :
           {CaptionLabel::标签1, CaptionLabel::标签3, CaptionLabel::标签5}) {
        EXPECT_EQ(keys.frontEnd[label], mouse.frontEnd[label]);
      }
      EXPECT_EQ(keys.stage().ObjectIdsInListOrder(), mouse.stage().ObjectIdsInListOrder());
      keys.Settle();
      mouse.Settle();
      for (int cell = 1; cell <= CellCount; ++cell) {
        ASSERT_EQ(keys.state->Board[cell], mouse.state->Board[cell]) << "cell " << cell;
      }
      EXPECT_EQ(keys.state->Water, mouse.state->Water);
    }
  }
}

TEST(BoardKeys, AHeldKeyPressesOnceHoweverItsRepeatsArrive) {
  Played game({1});  // every cell a size-1 drop
  game.session.KeyDown(BoardKey::Space, false, 2000);
  EXPECT_EQ(game.state->Water, 9);
  // Repeats flagged as such, and repeats that come as plain presses with no release between.
  game.session.KeyDown(BoardKey::Space, true, 2030);
  game.session.KeyDown(BoardKey::Space, false, 2060);
  game.session.KeyDown(BoardKey::Space, true, 2090);
  EXPECT_EQ(game.state->Water, 9);
  EXPECT_EQ(game.state->Board[1], CellState::Drop2);
  // A repeat of Space is no stroke of Enter, and the other way round.
  game.session.KeyDown(BoardKey::Enter, false, 2100);
  EXPECT_EQ(game.state->Water, 8);
  game.session.KeyDown(BoardKey::Enter, false, 2130);
  EXPECT_EQ(game.state->Water, 8);
  // Released, each presses again at its next stroke; every stroke is a press, however quick.
  game.session.KeyUp(BoardKey::Space);
  game.session.KeyDown(BoardKey::Space, false, 2140);
  game.session.KeyUp(BoardKey::Space);
  game.session.KeyDown(BoardKey::Space, false, 2150);
  EXPECT_EQ(game.state->Water, 6);
  EXPECT_EQ(game.state->Board[1], CellState::Cleared) << "two strokes on a full drop burst it";
  // A key held while the board lost the focus is released there, out of the board's sight.
  game.session.FocusLost();
  game.session.KeyDown(BoardKey::Enter, false, 3000);
  EXPECT_EQ(game.state->Water, 5);
  // Held cursor keys keep moving.
  game.session.KeyDown(BoardKey::Right, false, 3100);
  game.session.KeyDown(BoardKey::Right, true, 3130);
  game.session.KeyDown(BoardKey::Right, true, 3160);
  EXPECT_EQ(game.session.cursorCell(), 4);
}

TEST(BoardKeys, TheCursorIsShownByKeysAndHiddenByTheMouse) {
  Played game({1});
  EXPECT_FALSE(game.session.cursorShown()) << "a mouse player sees no mark until a key";
  EXPECT_TRUE(game.frontEnd.cursors.empty());
  game.session.FocusFromKeyboard();
  game.Keys({BoardKey::Right});
  game.session.Press(TileMiddleX(30), TileMiddleY(30), false, 2100);
  EXPECT_EQ(game.session.cursorCell(), 2) << "the mouse does not move the cursor";
  game.Keys({BoardKey::Space});
  game.session.Press(TileMiddleX(30), TileMiddleY(30), false, 2300);
  game.session.KeyDown(BoardKey::Down, true, 2400);
  EXPECT_EQ(
      game.frontEnd.cursors,
      (std::vector<Cursor>{{1, true}, {2, true}, {2, false}, {2, true}, {2, false}, {8, true}}));
}

TEST(BoardKeys, AListenerHearsEachPressTheEndOfEachFlightAndEachNewLevelOnce) {
  Played game({1});  // every cell a size-1 drop
  // A full drop with full drops to its right and below: a chain of several changes.
  for (const int cell : {15, 16, 17, 21, 27}) game.state->Board[cell] = CellState::Drop4;
  game.Keys({BoardKey::BoardEnd, BoardKey::RowStart, BoardKey::Up, BoardKey::Up, BoardKey::Up,
             BoardKey::Right, BoardKey::Right});
  ASSERT_EQ(game.session.cursorCell(), 15);
  EXPECT_TRUE(game.frontEnd.announced.empty()) << "moving the cursor is told by the focus";

  const Board start = game.state->Board;
  game.Keys({BoardKey::Space});
  EXPECT_EQ(game.frontEnd.announced, std::vector<std::string>{"已清除，剩余水 9"});
  game.Settle();
  ASSERT_EQ(game.frontEnd.announced.size(), 2u) << "one sentence for the whole flight";
  int bursts = 0;
  int grown = 0;
  for (int cell = 1; cell <= CellCount; ++cell) {
    const CellState after = game.state->Board[cell];
    if (cell == 15) continue;
    if (after == CellState::Cleared && start[cell] != CellState::Cleared) ++bursts;
    if (after != CellState::Cleared && after > start[cell]) ++grown;
  }
  ASSERT_GT(bursts, 1);
  EXPECT_EQ(game.frontEnd.announced[1], "连锁爆开 " + std::to_string(bursts) + " 个水滴，" +
                                            std::to_string(grown) + " 个水滴长大，剩余水 " +
                                            std::to_string(game.state->Water));

  // A grow, then the out-of-water message each time a press finds none.
  game.Keys({BoardKey::BoardStart, BoardKey::Space});  // the chain left the corner alone
  EXPECT_EQ(game.frontEnd.announced.back(), "水滴 2，剩余水 " + std::to_string(game.state->Water));
  game.state->Water = 0;
  game.Keys({BoardKey::Space, BoardKey::Enter});
  EXPECT_EQ(game.frontEnd.announced.back(), OutOfWaterMessage);
  EXPECT_EQ(game.frontEnd.announced.end()[-2], OutOfWaterMessage);

  // A restart and a press on a cleared board each start a level: its number and water, once.
  const std::size_t before = game.frontEnd.announced.size();
  game.session.ClickRestart(game.now += 100);
  game.ClearEveryCell();
  game.Keys({BoardKey::Space});
  EXPECT_EQ(std::vector<std::string>(game.frontEnd.announced.begin() + before,
                                     game.frontEnd.announced.end()),
            (std::vector<std::string>{"第 1 关，剩余水 10", "第 2 关，剩余水 11"}));
}

TEST(BoardKeys, ABoardClearedByItsLastDropletsIsToldWithTheNewLevel) {
  Played game({1});
  game.ClearEveryCell();
  game.state->Board[15] = CellState::Drop4;
  game.state->Remaining = 1;
  game.session.PressTile(15, 2000);
  ASSERT_EQ(game.frontEnd.announced, std::vector<std::string>{"已清除，剩余水 9"});
  game.Settle();
  // The droplets crossed cleared tiles only; the level started when the last one left.
  EXPECT_EQ(game.frontEnd.announced,
            (std::vector<std::string>{"已清除，剩余水 9", "第 2 关，剩余水 10"}));
}

}  // namespace
}  // namespace vintello

// SPDX-License-Identifier: MIT
// Playing the board from the keyboard: the cursor's moves, presses by Space and Enter as a mouse
// makes them, held keys, the cursor's mark, and the rows, columns and board read out by R, C and B.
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

// What a player does at the board, one event at a time.
struct Event {
  enum Kind { Down, Repeat, Up, Click, FocusLost, Tab } kind;
  BoardKey key = BoardKey::Space;
  int cell = 0;  // for a click
};
Event down(BoardKey key) {
  return {Event::Down, key};
}
// A repeat that the system flags as one; an unflagged one comes as a Down without an Up.
Event repeat(BoardKey key) {
  return {Event::Repeat, key};
}
Event up(BoardKey key) {
  return {Event::Up, key};
}
Event click(int cell) {
  return {Event::Click, BoardKey::Space, cell};
}
const Event tab{Event::Tab};
const Event focusLost{Event::FocusLost};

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
  // One event, 30 ms after the last.
  void Do(const Event& e) {
    now += 30;
    switch (e.kind) {
      case Event::Down:
      case Event::Repeat:
        session.KeyDown(e.key, e.kind == Event::Repeat, now);
        break;
      case Event::Up:
        session.KeyUp(e.key);
        break;
      case Event::Click:
        session.Press(TileMiddleX(e.cell), TileMiddleY(e.cell), false, now);
        break;
      case Event::FocusLost:
        session.FocusLost();
        break;
      case Event::Tab:
        session.FocusFromKeyboard();
        break;
    }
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

// Which presses reach which tiles, from the keys held and let go, the mouse and the focus: each
// stroke of Space or Enter presses once however its repeats arrive, whatever other key goes down
// and up meanwhile; while the cursor is hidden, a stroke only shows it.
TEST(BoardKeys, EachStrokePressesOnceAndAHiddenCursorIsShownFirst) {
  using enum BoardKey;
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<int> pressed;  // the cells pressed, once for each press, rising
    bool cursorShown;
  };
  const Case cases[] = {
      {"a held Space presses once, its repeats flagged",
       {tab, down(Space), repeat(Space), repeat(Space), repeat(Space)},
       {1},
       true},
      {"a held Space presses once, its repeats coming as presses without a release",
       {tab, down(Space), down(Space), down(Space), repeat(Space), down(Space)},
       {1},
       true},
      {"a held Enter presses once", {tab, down(Enter), repeat(Enter), down(Enter)}, {1}, true},
      {"every stroke presses, however quick",
       {tab, down(Space), up(Space), down(Space), up(Space), down(Enter), up(Enter)},
       {1, 1, 1},
       true},
      {"a repeat of Space is no stroke of Enter, and the other way round",
       {tab, down(Space), down(Enter), down(Space), down(Enter), repeat(Space)},
       {1, 1},
       true},
      {"with Space held, a stroke of Enter does not let it up: its repeats press nothing",
       {tab, down(Space), down(Enter), up(Enter), repeat(Space), down(Space), repeat(Space)},
       {1, 1},
       true},
      {"with Enter held, a stroke of Space does not let it up: its repeats press nothing",
       {tab, down(Enter), down(Space), up(Space), down(Enter), repeat(Enter)},
       {1, 1},
       true},
      {"a key held while the board lost the focus is let go out of its sight",
       {tab, down(Enter), focusLost, down(Enter)},
       {1, 1},
       true},
      // It went down before the board had the focus: a flagged repeat says that it is held.
      {"a key that the board first hears repeating is held until it comes up",
       {tab, repeat(Space), down(Space), up(Space), down(Space)},
       {1},
       true},
      {"held cursor keys keep moving",
       {tab, down(Right), repeat(Right), down(Right), down(Space)},
       {4},
       true},
      {"a click hides the cursor; Space then only shows it, and the next stroke presses",
       {tab, click(30), down(Space), up(Space), down(Space)},
       {1, 30},
       true},
      {"Enter likewise", {tab, click(30), down(Enter), up(Enter), down(Enter)}, {1, 30}, true},
      {"the Space that showed the cursor, held, presses nothing as it repeats",
       {tab, click(30), down(Space), down(Space), repeat(Space), down(Space)},
       {30},
       true},
      {"once that Space is let go, its next stroke presses",
       {tab, click(30), down(Space), repeat(Space), up(Space), down(Space)},
       {1, 30},
       true},
      {"a cursor key shows the cursor where it was and moves it; Space then presses",
       {tab, down(Right), click(30), down(Down), down(Space)},
       {8, 30},
       true},
      {"a Space held across a click shows the cursor as it repeats, and presses nothing",
       {tab, down(Space), click(30), repeat(Space), down(Space)},
       {1, 30},
       true},
      {"the cursor is hidden at first: Space only shows it", {down(Space), up(Space)}, {}, true},
      {"a click hides the cursor until the next key",
       {tab, down(Space), click(30)},
       {1, 30},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Played game({1});  // every cell a size-1 drop, so that each press grows one by a size
    for (const Event& e : c.events) game.Do(e);
    std::vector<int> pressed;
    for (int cell = 1; cell <= CellCount; ++cell) {
      pressed.insert(pressed.end(), static_cast<std::size_t>(game.state->Board[cell]) - 1, cell);
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(game.state->Water, 10 - static_cast<std::int32_t>(pressed.size()));
    EXPECT_EQ(game.session.cursorShown(), c.cursorShown);
  }
}

// R and C read the current tile's row or column out, B the whole board, once per stroke; they
// show the cursor where it was, and move and press nothing.
TEST(BoardKeys, RCAndBReadTheRowTheColumnAndTheBoardOncePerStroke) {
  using enum BoardKey;
  const std::string row1 = "第 1 行：已清除、水滴 1、水滴 2、水滴 3、水滴 4，满、已清除";
  const std::string row2 = "第 2 行：水滴 1、水滴 2、水滴 3、水滴 4，满、已清除、水滴 1";
  const std::string row6 = "第 6 行：已清除、水滴 1、水滴 2、水滴 3、水滴 4，满、水滴 1";
  const std::string column1 = "第 1 列：已清除、水滴 1、水滴 2、水滴 3、水滴 4，满、已清除";
  const std::string column3 = "第 3 列：水滴 2、水滴 3、水滴 4，满、水滴 3、水滴 1、水滴 2";
  const std::string board = row1 + "。" + row2 +
                            "。第 3 行：水滴 2、水滴 3、水滴 4，满、已清除、水滴 1、水滴 2"
                            "。第 4 行：水滴 3、水滴 1、水滴 3、水滴 1、水滴 2、水滴 3"
                            "。第 5 行：水滴 4，满、已清除、水滴 1、水滴 2、水滴 3、水滴 4，满。" +
                            row6;
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> said;
    int cursorCell;
    std::int32_t water;
  };
  const Case cases[] = {
      {"R reads the row, left to right", {tab, down(ReadRow)}, {row1}, 1, 10},
      {"C reads the column, top to bottom",
       {tab, down(Right), down(Right), down(Down), down(ReadColumn)},
       {column3},
       9,
       10},
      {"a held R reads once, its repeats flagged or not; let go, it reads again",
       {tab, down(Down), down(ReadRow), repeat(ReadRow), down(ReadRow), up(ReadRow), down(ReadRow)},
       {row2, row2},
       7,
       10},
      {"R and C held together read each their own line once",
       {tab, down(ReadRow), down(ReadColumn), repeat(ReadRow), down(ReadColumn)},
       {row1, column1},
       1,
       10},
      {"B reads the whole board, top to bottom, wherever the cursor stands; held, once",
       {tab, down(BoardEnd), down(ReadBoard), repeat(ReadBoard), down(ReadBoard)},
       {board},
       36,
       10},
      {"with the cursor hidden by a click, R shows it where it was and reads its row",
       {tab, down(BoardEnd), click(8), down(ReadRow)},
       {"水滴 3，剩余水 9", row6},
       36,
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn 0, 1, 2, 3, 4 over and over, rows 1 to 6 hold (0 for 已清除):
    //   0 1 2 3 4 0 / 1 2 3 4 0 1 / 2 3 4 0 1 2 / 3 1 3 1 2 3 / 4 0 1 2 3 4 / 0 1 2 3 4 1.
    Played game({0, 1, 2, 3, 4});
    for (const Event& e : c.events) game.Do(e);
    EXPECT_EQ(game.frontEnd.announced, c.said);
    EXPECT_EQ(game.session.cursorCell(), c.cursorCell);
    EXPECT_TRUE(game.session.cursorShown());
    EXPECT_EQ(game.state->Water, c.water);
  }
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

}  // namespace
}  // namespace vintello

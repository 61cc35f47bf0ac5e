// SPDX-License-Identifier: MIT
// What a screen reader calls the tiles: each place and each cell value told apart, whole rows and
// columns, and the row and column where the tile really stands on the stage.
#include "session/tile_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/rules.h"
#include "session/game_session.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

TEST(TileNames, SayThePlaceAndWhatTheCellHolds) {
  struct Case {
    int cell;
    CellState state;
    std::string name;
  };
  const Case cases[] = {
      {1, CellState::Blank, "第 1 行第 1 列：空"},
      {6, CellState::Drop1, "第 1 行第 6 列：水滴 1"},
      {7, CellState::Drop2, "第 2 行第 1 列：水滴 2"},
      {22, CellState::Drop3, "第 4 行第 4 列：水滴 3"},
      {35, CellState::Drop4, "第 6 行第 5 列：水滴 4，满"},
      {36, CellState::Cleared, "第 6 行第 6 列：已清除"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileName(c.cell, c.state), c.name);
  }
}

TEST(TileNames, NoTwoTilesOrCellValuesSoundAlike) {
  // An empty tile and a cleared one look the same on screen; a listener must hear which one a
  // droplet grows.
  std::set<std::string> names;
  for (int cell = 1; cell <= CellCount; ++cell) {
    for (int value = 0; value <= static_cast<int>(CellState::Cleared); ++value) {
      names.insert(TileName(cell, static_cast<CellState>(value)));
    }
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(CellCount) * 6);
}

// A row or column read out whole: its place once, then each cell's word in order, the full drop's
// own comma kept apart from the list's.
TEST(TileNames, ALineIsItsPlaceThenEachCellInOrder) {
  Board board;  // every cell Blank
  const CellState row2[] = {CellState::Blank,   CellState::Drop1, CellState::Drop4,
                            CellState::Cleared, CellState::Drop3, CellState::Drop2};
  for (int column = 1; column <= TilesPerRow; ++column) {
    board[TileCell(2, column)] = row2[column - 1];
  }
  board[TileCell(6, 5)] = CellState::Drop1;
  EXPECT_EQ(RowReading(board, 2), "第 2 行：空、水滴 1、水滴 4，满、已清除、水滴 3、水滴 2");
  EXPECT_EQ(ColumnReading(board, 5), "第 5 列：空、水滴 3、空、空、空、水滴 1");
  EXPECT_EQ(ColumnReading(board, 3), "第 3 列：空、水滴 4，满、空、空、空、空");
  EXPECT_EQ(RowReading(board, 6), "第 6 行：空、空、空、空、水滴 1、空");
}

TEST(TileNames, RowAndColumnAreWhereTheTileStands) {
  const testing::TestSession<> game(testing::RepeatingDraws({1}, 0));
  for (int cell = 1; cell <= CellCount; ++cell) {
    SCOPED_TRACE(cell);
    const int x = (TileColumn(cell) - 1) * GridPitch + GridPitch / 2;
    const int y = (TileRow(cell) - 1) * GridPitch + GridPitch / 2;
    EXPECT_EQ(game.stage().ObjectAt(x, y), cell);
    EXPECT_GE(TileRow(cell), 1);
    EXPECT_LE(TileRow(cell), CellCount / TilesPerRow);
  }
}

}  // namespace
}  // namespace vintello

// SPDX-License-Identifier: MIT
// What a screen reader calls each tile of the board: its place and what its cell holds.
#pragma once

#include <string>
#include <string_view>

#include "game/game_state.h"

namespace vintello {

// Rows and columns count from 1 at the top left, as a player counts them.
int TileRow(int cell);
int TileColumn(int cell);
// The cell at `row` and `column` (each 1 to 6).
int TileCell(int row, int column);
// Stage pixels from a tile's place to its neighbour's, across or down.
int TilePitch();

// The tile of `cell` (1 to 36) holding `state`, as UTF-8: "第 3 行第 4 列：水滴 2".
std::string TileName(int cell, CellState state);
// What a cell holding `state` is called, without its place: "水滴 2".
std::string_view CellWord(CellState state);
// A whole row (1 to 6) of `board`, left to right, or a whole column, top to bottom, each cell by
// its word and its place said once: "第 2 行：空、水滴 1、水滴 4，满、已清除、水滴 1、水滴 2".
// The cells are listed with 、, since a full drop's word has a comma of its own.
std::string RowReading(const Board& board, int row);
std::string ColumnReading(const Board& board, int column);
// The six rows of `board`, top to bottom, each as RowReading says it, a sentence each.
std::string BoardReading(const Board& board);

}  // namespace vintello

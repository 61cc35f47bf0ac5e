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

}  // namespace vintello

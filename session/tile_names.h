// SPDX-License-Identifier: MIT
// What a screen reader calls each tile of the board: its place and what its cell holds.
#pragma once

#include <string>

#include "game/game_state.h"

namespace vintello {

// Rows and columns count from 1 at the top left, as a player counts them.
int TileRow(int cell);
int TileColumn(int cell);

// The tile of `cell` (1 to 36) holding `state`, as UTF-8: "第 3 行第 4 列：水滴 2".
std::string TileName(int cell, CellState state);

}  // namespace vintello

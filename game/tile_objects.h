// SPDX-License-Identifier: MIT
// Which stage objects are the board's tiles: tile cell n is stage object n.
#pragma once

#include <cassert>
#include <optional>

#include "game/game_state.h"
#include "stage/stage.h"

namespace vintello {

// The grid is the first thing made on a fresh stage (Game::BuildGrid), one tile after another in
// board order, and the stage numbers its objects 1, 2, 3, ... as they are made and never reuses a
// number. Tiles are never destroyed. So the tile that shows cell n is object n for the whole game,
// and every object after the last tile is a droplet.
constexpr ObjectId TileObject(int cell) {
  assert(cell >= 1 && cell <= CellCount);
  return cell;
}

// The cell that object `id` shows; none for a droplet, or for no object at all (0).
constexpr std::optional<int> CellOfObject(ObjectId id) {
  if (id < 1 || id > CellCount) return std::nullopt;
  return id;
}

// Whether every droplet is gone: the stage holds the tiles alone.
inline bool NoDropletLeft(const Stage& stage) {
  return stage.CountObjects() <= CellCount;
}

}  // namespace vintello

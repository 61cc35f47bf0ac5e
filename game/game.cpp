// SPDX-License-Identifier: MIT
// Start-up, the board's tile objects and the restart button.
#include "game/game.h"

#include <cassert>
#include <utility>

#include "game/tile_objects.h"

namespace vintello {

Game::Game(GameState& state, GameSurroundings surroundings)
    : state_(state), s_(std::move(surroundings)) {}

void Game::HandleMainWindowCreated() {
  state_.Water = StartingWater;
  // Built-in picture index-1, from the zero-based array, fills table slot index, which counts from
  // 1.
  for (int index = 1; index <= TilePictureCount; ++index) {
    const auto& builtIn = s_.builtInTilePictures[static_cast<std::size_t>(index - 1)];
    state_.TilePictures[index].assign(builtIn.begin(), builtIn.end());
  }
  // Level starts at 0 because NewLevel increments both Level and Water, so the first board is
  // level 1 with StartingWater plus one.
  state_.Level = 0;
  BuildGrid();
  NewLevel();
}

void Game::BuildGrid() {
  Stage& stage = s_.动画框1;
  const ObjectId first = stage.CreateObject(nullptr, FirstTileLeft, FirstTileTop, true);
  // The stage must give the first object it creates the same id that TileObject gives cell 1.
  assert(first == TileObject(1));
  stage.SetObjectType(first, TileType);
  stage.SetObjectLayer(first, BoardLayer);
  stage.SetCollideAllowed(first, true);
  std::int32_t x = FirstCopyLeft;
  std::int32_t y = FirstCopyTop;
  // The original and its 35 copies make the 36 tiles; once x reaches RowEndLeft, the next copy
  // starts a new row one pitch lower.
  for (int k = 1; k < CellCount; ++k) {
    if (x >= RowEndLeft) {
      y += GridPitch;
      x = RowStartLeft;
    }
    stage.CopyObject(first, x, y);
    x += GridPitch;
  }
}

// This repeats the start-up reset, but the grid and the tile pictures are already in place and are
// kept.
void Game::HandleRestartClicked() {
  state_.Water = StartingWater;
  state_.Level = 0;
  NewLevel();
}

void Game::SetCell(int cell, CellState value) {
  state_.Board[cell] = value;
  s_.动画框1.SetObjectPicture(TileObject(cell), state_.TilePictures[PictureIndexFor(value)]);
}

void Game::ShowWater() {
  s_.captions.SetCaption(CaptionLabel::标签1, std::to_string(state_.Water));
}

}  // namespace vintello

// SPDX-License-Identifier: MIT
// HandleTilePress: the player's only move.
#include "game/game.h"
#include "game/tile_objects.h"

namespace vintello {

void Game::HandleTilePress(std::int32_t 物体标识值) {
  const ObjectId tile = 物体标识值;
  // No object, or a droplet: the tile beneath a droplet does not get the press.
  const std::optional<int> cell = CellOfObject(tile);
  if (!cell) return;
  if (state_.Water == 0) {
    s_.captions.SetCaption(CaptionLabel::标签5, OutOfWaterMessage);
    return;
  }
  const CellState value = state_.Board[*cell];
  switch (value) {
    case CellState::Blank:
    case CellState::Drop1:
    case CellState::Drop2:
    case CellState::Drop3:
      --state_.Water;
      ShowWater();
      SetCell(*cell, Grown(value));
      return;
    case CellState::Drop4:
      --state_.Remaining;
      --state_.Water;
      ++state_.BonusCounter;  // a press's burst only brings the next chain bonus nearer
      ShowWater();
      SetCell(*cell, CellState::Cleared);
      ThrowFan(PressFan, tile);
      return;
    case CellState::Cleared:
      if (state_.Remaining != 0) {
        --state_.Water;
        ShowWater();
        ++state_.Remaining;
        SetCell(*cell, CellState::Drop1);
      } else {
        // Every cell is cleared: the press starts the next level for free.
        NewLevel();
      }
      return;
  }
}

}  // namespace vintello

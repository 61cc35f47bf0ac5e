// SPDX-License-Identifier: MIT
// HandleTilePress: the player's only move.
#include "game/game.h"

namespace vintello {

void Game::HandleTilePress(std::int32_t 物体标识值) {
  const std::int32_t tile = 物体标识值;
  // No object, or a droplet: the tile beneath a droplet does not get the press.
  if (tile <= 0 || tile > CellCount) return;
  if (state_.Water == 0) {
    s_.captions.SetCaption(CaptionLabel::标签5, OutOfWaterMessage);
    return;
  }
  const CellState cell = state_.Board[tile];
  switch (cell) {
    case CellState::Blank:
    case CellState::Drop1:
    case CellState::Drop2:
    case CellState::Drop3:
      --state_.Water;
      ShowWater();
      SetCell(tile, Grown(cell));
      return;
    case CellState::Drop4:
      --state_.Remaining;
      --state_.Water;
      ++state_.BonusCounter;  // a press's burst only brings the next chain bonus nearer
      ShowWater();
      SetCell(tile, CellState::Cleared);
      ThrowFan(PressFan, tile);
      return;
    case CellState::Cleared:
      if (state_.Remaining != 0) {
        --state_.Water;
        ShowWater();
        ++state_.Remaining;
        SetCell(tile, CellState::Drop1);
      } else {
        // Every cell is cleared: the press starts the next level for free.
        NewLevel();
      }
      return;
  }
}

}  // namespace vintello

// SPDX-License-Identifier: MIT
// Moving the board's current tile.
#include "session/board_keys.h"

#include "game/game_state.h"
#include "game/rules.h"
#include "session/tile_names.h"

namespace vintello {

// Works in row and column rather than the cell number, so each move is clamped per axis: Right on
// the last column leaves the column as it is instead of stepping to the next row's first cell.
void BoardCursor::Move(BoardKey key) {
  int row = TileRow(cell_);
  int column = TileColumn(cell_);
  constexpr int Last = TilesPerRow;
  switch (key) {
    case BoardKey::Left:
      if (column > 1) --column;
      break;
    case BoardKey::Right:
      if (column < Last) ++column;
      break;
    case BoardKey::Up:
      if (row > 1) --row;
      break;
    case BoardKey::Down:
      if (row < Last) ++row;
      break;
    case BoardKey::RowStart:
      column = 1;
      break;
    case BoardKey::RowEnd:
      column = Last;
      break;
    case BoardKey::BoardStart:
      row = column = 1;
      break;
    case BoardKey::BoardEnd:
      row = column = Last;
      break;
    case BoardKey::Space:
    case BoardKey::Enter:
    case BoardKey::ReadRow:
    case BoardKey::ReadColumn:
    case BoardKey::ReadBoard:
      break;
  }
  // Keys that press or read change neither row nor column, so this rebuilds the cell the cursor
  // already had.
  cell_ = TileCell(row, column);
}

}  // namespace vintello

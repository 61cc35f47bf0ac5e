// SPDX-License-Identifier: MIT
// The names and the description of the board's tiles.
#include "desktop/accessible_board.h"

#include "session/tile_names.h"

namespace vintello {

QString AccessibleTile::text(QAccessible::Text kind) const {
  if (!isValid()) return {};
  if (kind == QAccessible::Name) {
    return QString::fromStdString(TileName(cell_, board_->session()->Tile(cell_).state));
  }
  if (kind == QAccessible::Description) {
    if (const auto* tiles = dynamic_cast<const AccessibleBoard*>(parent())) {
      return tiles->TileDescription(cell_);
    }
  }
  return {};
}

}  // namespace vintello

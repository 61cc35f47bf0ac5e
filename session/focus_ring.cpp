// SPDX-License-Identifier: MIT
// The ring's place around a tile.
#include "session/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/tile_objects.h"

namespace vintello {

// Empty for an out-of-range cell, an object the stage lacks, or one with no picture shown.
PixelRect TileArea(const Stage& stage, int cell) {
  if (cell < 1 || cell > CellCount) return {};
  const std::optional<ObjectView> tile = stage.View(TileObject(cell));
  if (!tile || tile->shown == nullptr) return {};
  // Tiles stand on whole pixels; a place between two is drawn from the one to its left and above.
  const int left = static_cast<int>(std::floor(tile->left));
  const int top = static_cast<int>(std::floor(tile->top));
  // Clipped at both ends: a 40-pixel tile at left -10 on a wider stage gives cutLeft 0, right 30,
  // width 30.
  const int right = std::min(left + tile->shown->width, stage.width());
  const int bottom = std::min(top + tile->shown->height, stage.height());
  const int cutLeft = std::max(left, 0);
  const int cutTop = std::max(top, 0);
  // A tile wholly off the stage yields an empty rectangle rather than a negative size.
  if (right <= cutLeft || bottom <= cutTop) return {};
  return {cutLeft, cutTop, right - cutLeft, bottom - cutTop};
}

// Each line sits one line width further in; its top and bottom bands span its full width, its side
// bands fill only between them, so corners are not drawn twice.
std::array<RingBand, 4 * BoardFocusRing.lines.size()> FocusRingBands(PixelRect tile) {
  std::array<RingBand, 4 * BoardFocusRing.lines.size()> bands{};
  const int w = BoardFocusRing.lineWidth;
  for (std::size_t line = 0; line < BoardFocusRing.lines.size(); ++line) {
    const int inset = static_cast<int>(line) * w;
    const int left = tile.left + inset;
    const int top = tile.top + inset;
    const int width = tile.width - 2 * inset;
    const int height = tile.height - 2 * inset;
    // Inner lines only get smaller, so once one cannot hold two bands the loop stops and the
    // remaining slots stay value-initialised.
    if (width < 2 * w || height < 2 * w) break;
    const Rgb colour = BoardFocusRing.lines[line];
    bands[4 * line] = {{left, top, width, w}, colour};
    bands[4 * line + 1] = {{left, top + height - w, width, w}, colour};
    bands[4 * line + 2] = {{left, top + w, w, height - 2 * w}, colour};
    bands[4 * line + 3] = {{left + width - w, top + w, w, height - 2 * w}, colour};
  }
  return bands;
}

}  // namespace vintello

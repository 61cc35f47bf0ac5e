// SPDX-License-Identifier: MIT
// Where the ring around the board's current tile lies, in stage pixels, for every front end.
#pragma once

#include <array>

#include "pictures/picture.h"
#include "session/window_description.h"
#include "stage/stage.h"

namespace vintello {

// Tile `cell`'s picture as the stage draws it, cut at the stage's edges; empty for a cell that
// has no tile or no picture.
PixelRect TileArea(const Stage& stage, int cell);

// A filled rectangle of the ring.
struct RingBand {
  PixelRect area;
  Rgb colour;
};

// The ring inside `tile`, its outer line on the tile's edge: each line of BoardFocusRing as its
// top, bottom, left and right band, the outer line first. Bands that would not fit are empty.
std::array<RingBand, 4 * BoardFocusRing.lines.size()> FocusRingBands(PixelRect tile);

}  // namespace vintello

// SPDX-License-Identifier: MIT
// The game's pictures as drawings: the five tiles, the flying droplet and the program's icon.
#pragma once

#include "tools/draw_pictures/canvas.h"

namespace vintello::draw {

inline constexpr int kTileCount = 5;

// Tile 1 is the empty glass pane; tiles 2 to 5 carry ever larger drops.
Image DrawTile(int index);

// The droplet: an upright shaded ellipse on pure white, lighter at the top.
Image DrawDroplet();

// The program's icon, a drop drawn afresh at `size` x `size` pixels on a transparent background,
// its rim shading off into it: the window's icon (at 64) and the icon in desktop menus.
RgbaImage DrawAppIcon(int size);

}  // namespace vintello::draw

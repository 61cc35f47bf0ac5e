// SPDX-License-Identifier: MIT
// What screen readers learn about the main window: names for the controls whose captions do not
// say what they are, the water and level labels read as numbers tied to their captions, and the
// board's tiles, each named and pressable.
#pragma once

#include <span>

#include "desktop/window_controls.h"

namespace vintello {

// Names the stage and the button for screen readers, and lets them read every label and every
// tile; call once the window's controls exist. Adds no timer and does no work while idle.
void DescribeForScreenReaders(const WindowControls& controls);

// The tiles of these cells (1 to 36) on `board` now hold something else: screen readers that have
// met them are told their new names.
void AnnounceChangedTiles(StageWidget& board, std::span<const int> cells);

}  // namespace vintello

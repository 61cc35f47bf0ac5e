// SPDX-License-Identifier: MIT
// What screen readers learn about the main window: a frame titled by the window's caption, names
// for the controls whose captions do not say what they are, the water and level labels read with
// their captions, the board's tiles, each named and pressable, the current tile as the focus
// while the board has it, and the game's news spoken as it happens.
#pragma once

#include <QString>
#include <span>

#include "desktop/window_controls.h"

namespace vintello {

// Names the stage and the button for screen readers, and lets them read every label and every
// tile; call once the window's controls exist. Adds no timer and does no work while idle.
void DescribeForScreenReaders(const WindowControls& controls);

// The tiles of these cells (1 to 36) on `board` now hold something else: screen readers that have
// met them are told their new names.
void AnnounceChangedTiles(StageWidget& board, std::span<const int> cells);

// The board's current tile has moved: while the board has the keyboard focus, screen readers are
// told that the tile now current has it.
void FocusCurrentTile(StageWidget& board);

// Has screen readers say `text` once, now, whatever has the focus in `window`.
void AnnounceToScreenReaders(QWidget& window, const QString& text);

}  // namespace vintello

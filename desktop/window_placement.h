// SPDX-License-Identifier: MIT
// Keeping the main window's outer frame at its described size, centred once when it first shows
// and then left where the user puts it.
#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>

namespace vintello {

// The frame the window is laid out for: a one-pixel border and a 20-pixel title bar, which leave
// a 544 x 417 client area inside the described outer size. The program draws this frame itself
// where the platform leaves decorations to it.
inline constexpr QMargins DesignedFrame{1, 20, 1, 1};

// The smallest client area that shows every control whole.
QSize ClientAreaTheControlsNeed();

// The client size that makes the outer frame the described size with `frame` around it. Where
// such a frame would leave less than the controls need, the client area is the one the designed
// frame leaves, and the outer size grows by the difference instead: no control is ever cut.
QSize ClientSizeFor(const QMargins& frame);

// Fixes `window`'s size for the frame it has, puts it in the middle of its screen, and refits the
// size, but never moves it again, whenever the window manager gives it another frame in its
// normal state. A full-screen, maximised or minimised spell, or a frame that goes away, leaves it
// alone, so the window comes back from one as it was. Call once, on a top-level window, before it
// is shown; the work is done by a child object of `window`, which does nothing while `window` has a
// parent.
void KeepOuterFrame(QWidget& window);

}  // namespace vintello

// SPDX-License-Identifier: MIT
// The program's icon for its window: the drop built into the program, on a transparent
// background.
#pragma once

#include <QIcon>
#include <QImage>

namespace vintello {

// The embedded picture as Qt reads it: 64 x 64 with its alpha channel; null if it does not decode.
QImage ProgramIconImage();

// The window's icon, which Qt scales for title bars, task bars and window switchers.
QIcon ProgramIcon();

}  // namespace vintello

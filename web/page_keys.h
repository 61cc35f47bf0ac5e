// SPDX-License-Identifier: MIT
// Which of the browser's keys play the board: the page hands over each key's name as
// KeyboardEvent.key gives it, with the modifiers held, and learns whether it was a board key.
#pragma once

#include <optional>
#include <string_view>

#include "session/board_keys.h"

namespace vintello {

// The modifiers held with a key, as bits, the way the page passes them.
enum KeyModifier : int {
  ControlHeld = 1,
  ShiftHeld = 2,
  AltHeld = 4,
  MetaHeld = 8,
};

// The board key that the key `key` going down with `modifiers` stands for; none for every other
// key, which the page leaves to the browser.
std::optional<BoardKey> BoardKeyGoingDown(std::string_view key, int modifiers);

// The key that acts once per stroke (a press or a reading) and stops being held when `key`
// comes up, whatever modifiers are held by then: a modifier pressed while Space is down must not
// keep Space held for ever.
std::optional<BoardKey> BoardKeyComingUp(std::string_view key);

}  // namespace vintello

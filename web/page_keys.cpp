// SPDX-License-Identifier: MIT
// The browser's key names and modifiers mapped onto the board's keys.
#include "web/page_keys.h"

#include <array>
#include <utility>

namespace vintello {

namespace {

// Ctrl turns only Home and End into other board keys. A key held with Alt, Meta or Shift is the
// browser's or the system's (Alt+Left goes back, Shift+Space scrolls up), never the board's.
// Letters count in either case: Caps Lock gives "R" without Shift.
constexpr std::array<std::pair<std::string_view, BoardKey>, 14> Unmodified{{
    {"ArrowLeft", BoardKey::Left},
    {"ArrowUp", BoardKey::Up},
    {"ArrowRight", BoardKey::Right},
    {"ArrowDown", BoardKey::Down},
    {"Home", BoardKey::RowStart},
    {"End", BoardKey::RowEnd},
    {" ", BoardKey::Space},
    {"Enter", BoardKey::Enter},
    {"r", BoardKey::ReadRow},
    {"R", BoardKey::ReadRow},
    {"c", BoardKey::ReadColumn},
    {"C", BoardKey::ReadColumn},
    {"b", BoardKey::ReadBoard},
    {"B", BoardKey::ReadBoard},
}};

constexpr std::array<std::pair<std::string_view, BoardKey>, 2> WithControl{{
    {"Home", BoardKey::BoardStart},
    {"End", BoardKey::BoardEnd},
}};

template <std::size_t N>
std::optional<BoardKey> Find(const std::array<std::pair<std::string_view, BoardKey>, N>& table,
                             std::string_view key) {
  for (const auto& [name, boardKey] : table) {
    if (name == key) return boardKey;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BoardKey> BoardKeyGoingDown(std::string_view key, int modifiers) {
  if (modifiers == 0) return Find(Unmodified, key);
  if (modifiers == ControlHeld) return Find(WithControl, key);
  return std::nullopt;
}

std::optional<BoardKey> BoardKeyComingUp(std::string_view key) {
  const std::optional<BoardKey> boardKey = Find(Unmodified, key);
  if (boardKey && (PressesTile(*boardKey) || ReadsTiles(*boardKey))) return boardKey;
  return std::nullopt;
}

}  // namespace vintello

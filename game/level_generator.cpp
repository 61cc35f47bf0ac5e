// SPDX-License-Identifier: MIT
// NewLevel: counts the level up and fills the board with freshly drawn cells.
#include <optional>

#include "game/game.h"

namespace vintello {
namespace {

// How many of one drawn value a board accepts. The counter is compared before the cell, so a
// value is accepted while at most `atMost` have been; over that, the cell is drawn again in
// secondLow..secondHigh, and that second value stands: it is neither limited nor counted.
struct Limit {
  std::int32_t atMost;
  std::int32_t secondLow;
  std::int32_t secondHigh;
};

// The cells up to `lastCell` (from the end of the range before): where their first draw lies,
// and the limits on a drawn 0 (made Cleared when accepted), 4 and 3. Values without a limit are
// always accepted.
struct CellRange {
  int lastCell;
  std::int32_t firstLow;
  std::int32_t firstHigh;
  std::optional<Limit> cleared;
  std::optional<Limit> four;
  std::optional<Limit> three;

  const Limit* LimitFor(CellState drawn) const {
    const std::optional<Limit>* limit = nullptr;
    if (drawn == CellState::Blank) limit = &cleared;
    if (drawn == CellState::Drop4) limit = &four;
    if (drawn == CellState::Drop3) limit = &three;
    return limit != nullptr && limit->has_value() ? &**limit : nullptr;
  }
};

// The parameters of every level.
constexpr std::array<CellRange, 3> LevelTable{{
    {.lastCell = 17,
     .firstLow = 0,
     .firstHigh = 4,
     .cleared = Limit{.atMost = 9, .secondLow = 1, .secondHigh = 4},
     .four = Limit{.atMost = 6, .secondLow = 0, .secondHigh = 4},
     .three = Limit{.atMost = 13, .secondLow = 0, .secondHigh = 4}},
    {.lastCell = 24,
     .firstLow = 1,
     .firstHigh = 3,
     .cleared = std::nullopt,  // never drawn here
     .four = std::nullopt,     // never drawn here
     .three = Limit{.atMost = 10, .secondLow = 1, .secondHigh = 3}},
    {.lastCell = CellCount,
     .firstLow = 0,
     .firstHigh = 4,
     .cleared = Limit{.atMost = 6, .secondLow = 0, .secondHigh = 4},
     .four = Limit{.atMost = 4, .secondLow = 1, .secondHigh = 4},
     .three = Limit{.atMost = 12, .secondLow = 1, .secondHigh = 4}},
}};

const CellRange& RangeOf(int cell) {
  for (const CellRange& range : LevelTable) {
    if (cell <= range.lastCell) return range;
  }
  return LevelTable.back();
}

}  // namespace

// First-drawn values accepted so far in this call, shared by all 36 cells.
struct Game::LevelCounts {
  std::int32_t cleared = 0;
  std::int32_t four = 0;
  std::int32_t three = 0;

  std::int32_t& CounterFor(CellState drawn) {
    if (drawn == CellState::Blank) return cleared;
    if (drawn == CellState::Drop4) return four;
    return three;
  }
};

void Game::NewLevel() {
  state_.BoardReady = false;
  state_.Remaining = CellCount;
  ++state_.Level;
  s_.captions.SetCaption(CaptionLabel::标签3, std::to_string(state_.Level));
  ++state_.Water;
  ShowWater();
  s_.captions.SetCaption(CaptionLabel::标签5, s_.creditLine);
  s_.random.Reseed();
  LevelCounts counts;
  for (int cell = 1; cell <= CellCount; ++cell) GenerateCell(cell, counts);
  state_.BoardReady = true;
}

void Game::GenerateCell(int cell, LevelCounts& counts) {
  const CellRange& range = RangeOf(cell);
  // Every range draws within 0..4, which are all cell values.
  const auto drawn = static_cast<CellState>(s_.random.Draw(range.firstLow, range.firstHigh));
  CellState value = drawn;
  if (const Limit* limit = range.LimitFor(drawn)) {
    std::int32_t& counter = counts.CounterFor(drawn);
    if (counter <= limit->atMost) {
      ++counter;
      if (drawn == CellState::Blank) {
        --state_.Remaining;
        value = CellState::Cleared;
      }
    } else {
      value = static_cast<CellState>(s_.random.Draw(limit->secondLow, limit->secondHigh));
    }
  }
  SetCell(cell, value);
}

}  // namespace vintello

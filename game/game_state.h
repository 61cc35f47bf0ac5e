// SPDX-License-Identifier: MIT
// The game's one state record, its cells, and its life from start-up to the end of the program.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace vintello {

// The value of one cell.
enum class CellState : std::int32_t {
  Blank = 0,  // an empty tile: a press or a droplet gives it a size-1 drop
  Drop1 = 1,
  Drop2 = 2,
  Drop3 = 3,
  Drop4 = 4,    // full: the next press or droplet bursts it
  Cleared = 5,  // burst: droplets pass it, a press refills it
};

// The cell with a drop one size larger: Blank grows to Drop1, Drop3 to Drop4.
constexpr CellState Grown(CellState cell) {
  assert(cell >= CellState::Blank && cell < CellState::Drop4);
  return static_cast<CellState>(static_cast<std::int32_t>(cell) + 1);
}

inline constexpr int CellCount = 36;
inline constexpr int TilePictureCount = 5;

// The picture that shows a cell: picture v + 1 for a cell of value v from 0 to 4, and the empty
// tile's picture 1 for a Cleared cell, which therefore looks like a Blank one.
constexpr int PictureIndexFor(CellState cell) {
  return cell == CellState::Cleared ? 1 : static_cast<int>(cell) + 1;
}

// 36 cells, indexed 1 to 36 like the tile objects that show them (see TileObject).
class Board {
 public:
  CellState& operator[](int cell) { return cells_[Slot(cell)]; }
  CellState operator[](int cell) const { return cells_[Slot(cell)]; }

 private:
  static std::size_t Slot(int cell) {
    assert(cell >= 1 && cell <= CellCount);
    return static_cast<std::size_t>(cell - 1);
  }
  std::array<CellState, CellCount> cells_{};
};

using EncodedPicture = std::vector<std::uint8_t>;

// Five encoded tile pictures, indexed 1 to 5 (see PictureIndexFor).
class TilePictureTable {
 public:
  EncodedPicture& operator[](int index) { return pictures_[Slot(index)]; }
  const EncodedPicture& operator[](int index) const { return pictures_[Slot(index)]; }

 private:
  static std::size_t Slot(int index) {
    assert(index >= 1 && index <= TilePictureCount);
    return static_cast<std::size_t>(index - 1);
  }
  std::array<EncodedPicture, TilePictureCount> pictures_;
};

struct GameState {
  bool BoardReady = false;
  vintello::Board Board;
  std::int32_t BonusCounter = 0;
  std::int32_t Water = 0;
  std::int32_t Remaining = 0;
  TilePictureTable TilePictures;
  std::int32_t Level = 0;
};

// A state as at start-up: every field 0 or false, a Blank board and five empty pictures.
std::unique_ptr<GameState> MakeGameState();

// The process-wide state, reached through here only. AllocateGameState makes it with a Blank
// board and five empty pictures; ReleaseGameState frees it (a second call does nothing).
GameState& AllocateGameState();
GameState* TheGameState();
void ReleaseGameState();
// How many times ReleaseGameState has freed a state in this process.
int GameStateReleaseCount();

}  // namespace vintello

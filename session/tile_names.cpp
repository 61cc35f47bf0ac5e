// SPDX-License-Identifier: MIT
// The words for the tiles, in one table.
#include "session/tile_names.h"

#include <array>
#include <string_view>

#include "game/rules.h"

namespace vintello {

namespace {

// What each cell value is called, in CellState's order. An empty tile and a cleared one look
// alike on screen; a listener is told them apart, since a droplet grows the one and passes the
// other.
constexpr std::array<std::string_view, 6> CellWords{
    "空", "水滴 1", "水滴 2", "水滴 3", "水滴 4，满", "已清除",
};

}  // namespace

int TileRow(int cell) {
  return (cell - 1) / TilesPerRow + 1;
}

int TileColumn(int cell) {
  return (cell - 1) % TilesPerRow + 1;
}

int TilePitch() {
  return GridPitch;
}

int TileCell(int row, int column) {
  return (row - 1) * TilesPerRow + column;
}

std::string_view CellWord(CellState state) {
  const auto index = static_cast<std::size_t>(state);
  return index < CellWords.size() ? CellWords[index] : "";
}

std::string TileName(int cell, CellState state) {
  std::string name =
      "第 " + std::to_string(TileRow(cell)) + " 行第 " + std::to_string(TileColumn(cell)) + " 列：";
  name += CellWord(state);
  return name;
}

}  // namespace vintello

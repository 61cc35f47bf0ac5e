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

// Where a row or column stands, as a player counts: "第 3 行", "第 4 列".
std::string RowPlace(int row) {
  return "第 " + std::to_string(row) + " 行";
}
std::string ColumnPlace(int column) {
  return "第 " + std::to_string(column) + " 列";
}

// The line's place, then its cells in order, `step` apart from `first`.
std::string LineReading(const Board& board, const std::string& place, int first, int step) {
  std::string reading = place + "：";
  for (int i = 0; i < TilesPerRow; ++i) {
    if (i > 0) reading += "、";
    reading += CellWord(board[first + i * step]);
  }
  return reading;
}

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

std::string RowReading(const Board& board, int row) {
  return LineReading(board, RowPlace(row), TileCell(row, 1), 1);
}

std::string ColumnReading(const Board& board, int column) {
  return LineReading(board, ColumnPlace(column), TileCell(1, column), TilesPerRow);
}

std::string BoardReading(const Board& board) {
  std::string reading;
  for (int row = 1; row <= TilesPerRow; ++row) {
    if (row > 1) reading += "。";
    reading += RowReading(board, row);
  }
  return reading;
}

std::string TileName(int cell, CellState state) {
  std::string name = RowPlace(TileRow(cell)) + ColumnPlace(TileColumn(cell)) + "：";
  name += CellWord(state);
  return name;
}

}  // namespace vintello

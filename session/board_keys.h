// SPDX-License-Identifier: MIT
// Playing the board from the keyboard: a current tile that cursor keys move, and the keys that
// press it. Every front end maps its own key events onto these, so all of them play alike.
#pragma once

namespace vintello {

enum class BoardKey {
  Left,
  Up,
  Right,
  Down,
  RowStart,    // Home
  RowEnd,      // End
  BoardStart,  // Ctrl+Home
  BoardEnd,    // Ctrl+End
  Space,       // presses the current tile
  Enter,       // presses the current tile
  ReadRow,     // R: has a screen reader say the current tile's row
  ReadColumn,  // C: has a screen reader say the current tile's column
  ReadBoard,   // B: has a screen reader say the whole board, row by row
};
// How many board keys there are, counted from the last one above.
inline constexpr int BoardKeyCount = static_cast<int>(BoardKey::ReadBoard) + 1;

// The current tile of the board: a cell from 1 to 36, row 1, column 1 until a key moves it.
// Moves stop at the board's edges; they never wrap to the next row.
class BoardCursor {
 public:
  int cell() const { return cell_; }
  // Moves the cursor for a cursor key; the keys that press or read leave it where it is.
  void Move(BoardKey key);

 private:
  int cell_ = 1;
};

// Whether the key presses the current tile rather than moving the cursor.
constexpr bool PressesTile(BoardKey key) {
  return key == BoardKey::Space || key == BoardKey::Enter;
}

// Whether the key reads out tiles (the current row or column, or the whole board) rather than
// moving the cursor.
constexpr bool ReadsTiles(BoardKey key) {
  return key == BoardKey::ReadRow || key == BoardKey::ReadColumn || key == BoardKey::ReadBoard;
}

}  // namespace vintello

// SPDX-License-Identifier: MIT
// One running game, as every front end plays it: the game state, the stage 动画框1, the template
// 动画物体2, the labels' captions, the random source, the binding of the stage's events to the
// game's handlers, and the stage's timer. A front end hands it presses, clicks of 按钮1 and the
// passing of time, and shows what the session tells it (see FrontEnd).
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "game/game.h"
#include "game/random_source.h"
#include "pictures/picture.h"
#include "session/announcer.h"
#include "session/board_keys.h"
#include "session/front_end.h"
#include "session/stage_timer.h"
#include "stage/object_template.h"
#include "stage/stage.h"

namespace vintello {

namespace testing {
struct SessionParts;
}

// One tile of the board, as a front end shows it.
struct TileView {
  CellState state;  // what its cell holds
  PixelRect drawn;  // its picture as drawn on the stage, cut at the stage's edges; empty if none
};

struct SessionSetup {
  Rgb faceColour;                        // the stage's background: the window's face colour
  std::unique_ptr<RandomSource> random;  // the level generator's draws; never null
  std::int64_t nowMs = 0;                // the front end's clock at start
};

class GameSession {
 public:
  // Builds the stage and the template and runs the window's creation handler, which starts
  // level 1; the front end is shown the first captions and the whole stage before this returns.
  // `state` and `frontEnd` must outlive the session.
  GameSession(GameState& state, FrontEnd& frontEnd, SessionSetup setup);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Input, each at the front end's time `nowMs` (milliseconds on a clock that never goes back).
  // Input runs no tick: it acts on the stage as the last tick left it.
  // A left-button press at stage pixel (x, y); the second press of a double-click is no press.
  void Press(int x, int y, bool secondPressOfDoubleClick, std::int64_t nowMs);
  // A press on the tile of `cell` (1 to 36) itself, as a screen reader presses it: the same press
  // event as a mouse press on the tile, even where a droplet flies over it, and never a
  // double-click. Any other number presses nothing.
  void PressTile(int cell, std::int64_t nowMs);
  // A click of 按钮1.
  void ClickRestart(std::int64_t nowMs);
  // A key that went down while the board has the keyboard focus; `autoRepeat` when the system
  // says that the key is held. Every key shows the cursor.
  // - Cursor keys move the current tile, also when held; while the cursor was hidden they move
  //   it from where it was left.
  // - Space and Enter press it, as a mouse press on it would, once per stroke: a key held down,
  //   however its repeats arrive, presses no more until its own KeyUp. While the cursor is
  //   hidden, a stroke only shows it, so that nothing is pressed out of sight; the next stroke
  //   presses.
  // - ReadRow and ReadColumn have the front end announce the current tile's row or column
  //   (RowReading, ColumnReading), ReadBoard the whole board (BoardReading), once per stroke;
  //   they move and press nothing.
  void KeyDown(BoardKey key, bool autoRepeat, std::int64_t nowMs);
  // The key came up (its real release, not a repeat's); other keys held stay held. A front end
  // passes on the release of every key that acts once per stroke (Space, Enter, ReadRow,
  // ReadColumn, ReadBoard): until it comes, the key is held and its next KeyDown does nothing.
  void KeyUp(BoardKey key);
  // The board gained the keyboard focus from the keyboard itself (Tab): the cursor is shown.
  void FocusFromKeyboard();
  // The board lost the keyboard focus: keys held now are forgotten, since their releases will
  // not reach it.
  void FocusLost();
  // Time has passed, for a front end that runs a 5 ms timer while ticking() (the desktop): one
  // event of that timer is one tick of the stage, however late it comes.
  void Tick(std::int64_t nowMs);
  // Time has passed, for a front end without such a timer (a page, once per animation frame):
  // runs the ticks that a punctual 5 ms timer would have run by `nowMs`, each at its own time.
  // Such a front end calls this before each input too, which then comes after those ticks.
  void AdvanceTo(std::int64_t nowMs);
  // The window's face colour changed (a new theme); the stage's background follows it.
  void SetFaceColour(Rgb faceColour);

  // What there is to show.
  // The whole stage, width x height, as 0xFFRRGGBB; composing what changed first does not change
  // what is shown.
  std::span<const std::uint32_t> StagePixels() const { return stage_->Pixels(); }
  int stageWidth() const { return stage_->width(); }
  int stageHeight() const { return stage_->height(); }
  bool ticking() const { return ticking_; }
  // The tile of `cell` (1 to 36) as it is now.
  TileView Tile(int cell) const;
  // The board's current tile (1 to 36), and whether to show it: shown once a key has moved or
  // pressed it, hidden by a mouse press until the next key.
  int cursorCell() const { return cursor_.cell(); }
  bool cursorShown() const { return cursorShown_; }
  // How many objects the stage holds: the tiles and the droplets in flight.
  int objectCount() const { return stage_->CountObjects(); }
  // The game's state, to read.
  const GameState& state() const { return game_->state(); }
  // The level and the water left, for a screen reader's "where am I" on a tile, worded as the
  // start of a level is announced: "第 1 关，剩余水 9".
  std::string LevelAndWater() const;

 private:
  // Tests and benchmarks reach the stage and the game themselves, to inspect them and to set up
  // what play would take long to reach.
  friend struct testing::SessionParts;
  class CaptionRelay;
  void BindStageEvents();
  // Shows the front end what changed since the last time.
  void ShowChanges();
  void ShowChangedCells();
  void ShowCursor();
  void ReadTiles(BoardKey key);

  FrontEnd& frontEnd_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<ObjectTemplate> dropletTemplate_;
  std::unique_ptr<RandomSource> random_;
  Announcer announcer_;  // told by the captions, so made before them
  std::unique_ptr<CaptionRelay> captions_;
  std::unique_ptr<Game> game_;
  StageTimer timer_;
  bool ticking_ = false;
  Board shownCells_;  // the board as the front end was last told of it
  BoardCursor cursor_;
  bool cursorShown_ = false;
  // What the front end was last told of the cursor.
  int shownCursorCell_ = 1;
  bool shownCursorShown_ = false;
  // The keys down since their last KeyUp, whether or not their repeats said so.
  std::bitset<BoardKeyCount> heldKeys_;
};

}  // namespace vintello

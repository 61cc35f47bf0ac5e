// SPDX-License-Identifier: MIT
// Assembling a running game from the window's description, and running it on a front end's
// input and clock.
#include "session/game_session.h"

#include <array>
#include <cassert>
#include <string>
#include <utility>

#include "assets/built_in_pictures.h"
#include "game/tile_objects.h"
#include "session/focus_ring.h"
#include "session/tile_names.h"
#include "session/window_description.h"

namespace vintello {

// Passes every caption that the game writes on to the front end, and tells the announcer of those
// that a listener needs to hear.
class GameSession::CaptionRelay final : public Captions {
 public:
  CaptionRelay(Captions& frontEnd, Announcer& announcer)
      : frontEnd_(frontEnd), announcer_(announcer) {}

  void SetCaption(CaptionLabel label, const std::string& text) override {
    frontEnd_.SetCaption(label, text);
    // The game writes the level only when it generates a board, and that message only when a
    // press finds no water: what a listener needs to hear.
    if (label == CaptionLabel::标签3) announcer_.LevelStarted();
    if (label == CaptionLabel::标签5 && text == OutOfWaterMessage) announcer_.OutOfWater();
  }

 private:
  Captions& frontEnd_;
  Announcer& announcer_;
};

namespace {

std::unique_ptr<Stage> MakeStage(Rgb faceColour) {
  const PixelRect place = DescriptionOf(ControlName::动画框1).place;
  return std::make_unique<Stage>(place.width, place.height, faceColour);
}

}  // namespace

GameSession::GameSession(GameState& state, FrontEnd& frontEnd, SessionSetup setup)
    : frontEnd_(frontEnd),
      stage_(MakeStage(setup.faceColour)),
      dropletTemplate_(std::make_unique<ObjectTemplate>(DropletTemplateProperties())),
      random_(std::move(setup.random)),
      captions_(std::make_unique<CaptionRelay>(frontEnd, announcer_)),
      game_(std::make_unique<Game>(
          state, GameSurroundings{*stage_, *dropletTemplate_, *captions_, *random_,
                                  std::string(CreditLine), BuiltInTilePictures})),
      timer_(*stage_, setup.nowMs) {
  assert(random_ != nullptr);
  BindStageEvents();
  // The window's creation event: every control exists, and no input has reached them yet.
  game_->HandleMainWindowCreated();
  shownCells_ = state.Board;
  // The first level is the window itself, which a listener reads as it meets it.
  static_cast<void>(announcer_.Take(state, false));
  ShowChanges();
}

GameSession::~GameSession() = default;

void GameSession::BindStageEvents() {
  StageEvents& events = stage_->events();
  Game& game = *game_;
  events.物体左键被按下 = [&game, this](std::int32_t id) {
    if (const std::optional<int> cell = CellOfObject(id)) announcer_.Pressed(*cell);
    game.HandleTilePress(id);
  };
  events.碰撞到物体 = [&game, this](std::int32_t mover, std::int32_t left, std::int32_t top,
                                    std::int32_t hit) {
    // Told as it happens, so that what the droplets did is never mixed with what presses did
    // meanwhile, nor with the next board.
    const std::optional<int> cell = CellOfObject(hit);
    const CellState before = cell ? game.state().Board[*cell] : CellState::Blank;
    game.HandleDropletHit(mover, left, top, hit);
    if (cell) announcer_.DropletReached(*cell, before, game.state().Board[*cell]);
  };
  events.碰撞到边界 = [&game](std::int32_t mover, std::int32_t left, std::int32_t top,
                              std::int32_t edges) {
    game.HandleBoundaryHit(mover, left, top, edges);
  };
  // The game handles no other event of the stage.
}

void GameSession::Press(int x, int y, bool secondPressOfDoubleClick, std::int64_t nowMs) {
  // Droplets that the press throws count their first step from now.
  timer_.Now(nowMs);
  // The mouse aims by itself; the keyboard's cursor mark would only be in the way.
  cursorShown_ = false;
  stage_->PressLeft(x, y, secondPressOfDoubleClick);
  ShowChanges();
}

void GameSession::PressTile(int cell, std::int64_t nowMs) {
  // A number off the board is no tile, whatever object might have it.
  if (cell < 1 || cell > CellCount) return;
  timer_.Now(nowMs);
  stage_->PressObject(TileObject(cell));
  ShowChanges();
}

void GameSession::ClickRestart(std::int64_t nowMs) {
  timer_.Now(nowMs);
  game_->HandleRestartClicked();
  ShowChanges();
}

void GameSession::KeyDown(BoardKey key, bool autoRepeat, std::int64_t nowMs) {
  // While the cursor is hidden the player cannot see which tile a press would reach.
  const bool aimed = cursorShown_;
  cursorShown_ = true;
  // A key already down is held, whether or not its repeats say that they are: a held press key
  // must not pour the water away.
  const auto slot = static_cast<std::size_t>(key);
  const bool stroke = !autoRepeat && !heldKeys_.test(slot);
  heldKeys_.set(slot);
  if (PressesTile(key) && stroke && aimed) {
    PressTile(cursor_.cell(), nowMs);
    return;
  }
  cursor_.Move(key);
  ShowChanges();
  if (ReadsTiles(key) && stroke) ReadTiles(key);
}

void GameSession::KeyUp(BoardKey key) {
  heldKeys_.reset(static_cast<std::size_t>(key));
}

void GameSession::FocusFromKeyboard() {
  cursorShown_ = true;
  ShowChanges();
}

void GameSession::FocusLost() {
  heldKeys_.reset();
}

void GameSession::Tick(std::int64_t nowMs) {
  timer_.Tick(nowMs);
  ShowChanges();
}

void GameSession::AdvanceTo(std::int64_t nowMs) {
  timer_.RunDueTicks(nowMs);
  ShowChanges();
}

void GameSession::SetFaceColour(Rgb faceColour) {
  stage_->SetBackground(faceColour);
  ShowChanges();
}

std::string GameSession::LevelAndWater() const {
  return vintello::LevelAndWater(state());
}

TileView GameSession::Tile(int cell) const {
  return {state().Board[cell], TileArea(*stage_, cell)};
}

void GameSession::ShowChanges() {
  const std::vector<PixelRect> areas = stage_->TakeDirtyRects();
  if (!areas.empty()) frontEnd_.RepaintStage(areas, stage_->Pixels());
  const bool needed = stage_->HasAdvancingObjects();
  const std::string said = announcer_.Take(state(), needed);
  ShowChangedCells();
  ShowCursor();
  if (!said.empty()) frontEnd_.Announce(said);
  // The timer runs only while something moves, so an idle board costs nothing.
  if (needed != ticking_) {
    ticking_ = needed;
    frontEnd_.KeepTicking(needed);
  }
}

void GameSession::ShowChangedCells() {
  // 36 compares after every input and tick; nothing runs while the board is idle.
  std::array<int, CellCount> changed{};
  std::size_t count = 0;
  const Board& board = state().Board;
  for (int cell = 1; cell <= CellCount; ++cell) {
    if (board[cell] != shownCells_[cell]) changed[count++] = cell;
  }
  if (count == 0) return;
  shownCells_ = board;
  frontEnd_.ShowCells(std::span<const int>(changed.data(), count));
}

void GameSession::ReadTiles(BoardKey key) {
  const int cell = cursor_.cell();
  const Board& board = state().Board;
  switch (key) {
    case BoardKey::ReadRow:
      frontEnd_.Announce(RowReading(board, TileRow(cell)));
      break;
    case BoardKey::ReadColumn:
      frontEnd_.Announce(ColumnReading(board, TileColumn(cell)));
      break;
    default:
      frontEnd_.Announce(BoardReading(board));
      break;
  }
}

void GameSession::ShowCursor() {
  if (cursor_.cell() == shownCursorCell_ && cursorShown_ == shownCursorShown_) return;
  shownCursorCell_ = cursor_.cell();
  shownCursorShown_ = cursorShown_;
  frontEnd_.ShowCursor(shownCursorCell_, shownCursorShown_);
}

}  // namespace vintello

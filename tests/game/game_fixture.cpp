// SPDX-License-Identifier: MIT
// The game fixture: a real session, scripted draws, and the captions and events recorded.
#include "tests/game/game_fixture.h"

#include <algorithm>

#include "tests/support/scripted_session.h"

namespace vintello::testing {
namespace {

// The sizes of tile pictures 1 to 5; they all differ, so a size tells the picture.
constexpr std::array<std::pair<int, int>, 5> TilePictureSizes{
    {{61, 60}, {61, 62}, {63, 61}, {60, 62}, {62, 60}}};

// For example, Join("hit", {37, 15}) gives "hit 37 15", the form the tests' EventLog entries use.
std::string Join(const char* what, std::initializer_list<std::int32_t> values) {
  std::string text = what;
  for (std::int32_t v : values) text.append(" ").append(std::to_string(v));
  return text;
}

}  // namespace

GameFixture::GameFixture()
    : ownRandom_(std::make_unique<ScriptedRandom>()), state_(MakeGameState()) {
  // Moving the unique_ptr in StartUp does not move the object it owns, so this raw pointer stays
  // usable after the session takes ownership.
  random_ = ownRandom_.get();
}

// Must run before anything touches session_ or stage(). The stage events are wrapped after the
// session exists, so the wrappers can forward to the handlers the session installed.
void GameFixture::StartUp() {
  session_.emplace(*state_, captions_, SessionSetup{kFaceColour, std::move(ownRandom_), now_});
  LogStageEvents();
}

void GameFixture::LogStageEvents() {
  // Record every event the stage raises, then pass it on to the game's handler, if any.
  StageEvents& e = stage().events();
  // The previous handler is copied before it is replaced. Each wrapper logs first and forwards
  // second, so an event appears in events_ before any events its handler raises in turn.
  auto press = e.物体左键被按下;
  e.物体左键被按下 = [this, press](std::int32_t id) {
    events_.push_back(Join("press", {id}));
    press(id);
  };
  // These events are only logged: any handler the session had set for them is replaced, not
  // forwarded.
  e.双击物体 = [this](std::int32_t id) { events_.push_back(Join("double", {id})); };
  auto hit = e.碰撞到物体;
  e.碰撞到物体 = [this, hit](std::int32_t m, std::int32_t x, std::int32_t y, std::int32_t h) {
    events_.push_back(Join("hit", {m, h}));
    hit(m, x, y, h);
  };
  auto border = e.碰撞到边界;
  e.碰撞到边界 = [this, border](std::int32_t m, std::int32_t x, std::int32_t y,
                                std::int32_t edges) {
    events_.push_back(Join("border", {m, edges}));
    border(m, x, y, edges);
  };
  e.越出边界 = [this](std::int32_t id) { events_.push_back(Join("outside", {id})); };
  e.自动前进停止 = [this](std::int32_t id) { events_.push_back(Join("stopped", {id})); };
  e.物体将销毁 = [this](std::int32_t id) { events_.push_back(Join("destroyed", {id})); };
}

// Both the state and the 标签1 caption are set, so the caption check in ExpectConsistent holds.
void GameFixture::SetWater(std::int32_t water) {
  state_->Water = water;
  captions_.SetCaption(CaptionLabel::标签1, std::to_string(water));
}

// Remaining is recounted from scratch, and each tile's picture is set to match its new state, so
// the board stays consistent without running the game.
void GameFixture::SetBoard(const std::array<CellState, CellCount>& cells) {
  state_->Remaining = 0;
  for (int cell = 1; cell <= CellCount; ++cell) {
    // The array is 0-based, while Board and the object ids are 1-based cell numbers.
    const CellState value = cells[static_cast<std::size_t>(cell - 1)];
    state_->Board[cell] = value;
    if (value != Cleared) ++state_->Remaining;
    stage().SetObjectPicture(cell, state_->TilePictures[PictureIndexFor(value)]);
  }
}

// The keys of `except` are 1-based cell numbers.
std::array<CellState, CellCount> BoardOf(CellState everywhere, std::map<int, CellState> except) {
  std::array<CellState, CellCount> cells;
  cells.fill(everywhere);
  for (auto [cell, value] : except) cells[static_cast<std::size_t>(cell - 1)] = value;
  return cells;
}

void GameFixture::PressTile(ObjectId tile) {
  // Thirty pixels in from the top left falls inside every tile picture, because each is at least
  // 60 pixels on a side.
  PressAt(stage().GetObjectLeft(tile) + 30, stage().GetObjectTop(tile) + 30);
}

void GameFixture::PressAt(int x, int y) {
  session_->Press(x, y, false, now_);
}

void GameFixture::Advance(std::int64_t ms) {
  // Time moves in whole TickMs steps, so `ms` that is not a multiple of TickMs overshoots to the
  // next step. Advance(0) does nothing.
  for (const std::int64_t end = now_ + ms; now_ < end;) {
    now_ += TickMs;
    session_->Tick(now_);
  }
}

void GameFixture::Settle(std::int64_t limitMs) {
  const std::int64_t end = now_ + limitMs;
  while (DropletCount() > 0 && now_ < end) Advance(TickMs);
  EXPECT_EQ(DropletCount(), 0) << "droplets still flying after " << limitMs << " ms";
}

// The picture is recognised by its size alone. 0 means no picture is shown or its size matches
// none of the five.
int GameFixture::TilePictureShown(ObjectId id) const {
  const auto view = stage().View(id);
  if (!view || !view->shown) return 0;
  for (std::size_t i = 0; i < TilePictureSizes.size(); ++i) {
    if (TilePictureSizes[i] == std::pair{view->shown->width, view->shown->height}) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::vector<ObjectId> GameFixture::Droplets() const {
  std::vector<ObjectId> ids = stage().ObjectIdsInListOrder();
  // Tiles have ids 1 to CellCount, so anything above that is a droplet, kept in list order.
  std::erase_if(ids, [](ObjectId id) { return id <= CellCount; });
  return ids;
}

void GameFixture::ExpectConsistent(const std::string& where) const {
  int notCleared = 0;
  for (int cell = 1; cell <= CellCount; ++cell) {
    const CellState value = state_->Board[cell];
    // An ASSERT failing here returns from this function only; the test itself carries on.
    ASSERT_GE(value, Blank) << where << ": cell " << cell;
    ASSERT_LE(value, Cleared) << where << ": cell " << cell;
    if (value != Cleared) ++notCleared;
    EXPECT_EQ(TilePictureShown(cell), PictureIndexFor(value)) << where << ": cell " << cell;
  }
  EXPECT_EQ(state_->Remaining, notCleared) << where;
  EXPECT_GE(state_->Water, 0) << where;
  EXPECT_EQ(captions_[CaptionLabel::标签1], std::to_string(state_->Water)) << where;
  EXPECT_EQ(captions_[CaptionLabel::标签3], std::to_string(state_->Level)) << where;
  const std::vector<ObjectId> ids = stage().ObjectIdsInListOrder();
  ASSERT_GE(ids.size(), static_cast<std::size_t>(CellCount)) << where;
  // The tiles must fill the first CellCount places in id order, with every droplet after them.
  for (int i = 0; i < CellCount; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], i + 1) << where;
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << where;
}

}  // namespace vintello::testing

// SPDX-License-Identifier: MIT
// Start-up, the grid of tile objects, identifiers, restart and the state's release.
#include <algorithm>

#include "assets/built_in_pictures.h"
#include "tests/game/game_fixture.h"

namespace vintello::testing {
namespace {

using StartUpTest = GameFixture;

// Where every tile stands: the top row is one pixel off the others, and tile 1 sits at (1, 1).
struct TilePlace {
  // Tiles first to last share one row; lefts is indexed by id - first.
  ObjectId first;
  ObjectId last;
  std::array<std::int32_t, 6> lefts;
  std::int32_t top;
};
// Tile 1 stands alone at top 1, tiles 2 to 6 finish the top row at top 0, and five rows of six
// follow 60 pixels apart: 1 + 5 + 30 = 36 tiles.
constexpr std::array<TilePlace, 7> TilePlaces{{
    {1, 1, {1}, 1},
    {2, 6, {60, 120, 180, 240, 300}, 0},
    {7, 12, {1, 61, 121, 181, 241, 301}, 60},
    {13, 18, {1, 61, 121, 181, 241, 301}, 120},
    {19, 24, {1, 61, 121, 181, 241, 301}, 180},
    {25, 30, {1, 61, 121, 181, 241, 301}, 240},
    {31, 36, {1, 61, 121, 181, 241, 301}, 300},
}};

TEST_F(StartUpTest, BuildsThirtySixTilesAtTheirPlacesAndStartsLevelOne) {
  StartUp();

  EXPECT_EQ(stage().CountObjects(), CellCount);
  std::vector<ObjectId> expectedIds;
  for (const TilePlace& row : TilePlaces) {
    for (ObjectId id = row.first; id <= row.last; ++id) {
      expectedIds.push_back(id);
      SCOPED_TRACE("tile " + std::to_string(id));
      // For tile 9 the index is 9 - 7 = 2, so its left is 121.
      EXPECT_EQ(stage().GetObjectLeft(id), row.lefts[static_cast<std::size_t>(id - row.first)]);
      EXPECT_EQ(stage().GetObjectTop(id), row.top);
      const auto view = stage().View(id);
      ASSERT_TRUE(view);
      EXPECT_EQ(view->type, 1);
      EXPECT_EQ(view->layer, 1);
      EXPECT_TRUE(view->collideAllowed);
      EXPECT_TRUE(view->visible);
      // Tiles stand still, while every droplet is advancing.
      EXPECT_FALSE(view->advancing);
      EXPECT_NE(TilePictureShown(id), 0) << "every tile shows one of the tile pictures";
    }
  }
  // The object list holds the tiles in creation order, 1 to 36, the same order the rows are walked
  // here.
  EXPECT_EQ(stage().ObjectIdsInListOrder(), expectedIds);
  // These captions show the same values as Water and Level, checked below.
  EXPECT_EQ(captions_[CaptionLabel::标签1], "10");
  EXPECT_EQ(captions_[CaptionLabel::标签3], "1");
  EXPECT_EQ(captions_[CaptionLabel::标签5], CreditLine);
  EXPECT_EQ(state().Water, 10);
  EXPECT_EQ(state().Level, 1);
  EXPECT_EQ(state().BonusCounter, 0);
  EXPECT_TRUE(state().BoardReady);
  ExpectConsistent("after start-up");
}

TEST_F(StartUpTest, TilePicturesAreTheGamesOwnCopiesOfTheBuiltInOnes) {
  StartUp();
  for (int index = 1; index <= TilePictureCount; ++index) {
    const EncodedPicture& copy = state().TilePictures[index];
    const auto builtIn = BuiltInTilePictures[static_cast<std::size_t>(index - 1)];
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), builtIn.begin(), builtIn.end()))
        << "picture " << index;
    // Equal bytes in separate storage: the state's picture is a copy, not a view of the built-in
    // data.
    EXPECT_NE(copy.data(), builtIn.data()) << "picture " << index;
  }
}

TEST_F(StartUpTest, DropletIdentifiersStartAt37AndKeepGrowingAcrossRestarts) {
  StartUp();
  // A restart and a new level both leave earlier droplets in place and do not reset the identifier
  // counter, so these three droplets get 37, 38 and 39 rather than 37 each time.
  game().SpawnDroplet(100, 100, 0);
  game().HandleRestartClicked();
  game().SpawnDroplet(100, 100, 0);
  game().NewLevel();
  game().SpawnDroplet(100, 100, 0);

  EXPECT_EQ(Droplets(), (std::vector<ObjectId>{37, 38, 39}));
}

TEST_F(StartUpTest, RestartMakesLevelOneWithTenWaterAndKeepsTheRest) {
  StartUp();
  // Every other cell is Cleared, so pressing tile 15 bursts its full drop and nothing else changes
  // on the board.
  SetBoard(BoardOf(Cleared, {{15, Drop4}}));
  PressTile(15);  // a burst: BonusCounter 1 and four droplets in flight
  ASSERT_EQ(DropletCount(), 4);
  SetWater(3);
  captions_.SetCaption(CaptionLabel::标签5, OutOfWaterMessage);

  // A restart resets Level and Water and the message, but BonusCounter and the droplets in flight
  // stay as they were.
  game().HandleRestartClicked();

  EXPECT_EQ(state().Level, 1);
  EXPECT_EQ(state().Water, 10);
  EXPECT_EQ(state().BonusCounter, 1);
  EXPECT_EQ(DropletCount(), 4);
  EXPECT_EQ(captions_[CaptionLabel::标签5], CreditLine);
  ExpectConsistent("after restart");
}

// No session runs here; the state is allocated and released directly.
TEST(GameStateLifetime, AllocateGivesAFreshStateAndReleaseFreesItOnce) {
  GameState& state = AllocateGameState();
  EXPECT_FALSE(state.BoardReady);
  for (int cell = 1; cell <= CellCount; ++cell) EXPECT_EQ(state.Board[cell], Blank);
  for (int index = 1; index <= TilePictureCount; ++index) {
    EXPECT_TRUE(state.TilePictures[index].empty());
  }
  EXPECT_EQ(state.Water, 0);
  EXPECT_EQ(state.Remaining, 0);
  EXPECT_EQ(state.Level, 0);
  EXPECT_EQ(state.BonusCounter, 0);
  EXPECT_EQ(TheGameState(), &state);

  const int releasedBefore = GameStateReleaseCount();
  ReleaseGameState();
  // The second release changes nothing: the release count grows by one only and the state stays
  // null.
  ReleaseGameState();
  EXPECT_EQ(GameStateReleaseCount(), releasedBefore + 1);
  EXPECT_EQ(TheGameState(), nullptr);
}

}  // namespace
}  // namespace vintello::testing

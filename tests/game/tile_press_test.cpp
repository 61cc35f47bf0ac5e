// SPDX-License-Identifier: MIT
// Presses on tiles: the outcome of every cell value, the free next level and no water.
#include "tests/game/game_fixture.h"

namespace vintello::testing {
namespace {

// The one tile every table case presses; the no-water tests also press its neighbours 16 and 17.
constexpr ObjectId Pressed = 15;  // a tile in the middle of the board

// One row of the table: the board before the press and what the game must show after it. Water and
// level are given as changes, because the test sets water to 5 and reads the level before the
// press. Remaining, bonus, cell, picture and droplet count are absolute values.
struct PressOutcome {
  const char* name;
  std::array<CellState, CellCount> board;
  std::int32_t waterDelta;
  std::int32_t remainingAfter;
  std::int32_t bonusAfter;  // from 2: a press burst takes it to 3 and pays nothing
  CellState cellAfter;
  // Compared with TilePictureShown. In the table, Cleared goes with picture 1 and a size-n drop
  // with picture n + 1.
  int pictureAfter;
  // Droplets on the stage after the press. Only the burst case has any: four of them.
  int dropletsThrown;
  std::int32_t levelDelta;
};
// gtest prints a parameter with this, so a failing case is reported by its name.
void PrintTo(const PressOutcome& c, std::ostream* os) {
  *os << c.name;
}

std::vector<PressOutcome> PressOutcomes() {
  // Fills the board with size-1 drops and sets only the pressed tile. No other cell is Cleared, so
  // no case but the last one clears the board. For example, around(Drop4) bursts: Remaining goes
  // from 36 to 35, the bonus from 2 to 3, and four droplets appear.
  auto around = [](CellState pressed) { return BoardOf(Drop1, {{Pressed, pressed}}); };
  return {
      {"a blank cell grows a size-1 drop", around(Blank), -1, 36, 2, Drop1, 2, 0, 0},
      {"a size-1 drop grows", around(Drop1), -1, 36, 2, Drop2, 3, 0, 0},
      {"a size-2 drop grows", around(Drop2), -1, 36, 2, Drop3, 4, 0, 0},
      {"a size-3 drop grows", around(Drop3), -1, 36, 2, Drop4, 5, 0, 0},
      {"a size-4 drop bursts", around(Drop4), -1, 35, 3, Cleared, 1, 4, 0},
      {"a cleared cell is refilled while others remain", around(Cleared), -1, 36, 2, Drop1, 2, 0,
       0},
      // On an all-cleared board the press starts the next level (drawn at the lower bounds).
      {"a cleared board starts the next level for free", BoardOf(Cleared), +1, 26, 2, Drop1, 2, 0,
       1},
  };
}

// Each test gets a freshly started game. The TEST_F cases at the end of this file reuse this
// fixture without a parameter.
class TilePressTest : public GameFixture, public ::testing::WithParamInterface<PressOutcome> {
 protected:
  void SetUp() override { StartUp(); }
};

TEST_P(TilePressTest, ChangesWaterCellPictureAndCountersAsTheRulesSay) {
  const PressOutcome& expected = GetParam();
  SetBoard(expected.board);
  SetWater(5);
  // A fixed start of 2 makes bonusAfter 3 for a burst and 2 for every other case.
  state().BonusCounter = 2;
  // Read rather than assumed, so only the level change is checked.
  const std::int32_t levelBefore = state().Level;

  PressTile(Pressed);

  EXPECT_EQ(state().Water, 5 + expected.waterDelta);
  EXPECT_EQ(state().Remaining, expected.remainingAfter);
  EXPECT_EQ(state().BonusCounter, expected.bonusAfter);
  EXPECT_EQ(state().Board[Pressed], expected.cellAfter);
  EXPECT_EQ(TilePictureShown(Pressed), expected.pictureAfter);
  EXPECT_EQ(DropletCount(), expected.dropletsThrown);
  EXPECT_EQ(state().Level, levelBefore + expected.levelDelta);
  // Caption 标签5 keeps the credit line whenever there was water to spend.
  EXPECT_EQ(captions_[CaptionLabel::标签5], CreditLine);
  ExpectConsistent(expected.name);
}

// Names the cases Case0 to Case6 by index, because the descriptive names contain spaces.
INSTANTIATE_TEST_SUITE_P(EveryCellValue, TilePressTest, ::testing::ValuesIn(PressOutcomes()),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

// Everything a press could change, to show that a press without water changes none of it.
struct Snapshot {
  std::array<CellState, CellCount> cells;
  std::int32_t water, remaining, bonus, level;
  // In list order, so any object created or removed by a press, such as a droplet, changes the
  // snapshot.
  std::vector<ObjectId> objects;
  std::vector<int> pictures;
  // The defaulted comparison compares every member in turn.
  bool operator==(const Snapshot&) const = default;
};

class NoWaterTest : public GameFixture {
 protected:
  void SetUp() override {
    StartUp();
    SetWater(0);
    // Caption 标签1 reads "0", as it does once the last unit of water is spent.
    captions_.SetCaption(CaptionLabel::标签1, "0");
  }
  // Board cells are numbered from 1, so cell 1 is stored at index 0 of cells. Pictures are pushed
  // in the same cell order.
  Snapshot Take() const {
    Snapshot s{{},
               state().Water,
               state().Remaining,
               state().BonusCounter,
               state().Level,
               stage().ObjectIdsInListOrder(),
               {}};
    for (int cell = 1; cell <= CellCount; ++cell) {
      s.cells[static_cast<std::size_t>(cell - 1)] = state().Board[cell];
      s.pictures.push_back(TilePictureShown(cell));
    }
    return s;
  }
};

TEST_F(NoWaterTest, APressOnAnyTileOnlyShowsTheMessage) {
  // A mixed board (blank, size-4 drop and cleared at 15, 16 and 17) and an all-cleared board,
  // where a press with water would start the next level.
  for (const auto& board :
       {BoardOf(Drop1, {{Pressed, Blank}, {16, Drop4}, {17, Cleared}}), BoardOf(Cleared)}) {
    SetBoard(board);
    for (ObjectId tile : {Pressed, ObjectId{16}, ObjectId{17}}) {
      // The caption is reset before each press, so every press must show the message again by
      // itself.
      captions_.SetCaption(CaptionLabel::标签5, std::string(CreditLine));
      const Snapshot before = Take();
      PressTile(tile);
      EXPECT_EQ(captions_[CaptionLabel::标签5], OutOfWaterMessage) << "tile " << tile;
      // Nothing may change: not a burst at 16, not a refill at 17, not a level start.
      EXPECT_TRUE(Take() == before) << "tile " << tile << " changed the game";
    }
  }
}

TEST_F(NoWaterTest, APressOnNoObjectOrOnADropletShowsNothing) {
  // The droplet's middle is at about (108, 114): 100 plus half of 17 and half of 29.
  game().SpawnDroplet(100, 100, 0);  // up: 17 x 29 at (100, 100), opaque in its middle
  const Snapshot before = Take();

  PressAt(0, 200);    // column 0 belongs to no tile
  PressAt(108, 114);  // the droplet's middle, over a tile

  // The stage still reports both presses: object 0 for empty space and object 37 for the droplet,
  // which lies above the tile. Neither is a tile, so no message appears.
  EXPECT_EQ(events_, (EventLog{"press 0", "press 37"}));
  EXPECT_EQ(captions_[CaptionLabel::标签5], CreditLine);
  EXPECT_TRUE(Take() == before);
}

TEST_F(NoWaterTest, TheMessageStaysUntilTheNextLevel) {
  PressTile(Pressed);
  ASSERT_EQ(captions_[CaptionLabel::标签5], OutOfWaterMessage);
  game().HandleRestartClicked();
  EXPECT_EQ(captions_[CaptionLabel::标签5], CreditLine);
  // The restart gives 10 units of water again.
  EXPECT_EQ(state().Water, 10);
}

TEST_F(TilePressTest, TheLastUnitOfWaterBurstsAndTheNextPressFindsNone) {
  SetBoard(BoardOf(Drop1, {{Pressed, Drop4}}));
  SetWater(1);
  PressTile(Pressed);
  EXPECT_EQ(captions_[CaptionLabel::标签1], "0");
  // Spending the last unit still bursts the drop and throws its four droplets.
  EXPECT_EQ(DropletCount(), 4);
  PressTile(16);
  EXPECT_EQ(captions_[CaptionLabel::标签5], OutOfWaterMessage);
  // The refused press grew nothing: cell 16 stays a size-1 drop.
  EXPECT_EQ(state().Board[16], Drop1);
}

TEST_F(TilePressTest, TheSecondPressOfADoubleClickIsNotATilePress) {
  SetBoard(BoardOf(Drop1));
  SetWater(5);
  const int x = stage().GetObjectLeft(Pressed) + 30;
  const int y = stage().GetObjectTop(Pressed) + 30;
  // The second call passes true to mark the press as the second half of a double click. Only the
  // first press counts, so water drops from 5 to 4 just once and the drop grows just once.
  session().Press(x, y, false, now_);
  session().Press(x, y, true, now_);
  EXPECT_EQ(state().Water, 4);
  EXPECT_EQ(state().Board[Pressed], Drop2);
  EXPECT_EQ(events_, (EventLog{"press 15", "double 15"}));
}

}  // namespace
}  // namespace vintello::testing

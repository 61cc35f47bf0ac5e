// SPDX-License-Identifier: MIT
// The random source: the reseed rule and uniform draws over inclusive ranges.
#include <gtest/gtest.h>

#include <map>

#include "game/random_source.h"

namespace vintello {
namespace {

TEST(TickSeededRandom, TheSeedIsTheTickCountPlusAnOffsetThatGrowsAtEveryReseed) {
  std::uint32_t tick = 5000;
  TickSeededRandom random([&] { return tick; });
  std::vector<std::uint32_t> seeds;
  // With the tick held at 5000 for three reseeds, the seeds still differ, so the growing offset
  // alone keeps them apart; the last tick of 6000 shows the tick is added to the offset rather
  // than replacing it.
  for (std::uint32_t nextTick : {5000u, 5000u, 5000u, 6000u}) {
    tick = nextTick;
    random.Reseed();
    seeds.push_back(random.lastSeed());
  }
  // Offsets: 0, then +100 plus the low 8 bits of each seed used: 136, 116, 76.
  EXPECT_EQ(seeds, (std::vector<std::uint32_t>{5000, 5236, 5452, 6628}));
}

TEST(TickSeededRandom, EqualSeedsGiveEqualDrawsAndOtherSeedsOtherOnes) {
  std::uint32_t tick = 77;
  TickSeededRandom a([&] { return tick; });
  TickSeededRandom b([&] { return tick; });
  a.Reseed();
  b.Reseed();
  std::vector<std::int32_t> fromA, fromB, afterReseed;
  for (int i = 0; i < 36; ++i) fromA.push_back(a.Draw(0, 4));
  for (int i = 0; i < 36; ++i) fromB.push_back(b.Draw(0, 4));
  // Reseeding at the same tick of 77 still moves the offset on, so the sequence after it differs
  // from the first one.
  a.Reseed();
  for (int i = 0; i < 36; ++i) afterReseed.push_back(a.Draw(0, 4));
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, afterReseed);
}

TEST(TickSeededRandom, DrawsCoverTheWholeInclusiveRangeEvenly) {
  TickSeededRandom random([] { return 1234u; });
  random.Reseed();
  // The 7..7 case checks that a range of one value yields only that value.
  for (auto [low, high] : {std::pair{0, 4}, std::pair{1, 3}, std::pair{1, 4}, std::pair{7, 7}}) {
    std::map<std::int32_t, int> seen;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) ++seen[random.Draw(low, high)];
    // The map is ordered, so its first and last keys are the smallest and largest values drawn;
    // any draw outside low..high fails here.
    EXPECT_EQ(seen.begin()->first, low);
    EXPECT_EQ(seen.rbegin()->first, high);
    // For 0..4 this is 20000 / 5 = 4000 draws per value, with a tolerance of 400.
    const double expected = static_cast<double>(Draws) / (high - low + 1);
    for (auto [value, count] : seen) {
      EXPECT_NEAR(count, expected, expected * 0.1) << value << " in " << low << ".." << high;
    }
  }
}

}  // namespace
}  // namespace vintello

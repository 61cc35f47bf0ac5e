// SPDX-License-Identifier: MIT
// The ring's bands around a tile: each line a frame one line deep, its colour from the window's
// looks, no pixel painted twice, and lines that no longer fit inside a small tile left out.
#include "session/focus_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/game.h"
#include "session/game_session.h"
#include "tests/support/recording_front_end.h"
#include "tests/support/scripted_session.h"

namespace vintello {
namespace {

TEST(FocusRing, BandsFrameTheTileLineByLine) {
  const int w = BoardFocusRing.lineWidth;
  const int lines = static_cast<int>(BoardFocusRing.lines.size());
  const PixelRect tiles[] = {
      {301, 301, 61, 61},  // the board's last tile, cut by the stage
      {60, 0, 63, 62},
      {5, 7, 2 * lines * w, 2 * lines * w},  // every line fits, nothing inside them
      {0, 0, 2 * w + 1, 30},                 // room across for the outer line only
      {0, 0, 40, 2 * w - 1},                 // no room for any line
  };
  for (const PixelRect& tile : tiles) {
    SCOPED_TRACE(::testing::Message()
                 << tile.left << "," << tile.top << " " << tile.width << "x" << tile.height);
    // How many bands cover each pixel of the tile and a margin round it, and in which colour.
    const int margin = 3;
    const int across = tile.width + 2 * margin;
    std::vector<int> covered(static_cast<std::size_t>(across * (tile.height + 2 * margin)), 0);
    std::vector<Rgb> colour(covered.size(), 0);
    for (const RingBand& band : FocusRingBands(tile)) {
      for (int y = band.area.top; y < band.area.top + band.area.height; ++y) {
        for (int x = band.area.left; x < band.area.left + band.area.width; ++x) {
          const auto at =
              static_cast<std::size_t>((y - tile.top + margin) * across + x - tile.left + margin);
          ASSERT_LT(at, covered.size()) << "band outside the tile at " << x << "," << y;
          ++covered[at];
          colour[at] = band.colour;
        }
      }
    }
    for (int y = tile.top - margin; y < tile.top + tile.height + margin; ++y) {
      for (int x = tile.left - margin; x < tile.left + tile.width + margin; ++x) {
        const auto at =
            static_cast<std::size_t>((y - tile.top + margin) * across + x - tile.left + margin);
        const bool inside = x >= tile.left && x < tile.left + tile.width && y >= tile.top &&
                            y < tile.top + tile.height;
        const int depth = std::min({x - tile.left, tile.left + tile.width - 1 - x, y - tile.top,
                                    tile.top + tile.height - 1 - y});
        const int line = depth / w;
        // A line is drawn where the tile, less the lines outside it, still holds it on both sides.
        const bool fits = tile.width - 2 * line * w >= 2 * w && tile.height - 2 * line * w >= 2 * w;
        const bool ring = inside && line < lines && fits;
        ASSERT_EQ(covered[at], ring ? 1 : 0) << "at " << x << "," << y;
        if (ring) {
          EXPECT_EQ(colour[at], BoardFocusRing.lines[static_cast<std::size_t>(line)]);
        }
      }
    }
  }
}

// The tile as the stage draws it: its picture at its place, cut at the stage's edges.
TEST(FocusRing, TileAreaIsThePictureAsDrawn) {
  const testing::TestSession<> game(testing::RepeatingDraws({0}, 0));
  const Stage& stage = game.stage();
  for (int cell = 1; cell <= CellCount; ++cell) {
    const ObjectView tile = *stage.View(cell);
    const PixelRect area = TileArea(stage, cell);
    EXPECT_EQ(area.left, static_cast<int>(tile.left)) << cell;
    EXPECT_EQ(area.top, static_cast<int>(tile.top)) << cell;
    EXPECT_EQ(area.width, std::min(tile.shown->width, stage.width() - area.left)) << cell;
    EXPECT_EQ(area.height, std::min(tile.shown->height, stage.height() - area.top)) << cell;
  }
  EXPECT_EQ(TileArea(stage, 36).left + TileArea(stage, 36).width, stage.width());
  EXPECT_EQ(TileArea(stage, CellCount + 1), PixelRect{});  // no such object
  EXPECT_EQ(TileArea(stage, 0), PixelRect{});
}

}  // namespace
}  // namespace vintello

// SPDX-License-Identifier: MIT
// The client area that the main window takes inside the frames that platforms draw: the
// described outer size wherever that leaves the controls room, else the usual client area with
// the outer size grown around it.
#include <gtest/gtest.h>

#include <QMargins>
#include <QSize>
#include <ostream>

#include "desktop/window_placement.h"

namespace vintello {
namespace {

struct FrameCase {
  const char* platform;
  QMargins frame;
  QSize client;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
  *out << c.platform;
}

class ClientArea : public testing::TestWithParam<FrameCase> {};

TEST_P(ClientArea, LeavesTheControlsRoom) {
  const FrameCase& c = GetParam();
  const QSize client = ClientSizeFor(c.frame);
  EXPECT_EQ(client, c.client) << client.width() << " x " << client.height();
  const QSize needed = ClientAreaTheControlsNeed();
  EXPECT_GE(client.width(), needed.width());
  EXPECT_GE(client.height(), needed.height());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ClientArea,
    testing::Values(
        // No frame at all (a page, Qt's offscreen platform): the whole outer size.
        FrameCase{"no frame", {}, {546, 438}},
        // openbox's usual theme, the frame the window is designed for.
        FrameCase{"usual X11 frame", {1, 20, 1, 1}, {544, 417}},
        // The most that still leaves the controls room: 544 x 408 exactly.
        FrameCase{"frame just thin enough", {1, 29, 1, 1}, {544, 408}},
        // One row more and 标签5 would lose its bottom row.
        FrameCase{"title bar one row too tall", {1, 30, 1, 1}, {544, 417}},
        // Qt's own decorations on Wayland: 540 x 405 would cut 标签5 on the right and below.
        FrameCase{"Qt's Wayland decorations", {3, 30, 3, 3}, {544, 417}},
        // A tall title bar only: the width still fits and stays.
        FrameCase{"tall title bar, no side borders", {0, 46, 0, 1}, {546, 417}},
        // Thick borders only: the height still fits and stays.
        FrameCase{"thick side borders", {4, 20, 4, 1}, {544, 417}},
        FrameCase{"thick borders all round", {6, 6, 6, 6}, {544, 426}}));

// 标签5 reaches furthest right and down; the hidden droplet template does not count.
TEST(ClientArea, TheControlsNeedTheCreditLineWhole) {
  EXPECT_EQ(ClientAreaTheControlsNeed(), QSize(544, 408));
}

}  // namespace
}  // namespace vintello

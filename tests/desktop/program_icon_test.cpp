// SPDX-License-Identifier: MIT
// The window's icon as Qt reads it from the program: a drop on a transparent background whose
// rim shades off into it, so that it sits on a dark panel without a pale fringe.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>

#include "desktop/program_icon.h"

namespace vintello {
namespace {

QImage Icon() {
  return ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
}

int AlphaAt(const QImage& image, int x, int y) {
  if (!image.rect().contains(x, y)) return 0;
  return qAlpha(image.pixel(x, y));
}

TEST(ProgramIcon, IsASquareWithAnAlphaChannel) {
  const QImage icon = ProgramIconImage();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_TRUE(icon.hasAlphaChannel());
}

TEST(ProgramIcon, CornersAreTransparentAndTheDropOpaque) {
  const QImage icon = Icon();
  ASSERT_FALSE(icon.isNull());
  const int last = icon.width() - 1;
  for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
    EXPECT_EQ(AlphaAt(icon, x, y), 0) << "corner " << x << "," << y;
  }
  // The round body of the drop, in the lower middle.
  EXPECT_EQ(AlphaAt(icon, 32, 44), 255);
}

// The rim shades off: partly transparent pixels all round the drop, and every pixel that borders
// the transparent background is the drop's own colour, never lightened towards white as a
// picture drawn on white and cut out would be.
TEST(ProgramIcon, RimShadesOffWithoutAPaleFringe) {
  const QImage icon = Icon();
  ASSERT_FALSE(icon.isNull());
  int partlyTransparent = 0;
  int edge = 0;
  int hardEdge = 0;
  int paleEdge = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const int alpha = AlphaAt(icon, x, y);
      if (alpha > 0 && alpha < 255) ++partlyTransparent;
      const bool bordersBackground = AlphaAt(icon, x - 1, y) == 0 || AlphaAt(icon, x + 1, y) == 0 ||
                                     AlphaAt(icon, x, y - 1) == 0 || AlphaAt(icon, x, y + 1) == 0;
      if (alpha == 0 || !bordersBackground) continue;
      ++edge;
      if (alpha == 255) ++hardEdge;
      const QRgb p = icon.pixel(x, y);
      if (std::min({qRed(p), qGreen(p), qBlue(p)}) >= 128) ++paleEdge;
    }
  }
  EXPECT_EQ(hardEdge, 0) << "of " << edge << " edge pixels";
  EXPECT_EQ(paleEdge, 0) << "of " << edge << " edge pixels";
  // The drop's outline is about 130 pixels long at this size.
  EXPECT_GT(edge, 100);
  EXPECT_GT(partlyTransparent, edge);
}

}  // namespace
}  // namespace vintello

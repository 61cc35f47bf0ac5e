// SPDX-License-Identifier: MIT
// What the Qt Test programs for the window share (see window_test_support.h).
#include "tests/desktop/window_test_support.h"

#include <algorithm>
#include <optional>
#include <string>

#include "tests/support/scripted_session.h"
#include "tests/support/session_parts.h"

namespace vintello {

// Converts through UTF-8 with the view's explicit length, so a view that is not null-terminated
// works and names such as 标签5 keep their characters.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect PlaceOf(const ControlDescription& control) {
  const PixelRect& p = control.place;
  return {p.left, p.top, p.width, p.height};
}

QColor FromRgb(Rgb rgb) {
  return {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)};
}

QPoint TileMiddle(int tile) {
  return {testing::TileMiddleX(tile), testing::TileMiddleY(tile)};
}

// The area is clipped to the image first, so pixelColor is never asked for a pixel outside it.
// Matching pixels are joined as 1x1 rectangles, and an empty QRect comes back when none match.
QRect InkBounds(const QImage& image, const QRect& area, QColor colour) {
  const QRect inside = area & image.rect();
  QRect bounds;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (image.pixelColor(x, y) == colour) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

QRect TileOnStage(const Stage& stage, int cell) {
  const std::optional<ObjectView> tile = stage.View(cell);
  // There is no rectangle when the cell has no view or shows no picture.
  if (!tile || tile->shown == nullptr) return {};
  const QRect picture(static_cast<int>(tile->left), static_cast<int>(tile->top), tile->shown->width,
                      tile->shown->height);
  return picture & QRect(0, 0, stage.width(), stage.height());
}

QString BoardDiffers(const QImage& board, GameSession& session, int ringCell) {
  const int width = session.stageWidth();
  if (board.size() != QSize(width, session.stageHeight())) return "the board has another size";
  const std::span<const std::uint32_t> stage = session.StagePixels();
  // A ringCell of 0 gives an empty rectangle, which contains no pixel, so the whole board is
  // compared with the plain stage.
  const QRect ring =
      ringCell != 0 ? TileOnStage(testing::SessionParts::StageOf(session), ringCell) : QRect();
  const int lines = static_cast<int>(BoardFocusRing.lines.size());
  for (int y = 0; y < board.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      // Stage pixels carry no alpha, so the alpha byte is forced to opaque to compare with the
      // QRgb that QImage::pixel returns.
      QRgb expected = stage[static_cast<std::size_t>(y * width + x)] | 0xFF000000u;
      if (ring.contains(x, y)) {
        // How deep inside the tile's edge, and so on which line of the ring, the pixel lies.
        const int depth =
            std::min({x - ring.left(), ring.right() - x, y - ring.top(), ring.bottom() - y});
        const int line = depth / BoardFocusRing.lineWidth;
        // Pixels deeper than the last line keep the stage's own colour.
        if (line < lines) {
          expected = FromRgb(BoardFocusRing.lines[static_cast<std::size_t>(line)]).rgb();
        }
      }
      // Only the first difference in row order is reported, as 8-digit hex values.
      if (board.pixel(x, y) != expected) {
        return QString("pixel %1,%2 is %3, not %4")
            .arg(x)
            .arg(y)
            .arg(board.pixel(x, y), 8, 16)
            .arg(expected, 8, 16);
      }
    }
  }
  return {};
}

void AddControlRows(const std::function<bool(const ControlDescription&)>& wanted) {
  QTest::addColumn<QString>("name");
  for (const ControlDescription& c : MainWindowControls) {
    // Copying to std::string gives newRow a null-terminated name.
    if (wanted(c)) QTest::newRow(std::string(c.name).c_str()) << Q(c.name);
  }
}

// The name must belong to a direct child of the window, because the result of findChild is
// dereferenced unchecked.
QWidget& TestWindow::control(std::string_view name) {
  return *window.findChild<QWidget*>(Q(name), Qt::FindDirectChildrenOnly);
}

Stage& TestWindow::stage() {
  return testing::SessionParts::StageOf(window.session());
}

bool TestWindow::ShowActive() {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

void TestWindow::Settle() {
  // At most a minute of ticks, stopping early once the window stops ticking. nowMs moves before
  // Tick, so the clock lambda reports the new time to that tick.
  for (int tick = 0; tick < 60'000 / StageTimer::TickIntervalMs && window.ticking(); ++tick) {
    nowMs += StageTimer::TickIntervalMs;
    window.Tick();
  }
}

}  // namespace vintello

// SPDX-License-Identifier: MIT
// What the Qt Test programs for the window share (see window_test_support.h).
#include "tests/desktop/window_test_support.h"

#include <string>

#include "tests/support/scripted_session.h"

namespace vintello {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect PlaceOf(const ControlDescription& control) {
  const ControlPlace& p = control.place;
  return {p.left, p.top, p.width, p.height};
}

QColor FromRgb(Rgb rgb) {
  return {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)};
}

QPoint TileMiddle(int tile) {
  return {testing::TileMiddleX(tile), testing::TileMiddleY(tile)};
}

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

void AddControlRows(const std::function<bool(const ControlDescription&)>& wanted) {
  QTest::addColumn<QString>("name");
  for (const ControlDescription& c : MainWindowControls) {
    if (wanted(c)) QTest::newRow(std::string(c.name).c_str()) << Q(c.name);
  }
}

QWidget& TestWindow::control(std::string_view name) {
  return *window.findChild<QWidget*>(Q(name), Qt::FindDirectChildrenOnly);
}

bool TestWindow::ShowActive() {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

void TestWindow::Settle() {
  StageWidget& stage = *window.controls().动画框1;
  for (int tick = 0; tick < 60'000 / StageTimer::TickIntervalMs && stage.ticking(); ++tick) {
    nowMs += StageTimer::TickIntervalMs;
    stage.Tick();
  }
}

}  // namespace vintello

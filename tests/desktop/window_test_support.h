// SPDX-License-Identifier: MIT
// What the Qt Test programs for the window share: a window on a clock that only the test moves,
// the window's description in Qt's types, one data row per control, and the programs' main().
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "desktop/label_font.h"
#include "desktop/main_window.h"
#include "desktop/one_accessibility_bridge.h"
#include "game/game_state.h"
#include "session/window_description.h"

namespace vintello {

QString Q(std::string_view text);
QRect PlaceOf(const ControlDescription& control);
QColor FromRgb(Rgb rgb);

// The middle of tile `tile` (1 to 36) in stage pixels, which no neighbour overlaps.
QPoint TileMiddle(int tile);

// The smallest rectangle around the pixels of `colour` inside `area`.
QRect InkBounds(const QImage& image, const QRect& area, QColor colour);

// Tile `cell`'s picture where the stage draws it, cut at the stage's edges.
QRect TileOnStage(const Stage& stage, int cell);

// Where `board` (the board as painted, one pixel per stage pixel) departs from the stage's own
// pixels with the lines of BoardFocusRing over the outline of tile `ringCell`, the outer line on
// the tile's edge (no ring when `ringCell` is 0): the first wrong pixel, or nothing when all agree.
QString BoardDiffers(const QImage& board, GameSession& session, int ringCell);

// A column "name" and, for each control of the window's table that `wanted` accepts, a row named
// after the control that holds its name.
void AddControlRows(const std::function<bool(const ControlDescription&)>& wanted);

// A window with its own game state and a stage clock that moves only when a test moves it.
struct TestWindow {
  std::unique_ptr<GameState> state = MakeGameState();
  std::int64_t nowMs = 0;
  MainWindow window{*state, [this] { return nowMs; }};

  // The control that the window made for this row of its description.
  QWidget& control(std::string_view name);
  // The session's stage.
  Stage& stage();
  bool ShowActive();
  // Runs the window's timer until nothing moves. Droplets cross the 362-pixel stage at 10 pixels
  // per 25 ms; chains end sooner than a minute.
  void Settle();
};

// Runs the cases of `Test` on `platform` (or on the one QT_QPA_PLATFORM names), with the embedded
// font loaded as the program loads it.
template <typename Test>
int RunWindowTests(int argc, char* argv[], const char* platform) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", platform, 1);
  KeepGtkOffTheAccessibilityBus();
  QApplication application(argc, argv);
  if (!LoadEmbeddedFont()) {
    qCritical("the embedded font does not load");
    return 1;
  }
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace vintello

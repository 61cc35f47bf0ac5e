// SPDX-License-Identifier: MIT
// The Wayland window's test cases; kept apart so that moc reads Qt's headers only.
#pragma once

#include <QObject>

namespace vintello {

class WaylandWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void runsOnWayland();
  void frameIsTheProgramsOwn();
  void everyControlLiesInTheClientArea_data();
  void everyControlLiesInTheClientArea();
  void screenShowsTheWholeWindow();
  void titleBarOffersOnlyTheCloseButton();
  void escapeClosesTheWholeWindow();
};

}  // namespace vintello

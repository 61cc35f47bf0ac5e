// SPDX-License-Identifier: MIT
// Vintello: starts the platform, the game's state and the main window, and runs until it closes.
#include <cstdio>
#include <cstdlib>

#include "desktop/drawn_frame.h"
#include "desktop/label_font.h"
#include "desktop/main_window.h"
#include "desktop/one_accessibility_bridge.h"
#include "desktop/reader_first_keys.h"
#include "desktop/x11_keys.h"
#include "game/game_state.h"

namespace {

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs(
        "vintello: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n",
        stderr);
    return 1;
  }
  vintello::KeepQtsBridgeReadyForReaders();
  vintello::KeepGtkOffTheAccessibilityBus();
  vintello::Application application(argc, argv);
  vintello::AskForDetectableKeyRepeat();
  // Lets the desktop match the window to its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VINTELLO_APP_ID));
  vintello::LoadEmbeddedFont();
  vintello::GameState& state = vintello::AllocateGameState();
  std::atexit(vintello::ReleaseGameState);
  vintello::MainWindow window(state);
  const auto frame = vintello::ShowMainWindow(window);
  return application.exec();
}

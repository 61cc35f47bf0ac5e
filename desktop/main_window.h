// SPDX-License-Identifier: MIT
// The main window: builds the controls from the window's description, shows the game session
// that runs behind them, and keeps its outer frame at the described size, centred on the screen.
#pragma once

#include <QWidget>
#include <memory>

#include "desktop/stage_widget.h"
#include "desktop/window_controls.h"
#include "game/random_source.h"
#include "session/front_end.h"
#include "session/game_session.h"

namespace vintello {

class MainWindow final : public QWidget, private FrontEnd {
 public:
  // Creates every control, then the game session, whose creation starts level 1. `clock` drives
  // the stage; `random`, when given, stands in for the level generator's own source, seeded from
  // the system's tick count (tests give fixed boards).
  explicit MainWindow(GameState& state, StageWidget::Clock clock = MonotonicClock(),
                      std::unique_ptr<RandomSource> random = nullptr);
  ~MainWindow() override;

  const WindowControls& controls() const { return controls_; }
  GameSession& session() { return *session_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void CreateControl(const ControlDescription& control, StageWidget::Clock& clock);

  // What the session shows (FrontEnd).
  void SetCaption(CaptionLabel label, const std::string& text) override;
  void RepaintStage(std::span<const PixelRect> areas,
                    std::span<const std::uint32_t> pixels) override;
  void KeepTicking(bool needed) override;
  void ShowCells(std::span<const int> cells) override;
  void ShowCursor(int cell, bool shown) override;
  void Announce(const std::string& text) override;

  WindowControls controls_;
  std::unique_ptr<GameSession> session_;
};

// The system's millisecond tick count (time since boot), which seeds the level generator.
std::uint32_t SystemTickCountMs();

}  // namespace vintello

// SPDX-License-Identifier: MIT
// The main window: builds the controls from the window's description and plays the game session
// behind them. It owns the session, the clock the session runs on and the stage's timer; it shows
// the session what the controls hand it, and the controls what the session shows. It keeps its
// outer frame at the described size, centred on the screen.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "desktop/stage_widget.h"
#include "desktop/window_controls.h"
#include "session/front_end.h"
#include "session/game_session.h"

namespace vintello {

// Milliseconds on a clock that never goes backwards.
using Clock = std::function<std::int64_t()>;

// Milliseconds since this call, from the system's monotonic clock.
Clock MonotonicClock();

class MainWindow final : public QWidget, private FrontEnd, private BoardInput {
 public:
  // Creates every control, then the game session, whose creation starts level 1. `clock` drives
  // the stage; `random`, when given, stands in for the level generator's own source, seeded from
  // the system's tick count (tests give fixed boards).
  explicit MainWindow(GameState& state, Clock clock = MonotonicClock(),
                      std::unique_ptr<RandomSource> random = nullptr);
  ~MainWindow() override;

  const WindowControls& controls() const { return controls_; }
  GameSession& session() { return *session_; }

  // Whether the stage's timer runs: only while anything on the stage moves.
  bool ticking() const { return timer_.isActive(); }
  // One event of the stage's timer.
  void Tick();

 protected:
  bool event(QEvent* event) override;
  // Esc closes the window whichever control has the focus, or none: every control lets it pass.
  // With Ctrl, Shift or Alt held it is another key and does nothing. A key, not a shortcut:
  // Qt matches shortcuts before a screen reader has seen the key, and Esc is also the reader's
  // way out of its learn mode.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControl(const ControlDescription& control);

  // What the session shows (FrontEnd).
  void SetCaption(CaptionLabel label, const std::string& text) override;
  void RepaintStage(std::span<const PixelRect> areas,
                    std::span<const std::uint32_t> pixels) override;
  void KeepTicking(bool needed) override;
  void ShowCells(std::span<const int> cells) override;
  void ShowCursor(int cell, bool shown) override;
  void Announce(const std::string& text) override;

  // What the player does on the board (BoardInput), handed to the session at the clock's time.
  void PressAt(int x, int y, bool secondPressOfDoubleClick) override;
  void PressTile(int cell) override;
  void KeyDown(BoardKey key, bool autoRepeat) override;
  void KeyUp(BoardKey key) override;
  void FocusFromKeyboard() override;
  void FocusLost() override;

  Clock clock_;
  QTimer timer_;
  WindowControls controls_;
  std::unique_ptr<GameSession> session_;
};

// The system's millisecond tick count (time since boot), which seeds the level generator.
std::uint32_t SystemTickCountMs();

}  // namespace vintello

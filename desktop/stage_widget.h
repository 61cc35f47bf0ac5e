// SPDX-License-Identifier: MIT
// 动画框1 on screen: shows the session's stage 1:1, hands it the left-button presses and the
// board's keys, and runs its timer while anything on it moves.
#pragma once

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

#include "session/game_session.h"

namespace vintello {

class StageWidget final : public QWidget {
 public:
  // Milliseconds on a clock that never goes backwards.
  using Clock = std::function<std::int64_t()>;

  StageWidget(Clock clock, QWidget* parent);

  // The session whose stage this shows and plays; set once, before the widget is shown.
  void Attach(GameSession& session) { session_ = &session; }
  // Null until Attach.
  const GameSession* session() const { return session_; }
  std::int64_t now() const { return clock_(); }

  // A press on tile `id` itself, now, as a screen reader's press action makes it.
  void PressObject(ObjectId id);
  // Whether this key going down or up is one that the board plays.
  static bool PlaysKey(const QKeyEvent& event);

  // What the session asks of the stage's window (FrontEnd).
  void Repaint(std::span<const PixelRect> areas);
  void KeepTicking(bool needed);
  bool ticking() const { return timer_.isActive(); }
  // One run of the stage's timer.
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Press(QMouseEvent* event, bool secondPressOfDoubleClick);

  GameSession* session_ = nullptr;
  Clock clock_;
  QTimer timer_;
};

// Milliseconds since this call, from the system's monotonic clock.
StageWidget::Clock MonotonicClock();

}  // namespace vintello

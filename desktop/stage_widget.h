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
  // The session is going away before the widget: focus changes while the window takes its
  // children down must not reach it.
  void Detach() { session_ = nullptr; }
  // Null until Attach.
  const GameSession* session() const { return session_; }
  std::int64_t now() const { return clock_(); }

  // A press on the tile of `cell` itself, now, as a screen reader's press action makes it.
  void PressTile(int cell);
  // Whether this key going down or up is one that the board plays.
  static bool PlaysKey(const QKeyEvent& event);

  // What the session asks of the stage's window (FrontEnd).
  void Repaint(std::span<const PixelRect> areas);
  void KeepTicking(bool needed);
  // The cursor moved, or was shown or hidden: repaints where the ring was and where it is now.
  void ShowCursor();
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
  // Whether the ring is drawn: while the board has the keyboard focus and the cursor is shown.
  bool ringShown() const;
  void RepaintRing();
  // The current tile as drawn, in the widget's (and the stage's) pixels.
  QRect CurrentTileArea() const;

  GameSession* session_ = nullptr;
  Clock clock_;
  QTimer timer_;
  QRect ringArea_;  // where the ring is on screen, or is about to be; empty when it is not
  // The last key that came up, and when: a press at the same time is the key's repeat.
  struct KeyRelease {
    int key = 0;
    quint64 timestamp = 0;
    bool operator==(const KeyRelease&) const = default;
  };
  KeyRelease lastRelease_;
};

// Milliseconds since this call, from the system's monotonic clock.
StageWidget::Clock MonotonicClock();

}  // namespace vintello

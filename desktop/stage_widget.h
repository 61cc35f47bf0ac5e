// SPDX-License-Identifier: MIT
// 动画框1 on screen: shows the session's stage 1:1 with the keyboard's ring over it, and hands
// the left-button presses, the board's keys and its focus to the window, which plays the session.
#pragma once

#include <QKeyEvent>
#include <QWidget>
#include <span>

#include "session/game_session.h"

namespace vintello {

// What the player does on the board, as the board hands it on: the one that plays the session
// adds the time and passes it to the session.
class BoardInput {
 public:
  // A left-button press at stage pixel (x, y).
  virtual void PressAt(int x, int y, bool secondPressOfDoubleClick) = 0;
  // A press on the tile of `cell` itself, as a screen reader's press action makes it.
  virtual void PressTile(int cell) = 0;
  virtual void KeyDown(BoardKey key, bool autoRepeat) = 0;
  virtual void KeyUp(BoardKey key) = 0;
  virtual void FocusFromKeyboard() = 0;
  virtual void FocusLost() = 0;

 protected:
  ~BoardInput() = default;
};

// A key that came up, and when. The program asks the X server for held keys' repeats as presses
// alone (AskForDetectableKeyRepeat); a server that cannot, or a platform that mimics X, sends a
// held key's repeat as a release and a press with the same time, or a millisecond or two later
// when the server's clock ticks between the two, and Qt leaves most of these pairs unflagged
// (nearly all of them on Qt 6.4 under Xvfb). No hand lets a key up and strikes it again so fast.
struct KeyRelease {
  static constexpr quint64 RepeatWithinMs = 2;
  int key = 0;
  quint64 timestamp = 0;  // 0: no release to go by
  // Whether `press` is the repeat of the key whose release this is.
  bool RepeatedBy(const QKeyEvent& press) const {
    return timestamp != 0 && key == press.key() && press.timestamp() >= timestamp &&
           press.timestamp() <= timestamp + RepeatWithinMs;
  }
};

class StageWidget final : public QWidget {
 public:
  explicit StageWidget(QWidget* parent);

  // The session whose stage this shows, and where its input goes; set once, before the widget is
  // shown.
  void Attach(const GameSession& session, BoardInput& input);
  // The session is going away before the widget: focus changes while the window takes its
  // children down must not reach it.
  void Detach();
  // Null until Attach.
  const GameSession* session() const { return session_; }

  // A press on the tile of `cell` itself, now, as a screen reader's press action makes it.
  void PressTile(int cell);

  // What the session changed on the stage.
  void Repaint(std::span<const PixelRect> areas);
  // The cursor moved, or was shown or hidden: repaints where the ring was and where it is now.
  void ShowCursor();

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

  const GameSession* session_ = nullptr;
  BoardInput* input_ = nullptr;
  QRect ringArea_;  // where the ring is on screen, or is about to be; empty when it is not
  KeyRelease lastRelease_;
};

}  // namespace vintello

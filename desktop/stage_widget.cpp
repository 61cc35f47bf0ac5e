// SPDX-License-Identifier: MIT
// Painting, presses and keys of 动画框1.
#include "desktop/stage_widget.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <optional>

#include "session/focus_ring.h"

namespace vintello {

namespace {

// The board's key for a key event, whatever modifiers it came with.
std::optional<BoardKey> BoardKeyOf(const QKeyEvent& event, bool withControl) {
  switch (event.key()) {
    case Qt::Key_Left:
      return BoardKey::Left;
    case Qt::Key_Up:
      return BoardKey::Up;
    case Qt::Key_Right:
      return BoardKey::Right;
    case Qt::Key_Down:
      return BoardKey::Down;
    case Qt::Key_Home:
      return withControl ? BoardKey::BoardStart : BoardKey::RowStart;
    case Qt::Key_End:
      return withControl ? BoardKey::BoardEnd : BoardKey::RowEnd;
    case Qt::Key_Space:
      return BoardKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return BoardKey::Enter;
    case Qt::Key_R:
      return BoardKey::ReadRow;
    case Qt::Key_C:
      return BoardKey::ReadColumn;
    case Qt::Key_B:
      return BoardKey::ReadBoard;
    default:
      return std::nullopt;
  }
}

// The board's key that a key going down plays. The keypad's keys count as the main ones (a screen
// reader that keeps them for itself consumes them before they come here); any other modifier
// makes another key, which the board leaves alone, except Ctrl on Home and End.
std::optional<BoardKey> PlayedKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
  const bool homeOrEnd = event.key() == Qt::Key_Home || event.key() == Qt::Key_End;
  if (held == Qt::NoModifier) return BoardKeyOf(event, false);
  if (held == Qt::ControlModifier && homeOrEnd) return BoardKeyOf(event, true);
  return std::nullopt;
}

}  // namespace

StageWidget::StageWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StageWidget::Attach(const GameSession& session, BoardInput& input) {
  session_ = &session;
  input_ = &input;
}

void StageWidget::Detach() {
  session_ = nullptr;
  input_ = nullptr;
}

void StageWidget::Repaint(std::span<const PixelRect> areas) {
  for (const PixelRect& r : areas) update(r.left, r.top, r.width, r.height);
}

void StageWidget::ShowCursor() {
  RepaintRing();
}

bool StageWidget::ringShown() const {
  return session_ != nullptr && hasFocus() && session_->cursorShown();
}

void StageWidget::RepaintRing() {
  // A board without the ring repaints nothing.
  const QRect area = ringShown() ? CurrentTileArea() : QRect();
  if (area == ringArea_) return;
  update(ringArea_);
  update(area);
  ringArea_ = area;
}

QRect StageWidget::CurrentTileArea() const {
  if (session_ == nullptr) return {};
  const PixelRect tile = session_->Tile(session_->cursorCell()).drawn;
  return {tile.left, tile.top, tile.width, tile.height};
}

void StageWidget::PressTile(int cell) {
  if (input_ != nullptr) input_->PressTile(cell);
}

void StageWidget::paintEvent(QPaintEvent* event) {
  if (session_ == nullptr) return;
  const std::span<const std::uint32_t> pixels = session_->StagePixels();
  const int width = session_->stageWidth();
  // A view of the stage's own buffer: nothing is copied.
  const QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, session_->stageHeight(),
                     width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
  QPainter painter(this);
  // On a high-density screen each stage pixel becomes a square block of equal physical pixels:
  // pixel art stays sharp, and what is seen is what a press hits.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& r : event->region()) painter.drawImage(r, image, r);
  if (!ringShown()) return;
  // Over the stage's pixels, never into them. Whole logical pixels, which a high-density screen
  // draws as whole blocks of physical ones: the ring stays as sharp as the stage. The tile's
  // picture may have changed its size since the ring was last asked for.
  ringArea_ = CurrentTileArea();
  const PixelRect tile{ringArea_.x(), ringArea_.y(), ringArea_.width(), ringArea_.height()};
  for (const RingBand& band : FocusRingBands(tile)) {
    const PixelRect& a = band.area;
    painter.fillRect(a.left, a.top, a.width, a.height,
                     QColor(RedOf(band.colour), GreenOf(band.colour), BlueOf(band.colour)));
  }
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
  Press(event, false);
}

void StageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event, true);
}

void StageWidget::keyPressEvent(QKeyEvent* event) {
  const bool repeat = event->isAutoRepeat() || lastRelease_.RepeatedBy(*event);
  lastRelease_ = {};
  const std::optional<BoardKey> key = PlayedKey(*event);
  // Tab, Esc and every other key go on to the window.
  if (!key || input_ == nullptr) {
    event->ignore();
    return;
  }
  input_->KeyDown(*key, repeat);
}

void StageWidget::keyReleaseEvent(QKeyEvent* event) {
  // Whatever modifiers were pressed meanwhile, this is the key's release. Where a held key's
  // repeats come as releases and presses, a release flagged as a repeat's does not let the key
  // up, and an unflagged one is followed by a press at its time, which KeyRelease tells apart.
  lastRelease_ = {event->key(), event->timestamp()};
  const std::optional<BoardKey> key =
      BoardKeyOf(*event, event->modifiers().testFlag(Qt::ControlModifier));
  if (!key || input_ == nullptr) {
    event->ignore();
    return;
  }
  if (!event->isAutoRepeat()) input_->KeyUp(*key);
}

void StageWidget::focusInEvent(QFocusEvent* event) {
  const bool fromKeyboard =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (fromKeyboard && input_ != nullptr) input_->FocusFromKeyboard();
  // The ring shows only while the board has the focus, whether or not the cursor changed.
  RepaintRing();
}

void StageWidget::focusOutEvent(QFocusEvent* /*event*/) {
  lastRelease_ = {};
  if (input_ != nullptr) input_->FocusLost();
  RepaintRing();
}

void StageWidget::Press(QMouseEvent* event, bool secondPressOfDoubleClick) {
  if (event->button() != Qt::LeftButton || input_ == nullptr) return;
  // On a screen with more than one physical pixel per logical one the point can fall between
  // two stage pixels; it lies in the one to its left and above, so it is cut, never rounded.
  const QPointF at = event->position();
  input_->PressAt(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())),
                  secondPressOfDoubleClick);
}

}  // namespace vintello

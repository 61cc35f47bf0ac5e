// SPDX-License-Identifier: MIT
// Painting, presses and the timer of 动画框1.
#include "desktop/stage_widget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace vintello {

StageWidget::StageWidget(Clock clock, QWidget* parent) : QWidget(parent), clock_(std::move(clock)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(static_cast<int>(StageTimer::TickIntervalMs));
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void StageWidget::Repaint(std::span<const PixelRect> areas) {
  for (const PixelRect& r : areas) update(r.left, r.top, r.width, r.height);
}

void StageWidget::KeepTicking(bool needed) {
  if (needed) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void StageWidget::Tick() {
  // Qt delivers one event for a timer that came late, so however long the program was held up,
  // the droplets take one step at most: they slow down rather than jump.
  if (session_ != nullptr) session_->Tick(clock_());
}

void StageWidget::PressObject(ObjectId id) {
  if (session_ != nullptr) session_->PressObject(id, clock_());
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
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
  Press(event, false);
}

void StageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event, true);
}

void StageWidget::focusInEvent(QFocusEvent* /*event*/) {}

void StageWidget::focusOutEvent(QFocusEvent* /*event*/) {}

void StageWidget::Press(QMouseEvent* event, bool secondPressOfDoubleClick) {
  if (event->button() != Qt::LeftButton || session_ == nullptr) return;
  // On a screen with more than one physical pixel per logical one the point can fall between
  // two stage pixels; it lies in the one to its left and above, so it is cut, never rounded.
  const QPointF at = event->position();
  session_->Press(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())),
                  secondPressOfDoubleClick, clock_());
}

StageWidget::Clock MonotonicClock() {
  QElapsedTimer started;
  started.start();
  return [started] { return static_cast<std::int64_t>(started.elapsed()); };
}

}  // namespace vintello

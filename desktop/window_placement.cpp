// SPDX-License-Identifier: MIT
// Fitting the main window's client area to its frame, and placing it once.
#include "desktop/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "session/window_description.h"

namespace vintello {

namespace {

QSize DescribedOuterSize() {
  return {MainWindowDescription.outerWidth, MainWindowDescription.outerHeight};
}

class FramePlacement final : public QObject {
 public:
  explicit FramePlacement(QWidget& window) : QObject(&window), window_(window) {
    Fit();
    Centre();
    window_.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        // The window manager's frame becomes known only after the window is mapped.
        if (watched == &window_ && window_.isWindow() && InNormalState() && FrameChanged() &&
            !FrameVanished()) {
          Fit();
          // Centred once, with the frame it first shows with; after that the place is the
          // user's.
          if (!placedWithFrame_) Centre();
          placedWithFrame_ = true;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QMargins Frame() const {
    return window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
  }
  bool FrameChanged() const { return Frame() != fittedFrame_; }
  // A frame that goes away once there was one means a full-screen spell, whose state Qt may
  // learn of only after the frame has gone, or a window manager that chose to draw none: either
  // way the window keeps the size it has, and the frame it had comes back to fit it.
  bool FrameVanished() const { return Frame().isNull() && !fittedFrame_.isNull(); }
  // A full-screen window has no frame and a maximised one another size: neither says anything
  // about the frame the window will have again once it is back.
  bool InNormalState() const {
    return !(window_.windowState() &
             (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
  }

  void Fit() {
    fittedFrame_ = Frame();
    window_.setFixedSize(ClientSizeFor(fittedFrame_));
  }

  void Centre() {
    const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = window_.size().grownBy(fittedFrame_);
    // move() places the frame's top left corner.
    window_.move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
  }

  QWidget& window_;
  QMargins fittedFrame_;
  bool placedWithFrame_ = false;
};

}  // namespace

QSize ClientAreaTheControlsNeed() {
  QSize needed;
  for (const ControlDescription& control : MainWindowControls) {
    if (!control.visible) continue;
    needed = needed.expandedTo(QSize(control.place.right(), control.place.bottom()));
  }
  return needed;
}

QSize ClientSizeFor(const QMargins& frame) {
  const QSize fitted = DescribedOuterSize().shrunkBy(frame);
  const QSize needed = ClientAreaTheControlsNeed();
  const QSize designed = DescribedOuterSize().shrunkBy(DesignedFrame);
  return {fitted.width() >= needed.width() ? fitted.width() : designed.width(),
          fitted.height() >= needed.height() ? fitted.height() : designed.height()};
}

void KeepOuterFrame(QWidget& window) {
  new FramePlacement(window);
}

}  // namespace vintello

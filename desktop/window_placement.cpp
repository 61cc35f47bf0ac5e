// SPDX-License-Identifier: MIT
// Fitting the main window's client area to its frame, and placing it once.
#include "desktop/window_placement.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>
#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#endif

#include "session/window_description.h"

namespace vintello {

namespace {

QSize DescribedOuterSize() {
  return {MainWindowDescription.outerWidth, MainWindowDescription.outerHeight};
}

class FramePlacement final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit FramePlacement(QWidget& window) : QObject(&window), window_(window) {
    Fit();
    Centre();
    window_.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        // The window manager's frame becomes known only after the window is mapped.
        if (watched == &window_) FollowFrame();
        break;
      default:
        break;
    }
    return false;
  }

  // A window manager that gives the window a new frame around the same client place (a new
  // theme's title bar) tells X11 clients only by the window's _NET_FRAME_EXTENTS property, of
  // which Qt passes no event on to the widget.
  bool nativeEventFilter(const QByteArray& eventType, void* message,
                         [[maybe_unused]] qintptr* result) override {
#if __has_include(<xcb/xcb.h>)
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
    if (window_.internalWinId() == 0 || changed->window != window_.internalWinId()) return false;
    // Qt reads the new frame when it handles this event, after this filter.
    QMetaObject::invokeMethod(
        this, [this] { FollowFrame(); }, Qt::QueuedConnection);
#else
    static_cast<void>(eventType);
    static_cast<void>(message);
#endif
    return false;
  }

 private:
  // Fits the window to a new frame in its normal state. It is centred once, with the frame it
  // first shows with; after that the place is the user's.
  void FollowFrame() {
    if (!window_.isWindow() || !InNormalState() || !FrameChanged() || FrameVanished()) return;
    Fit();
    if (!placedWithFrame_) Centre();
    placedWithFrame_ = true;
  }

  QMargins Frame() const {
    return window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
  }
  bool FrameChanged() const {
    return Frame() != fittedFrame_;
  }
  // A frame that goes away once there was one means a full-screen spell, whose state Qt may
  // learn of only after the frame has gone, or a window manager that chose to draw none: either
  // way the window keeps the size it has, and the frame it had comes back to fit it.
  bool FrameVanished() const {
    return Frame().isNull() && !fittedFrame_.isNull();
  }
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

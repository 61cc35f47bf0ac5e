// SPDX-License-Identifier: MIT
// Drawing the window's own frame, and showing the main window with or without it.
#include "desktop/drawn_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "desktop/own_words.h"
#include "desktop/window_placement.h"

namespace vintello {

namespace {

constexpr int IconSize = 16;
constexpr int CaptionPixelSize = 12;
constexpr QColor CloseHoverColour{232, 17, 35};

// The title bar's one button: a cross, red under the pointer. It never takes the focus, so Tab
// still moves between the window's own controls only.
class CloseButton final : public QAbstractButton {
 public:
  explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(OwnWords(OwnWord::Close));
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const bool lit = isDown() || underMouse();
    if (lit) painter.fillRect(rect(), isDown() ? CloseHoverColour.darker(120) : CloseHoverColour);
    const QWidget* frame = window();
    QColor ink =
        lit ? QColor(Qt::white)
            : palette().color(frame->isActiveWindow() ? QPalette::Active : QPalette::Disabled,
                              QPalette::WindowText);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    const QRectF cross = QRectF(rect()).adjusted(5.5, 4.5, -5.5, -4.5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
  }
};

}  // namespace

DrawnFrame::DrawnFrame(QWidget& content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), content_(&content) {
  setWindowTitle(content.windowTitle());
  setWindowIcon(content.windowIcon());
  content.setParent(this);
  // A top-level window fills its background by itself; as a child, the content must ask to.
  content.setAutoFillBackground(true);
  content.setFixedSize(ClientSizeFor(DesignedFrame));
  content.move(DesignedFrame.left(), DesignedFrame.top());
  content.installEventFilter(this);
  KeepOuterFrame(*this);

  closeButton_ = new CloseButton(this);
  const QRect bar = titleBar();
  constexpr int closeWidth = 18;
  // One pixel of title bar all round it.
  closeButton_->setGeometry(bar.right() - closeWidth, bar.top() + 1, closeWidth, bar.height() - 2);
  QObject::connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);
}

DrawnFrame::~DrawnFrame() {
  if (content_) {
    content_->removeEventFilter(this);
    content_->setParent(nullptr);
  }
}

QRect DrawnFrame::titleBar() const {
  // Inside the border, which is as thick at the top as on the sides.
  const int border = DesignedFrame.left();
  return {border, border, width() - 2 * border, DesignedFrame.top() - border};
}

bool DrawnFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_) {
    switch (event->type()) {
      case QEvent::Close:
        // The content closes (Esc): the whole window goes.
        close();
        break;
      case QEvent::WindowTitleChange:
        setWindowTitle(content_->windowTitle());
        update();
        break;
      case QEvent::WindowIconChange:
        setWindowIcon(content_->windowIcon());
        update();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DrawnFrame::changeEvent(QEvent* event) {
  // The caption and the cross dim while another window is active.
  if (event->type() == QEvent::ActivationChange) {
    update();
    closeButton_->update();
  }
  QWidget::changeEvent(event);
}

void DrawnFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && titleBar().contains(event->position().toPoint()) &&
      windowHandle()) {
    windowHandle()->startSystemMove();
    return;
  }
  QWidget::mousePressEvent(event);
}

void DrawnFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Disabled;
  painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Dark));
  const QRect bar = titleBar();
  painter.fillRect(bar, palette().color(QPalette::Active, QPalette::Window).darker(110));

  const QRect icon(bar.left() + 3, bar.top() + (bar.height() - IconSize) / 2, IconSize, IconSize);
  windowIcon().paint(&painter, icon);

  QFont captionFont = font();
  captionFont.setPixelSize(CaptionPixelSize);
  painter.setFont(captionFont);
  painter.setPen(palette().color(group, QPalette::WindowText));
  const QRect caption(icon.right() + 6, bar.top(), closeButton_->x() - icon.right() - 10,
                      bar.height());
  painter.drawText(
      caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
      QFontMetrics(captionFont).elidedText(windowTitle(), Qt::ElideRight, caption.width()));
}

bool PlatformLeavesDecorationsToProgram() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::unique_ptr<DrawnFrame> ShowMainWindow(QWidget& window) {
  if (!PlatformLeavesDecorationsToProgram()) {
    window.show();
    return nullptr;
  }
  auto frame = std::make_unique<DrawnFrame>(window);
  frame->show();
  return frame;
}

}  // namespace vintello

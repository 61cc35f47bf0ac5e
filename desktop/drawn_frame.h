// SPDX-License-Identifier: MIT
// The window's own title bar and border, for platforms that leave a window's decorations to the
// program (Wayland): the icon, the caption and a close button, and nothing else.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace vintello {

// A frameless top-level window that holds `content` in the client area of the designed frame
// (a one-pixel border and a 20-pixel title bar) and draws that frame itself, so the outer size is
// the described one and the client area the usual 544 x 417. Dragging the title bar moves the
// window; its only button closes it, and so does closing `content` (Esc). There is no minimise or
// maximise button, and the border does not resize.
class DrawnFrame final : public QWidget {
 public:
  explicit DrawnFrame(QWidget& content);
  // Gives `content` back as a top-level widget, so that it can outlive the frame.
  ~DrawnFrame() override;

  QAbstractButton& closeButton() { return *closeButton_; }
  QRect titleBar() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> content_;
  QAbstractButton* closeButton_ = nullptr;
};

// Whether the platform draws no decorations around a window unless the program does: Qt's
// Wayland platform, whose own decorations offer minimise and maximise buttons on any window.
bool PlatformLeavesDecorationsToProgram();

// Shows `window`: by itself where the platform frames it, else inside a DrawnFrame, which is
// returned to be kept for as long as the window is shown.
std::unique_ptr<DrawnFrame> ShowMainWindow(QWidget& window);

}  // namespace vintello

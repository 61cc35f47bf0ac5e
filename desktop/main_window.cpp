// SPDX-License-Identifier: MIT
// The main window, the binding of its controls to the game, and the stage's clock and timer.
#include "desktop/main_window.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>

#include <chrono>
#include <utility>

#include "desktop/accessibility.h"
#include "desktop/program_icon.h"
#include "desktop/restart_button.h"
#include "desktop/window_placement.h"
#include "pictures/picture.h"

namespace vintello {

namespace {

Rgb FaceColour(const QWidget& widget) {
  const QColor c = widget.palette().color(QPalette::Window);
  return MakeRgb(c.red(), c.green(), c.blue());
}

}  // namespace

MainWindow::MainWindow(GameState& state, Clock clock, std::unique_ptr<RandomSource> random)
    : QWidget(nullptr,
              // A title bar with the system menu and the close button only: no minimise, no
              // maximise, and a size that the user cannot change.
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      clock_(std::move(clock)) {
  setWindowTitle(QString::fromUtf8(MainWindowDescription.caption));
  setWindowIcon(ProgramIcon());
  KeepOuterFrame(*this);

  for (const ControlDescription& control : MainWindowControls) CreateControl(control);

  DescribeForScreenReaders(controls_);

  // The stage's timer, which runs only while the session says that it needs ticks.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(static_cast<int>(StageTimer::TickIntervalMs));
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });

  // The session's creation is the window's creation event: every control exists, and no input
  // can reach them before the event loop.
  if (!random) random = std::make_unique<TickSeededRandom>(SystemTickCountMs);
  session_ =
      std::make_unique<GameSession>(state, static_cast<FrontEnd&>(*this),
                                    SessionSetup{FaceColour(*this), std::move(random), clock_()});
  controls_.动画框1->Attach(*session_, *this);
  QObject::connect(controls_.按钮1, &QPushButton::clicked, this,
                   [this] { session_->ClickRestart(clock_()); });
}

MainWindow::~MainWindow() {
  // The session goes before the controls, which QWidget deletes only after this.
  controls_.动画框1->Detach();
}

void MainWindow::CreateControl(const ControlDescription& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::Label:
      widget = *controls_.LabelSlot(control.id) = new Label(control, this);
      break;
    case ControlKind::PushButton:
      controls_.按钮1 = new RestartButton(QString::fromUtf8(control.text), this);
      // Not the default button: Enter leaves it alone.
      controls_.按钮1->setAutoDefault(false);
      controls_.按钮1->setDefault(false);
      widget = controls_.按钮1;
      break;
    case ControlKind::AnimationObject:
      // A template only: the session makes it, and it is never a widget.
      return;
    case ControlKind::AnimationBox:
      controls_.动画框1 = new StageWidget(this);
      widget = controls_.动画框1;
      break;
  }
  widget->setObjectName(QString::fromUtf8(control.name));
  widget->setGeometry(control.place.left, control.place.top, control.place.width,
                      control.place.height);
  widget->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::NoFocus);
  widget->setVisible(control.visible);
}

void MainWindow::SetCaption(CaptionLabel label, const std::string& text) {
  (*controls_.LabelSlot(ControlShowing(label)))->SetCaption(QString::fromStdString(text));
}

void MainWindow::RepaintStage(std::span<const PixelRect> areas,
                              std::span<const std::uint32_t> /*pixels*/) {
  // The widget paints from the session's pixels when Qt asks it to.
  controls_.动画框1->Repaint(areas);
}

void MainWindow::KeepTicking(bool needed) {
  if (needed) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void MainWindow::Tick() {
  // Qt delivers one event for a timer that came late, so however long the program was held up,
  // the droplets take one step at most: they slow down rather than jump.
  session_->Tick(clock_());
}

void MainWindow::ShowCells(std::span<const int> cells) {
  AnnounceChangedTiles(*controls_.动画框1, cells);
}

void MainWindow::ShowCursor(int /*cell*/, bool /*shown*/) {
  // The board draws the ring from the session's cursor when Qt asks it to; a reader follows the
  // current tile whether or not the ring is drawn.
  controls_.动画框1->ShowCursor();
  FocusCurrentTile(*controls_.动画框1);
}

void MainWindow::Announce(const std::string& text) {
  AnnounceToScreenReaders(*this, QString::fromStdString(text));
}

void MainWindow::PressAt(int x, int y, bool secondPressOfDoubleClick) {
  session_->Press(x, y, secondPressOfDoubleClick, clock_());
}

void MainWindow::PressTile(int cell) {
  session_->PressTile(cell, clock_());
}

void MainWindow::KeyDown(BoardKey key, bool autoRepeat) {
  session_->KeyDown(key, autoRepeat, clock_());
}

void MainWindow::KeyUp(BoardKey key) {
  session_->KeyUp(key);
}

void MainWindow::FocusFromKeyboard() {
  session_->FocusFromKeyboard();
}

void MainWindow::FocusLost() {
  session_->FocusLost();
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::PaletteChange:
      // The stage's background is the face colour too, whatever the theme changes it to.
      if (session_) session_->SetFaceColour(FaceColour(*this));
      break;
    default:
      break;
  }
  return handled;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

Clock MonotonicClock() {
  QElapsedTimer started;
  started.start();
  return [started] { return static_cast<std::int64_t>(started.elapsed()); };
}

std::uint32_t SystemTickCountMs() {
  // steady_clock counts from boot on Linux, like a system tick count; it wraps like one too.
  const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

}  // namespace vintello

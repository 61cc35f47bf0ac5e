// SPDX-License-Identifier: MIT
// The window's controls named and described for screen readers, each with the interface that
// presents it, and the game's news and the board's focus told to them.
#include "desktop/accessibility.h"

#include <QAccessible>
#include <QEvent>
#include <QPushButton>

#include "desktop/accessible_board.h"
#include "desktop/accessible_label.h"
#include "desktop/accessible_window.h"
#include "desktop/main_window.h"
#include "desktop/stage_widget.h"
#include "session/window_description.h"

namespace vintello {

namespace {

QAccessibleInterface* WindowInterfaces(const QString& /*className*/, QObject* object) {
  if (auto* label = dynamic_cast<Label*>(object)) return new AccessibleLabel(label);
  if (auto* board = dynamic_cast<StageWidget*>(object)) return new AccessibleBoard(board);
  // Qt takes a top-level widget of its own kind for a plain client area, which readers see as a
  // filler rather than a window with a title.
  if (auto* window = dynamic_cast<MainWindow*>(object)) return new AccessibleWindow(window);
  return nullptr;
}

const AccessibleBoard* BoardInterface(StageWidget& board) {
  return dynamic_cast<AccessibleBoard*>(QAccessible::queryAccessibleInterface(&board));
}

// The current tile takes the focus over whenever the board gains it.
class FocusTileWithBoard final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& board = *static_cast<StageWidget*>(watched);
    if (event->type() == QEvent::FocusIn) {
      if (const AccessibleBoard* tiles = BoardInterface(board)) tiles->BoardEntered();
      FocusCurrentTile(board);
    } else if (event->type() == QEvent::FocusOut) {
      if (const AccessibleBoard* tiles = BoardInterface(board)) tiles->BoardLeft();
    }
    return false;
  }
};

}  // namespace

void DescribeForScreenReaders(const WindowControls& controls) {
  static const bool installed = [] {
    QAccessible::installFactory(WindowInterfaces);
    return true;
  }();
  static_cast<void>(installed);

  controls.动画框1->setAccessibleName(QString::fromUtf8(BoardReaderTexts.name));
  controls.动画框1->setAccessibleDescription(QString::fromUtf8(BoardReaderTexts.description));
  controls.按钮1->setAccessibleDescription(QString::fromUtf8(RestartReaderTexts.description));
  controls.动画框1->installEventFilter(new FocusTileWithBoard(controls.动画框1));
}

// Without a screen reader there is no one to tell.
void AnnounceChangedTiles(StageWidget& board, std::span<const int> cells) {
  if (!QAccessible::isActive()) return;
  if (const AccessibleBoard* tiles = BoardInterface(board)) tiles->AnnounceNames(cells);
}

void FocusCurrentTile(StageWidget& board) {
  if (const AccessibleBoard* tiles = BoardInterface(board)) tiles->CurrentTileMoved();
  if (!QAccessible::isActive()) return;
  // After the input at hand: Qt tells readers that the board has gained the focus only after the
  // board's own focus-in handling, and the tile must come after the board.
  QMetaObject::invokeMethod(
      &board,
      [&board] {
        if (const AccessibleBoard* tiles = BoardInterface(board)) tiles->FocusCurrentTile();
      },
      Qt::QueuedConnection);
}

void AnnounceToScreenReaders(QWidget& window, const QString& text) {
  if (!QAccessible::isActive() || text.isEmpty()) return;
  if (auto* frame =
          dynamic_cast<AccessibleWindow*>(QAccessible::queryAccessibleInterface(&window))) {
    frame->Announce(text);
  }
}

}  // namespace vintello

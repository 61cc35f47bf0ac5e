// SPDX-License-Identifier: MIT
// The board and its tiles as screen readers meet them: 36 buttons in board order, each named by
// its place and what its cell holds, the current one focused while the board has the focus.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>
#include <span>

#include "desktop/stage_widget.h"

namespace vintello {

// One tile of the board: named by its place and what its cell holds, and pressed by its action
// exactly as the mouse presses it. It lives as long as the board's interface, which owns it.
class AccessibleTile final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleTile(StageWidget* board, int cell) : board_(board), cell_(cell) {}

  bool isValid() const override { return !board_.isNull() && board_->session() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return board_.isNull() ? nullptr : board_->window()->windowHandle();
  }
  QAccessibleInterface* parent() const override {
    return board_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(board_.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (board_.isNull()) {
      state.invalid = true;
      return state;
    }
    state.invisible = !board_->isVisible();
    state.disabled = !board_->isEnabled();
    // The keys move and press the current tile, so a reader follows it as the focus.
    state.focusable = true;
    state.focused = isCurrent() && board_->hasFocus();
    return state;
  }
  // Where the tile's picture is drawn, cut at the stage's edges, on the screen.
  QRect rect() const override {
    if (!isValid()) return {};
    const PixelRect drawn = board_->session()->Tile(cell_).drawn;
    const QRect onStage = QRect(drawn.left, drawn.top, drawn.width, drawn.height) & board_->rect();
    if (onStage.isEmpty()) return {};
    return {board_->mapToGlobal(onStage.topLeft()), onStage.size()};
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // One action is one press: no second press ever makes a double-click of it.
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && isValid()) board_->PressTile(cell_);
  }
  // A reader's "where am I" on a tile says its key binding after its name (Orca, for one; a
  // tile has no key of its own, so the slot is free): there, the level and the water, which a
  // blind player would otherwise look for in the window's labels. A reader that moves onto the
  // tile does not say it.
  QStringList keyBindingsForAction(const QString& actionName) const override {
    if (actionName != pressAction() || !isValid()) return {};
    return {QString::fromStdString(board_->session()->LevelAndWater())};
  }

  int cell() const { return cell_; }
  const StageWidget* board() const { return board_.data(); }
  bool isCurrent() const { return isValid() && board_->session()->cursorCell() == cell_; }

 private:
  QPointer<StageWidget> board_;
  int cell_;
};

// The board 动画框1, whose children are its 36 tiles in board order. Droplets are not among them:
// they fly for a fraction of a second, far faster than anyone can listen.
class AccessibleBoard final : public QAccessibleWidget {
 public:
  explicit AccessibleBoard(StageWidget* board) : QAccessibleWidget(board, QAccessible::Client) {}
  ~AccessibleBoard() override {
    for (const QAccessible::Id id : tiles_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return board().session() == nullptr ? 0 : CellCount; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    QAccessible::Id& id = tiles_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new AccessibleTile(const_cast<StageWidget*>(&board()), index + 1));
    }
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* tile = dynamic_cast<const AccessibleTile*>(child);
    return tile != nullptr && tile->board() == &board() ? tile->cell() - 1 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Neighbouring tiles share a pixel row or column; the later one is drawn over the earlier.
    for (int index = childCount() - 1; index >= 0; --index) {
      QAccessibleInterface* tile = child(index);
      if (tile->rect().contains(x, y)) return tile;
    }
    return nullptr;
  }

  // While the board has the focus, its current tile has it.
  QAccessibleInterface* focusChild() const override {
    if (!board().hasFocus() || board().session() == nullptr) return nullptr;
    return child(board().session()->cursorCell() - 1);
  }

  // Tells screen readers that the current tile has the focus, while the board has it.
  void FocusCurrentTile() const {
    if (QAccessibleInterface* tile = focusChild()) {
      QAccessibleEvent focused(tile, QAccessible::Focus);
      QAccessible::updateAccessibility(&focused);
    }
  }

  // Readers say a focused object's description after its name. The board's description, how its
  // keys play, is the description of the tile that is current as the board takes the focus, so
  // that it is said once on the way in, and not again with every tile the arrows move to.
  QString TileDescription(int cell) const {
    return cell == instructedCell_ ? board().accessibleDescription() : QString();
  }
  void BoardEntered() const {
    instructedCell_ = board().session() == nullptr ? 0 : board().session()->cursorCell();
  }
  void BoardLeft() const { instructedCell_ = 0; }
  void CurrentTileMoved() const {
    if (board().session() == nullptr || board().session()->cursorCell() != instructedCell_) {
      instructedCell_ = 0;
    }
  }

  // Tells screen readers the new names of the tiles they have met; the others are read afresh
  // when met.
  void AnnounceNames(std::span<const int> cells) const {
    for (const int cell : cells) {
      if (cell < 1 || cell > CellCount) continue;
      const QAccessible::Id id = tiles_[static_cast<std::size_t>(cell - 1)];
      if (id == 0) continue;
      QAccessibleEvent changed(QAccessible::accessibleInterface(id), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }

 private:
  const StageWidget& board() const { return *static_cast<const StageWidget*>(widget()); }

  // The registered interfaces of the tiles met so far; 0 for one not yet met.
  mutable std::array<QAccessible::Id, CellCount> tiles_{};
  // The tile that says the board's description; 0 for none.
  mutable int instructedCell_ = 0;
};

}  // namespace vintello

// SPDX-License-Identifier: MIT
// Accessible interfaces of the window's labels and of the board's tiles, and the names of the
// controls.
#include "desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <array>
#include <limits>

#include "desktop/label.h"
#include "desktop/stage_widget.h"
#include "session/tile_names.h"

namespace vintello {

namespace {

// Each number and the caption that stands above it and says what it counts.
struct CaptionedNumber {
  ControlName number;
  ControlName caption;
};
constexpr std::array<CaptionedNumber, 2> CaptionedNumbers{{
    {ControlName::标签1, ControlName::标签4},  // the water
    {ControlName::标签3, ControlName::标签2},  // the level
}};

// "剩余水:" names the number below it as "剩余水".
QString NameFromCaption(const QString& caption) {
  QString name = caption;
  while (name.endsWith(u':') || name.endsWith(u'：')) name.chop(1);
  return name;
}

// A label as static text whose name is its caption, unless it has a name of its own. A label
// that shows a number is named after its caption and labelled by it, and offers the number as
// its value, read-only.
class AccessibleLabel final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        if (!label().accessibleName().isEmpty()) return label().accessibleName();
        if (const Label* caption = CaptionOfThisNumber()) {
          return NameFromCaption(caption->caption());
        }
        return label().caption();
      case QAccessible::Value:
        return label().caption();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && label().number()) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    for (const CaptionedNumber& pair : CaptionedNumbers) {
      // Qt's relations say what the other one is to this one: the caption is the number's label,
      // the number is labelled by the caption.
      if (Is(pair.number) && (match & QAccessible::Label)) {
        Add(found, Sibling(pair.caption), QAccessible::Label);
      }
      if (Is(pair.caption) && (match & QAccessible::Labelled)) {
        Add(found, Sibling(pair.number), QAccessible::Labelled);
      }
    }
    return found;
  }

  QVariant currentValue() const override {
    const std::optional<int> number = label().number();
    return number ? QVariant(*number) : QVariant();
  }
  // The game alone writes the numbers.
  void setCurrentValue(const QVariant& /*value*/) override {}
  // The water and the level count up from 0; the range always holds the number shown.
  QVariant maximumValue() const override { return std::numeric_limits<int>::max(); }
  QVariant minimumValue() const override { return std::min(0, label().number().value_or(0)); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  const Label& label() const { return *static_cast<const Label*>(widget()); }
  bool Is(ControlName name) const {
    return label().objectName() == QString::fromUtf8(DescriptionOf(name).name);
  }
  // The window's label of that name; null before the window has made it.
  const Label* Sibling(ControlName name) const {
    const QWidget* window = label().parentWidget();
    if (window == nullptr) return nullptr;
    return dynamic_cast<const Label*>(window->findChild<QWidget*>(
        QString::fromUtf8(DescriptionOf(name).name), Qt::FindDirectChildrenOnly));
  }
  const Label* CaptionOfThisNumber() const {
    for (const CaptionedNumber& pair : CaptionedNumbers) {
      if (Is(pair.number)) return Sibling(pair.caption);
    }
    return nullptr;
  }
  static void Add(QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& relations,
                  const Label* other, QAccessible::Relation relation) {
    if (other == nullptr) return;
    if (QAccessibleInterface* partner =
            QAccessible::queryAccessibleInterface(const_cast<Label*>(other))) {
      relations.append({partner, relation});
    }
  }
};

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

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !isValid()) return {};
    return QString::fromStdString(TileName(cell_, board_->session()->state().Board[cell_]));
  }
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
    return state;
  }
  // Where the tile's picture is drawn, cut at the stage's edges, on the screen.
  QRect rect() const override {
    if (!isValid()) return {};
    const std::optional<ObjectView> tile = board_->session()->stage().View(cell_);
    if (!tile || tile->shown == nullptr) return {};
    const QRect onStage = QRect(static_cast<int>(tile->left), static_cast<int>(tile->top),
                                tile->shown->width, tile->shown->height) &
                          board_->rect();
    return {board_->mapToGlobal(onStage.topLeft()), onStage.size()};
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // One action is one press: no second press ever makes a double-click of it.
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && isValid()) board_->PressObject(cell_);
  }
  QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

  int cell() const { return cell_; }
  const StageWidget* board() const { return board_.data(); }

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
};

QAccessibleInterface* WindowInterfaces(const QString& /*className*/, QObject* object) {
  if (auto* label = dynamic_cast<Label*>(object)) return new AccessibleLabel(label);
  if (auto* board = dynamic_cast<StageWidget*>(object)) return new AccessibleBoard(board);
  return nullptr;
}

}  // namespace

void DescribeForScreenReaders(const WindowControls& controls) {
  static const bool installed = [] {
    QAccessible::installFactory(WindowInterfaces);
    return true;
  }();
  static_cast<void>(installed);

  controls.动画框1->setAccessibleName(QStringLiteral("棋盘"));
  controls.动画框1->setAccessibleDescription(
      QStringLiteral("6 × 6 个格子：单击格子让水滴长大，满的水滴会爆开"));
  controls.按钮1->setAccessibleDescription(QStringLiteral("从第 1 关重新开始"));
}

void AnnounceChangedTiles(StageWidget& board, std::span<const int> cells) {
  // Without a screen reader there is no one to tell.
  if (!QAccessible::isActive()) return;
  const auto* tiles = dynamic_cast<AccessibleBoard*>(QAccessible::queryAccessibleInterface(&board));
  if (tiles != nullptr) tiles->AnnounceNames(cells);
}

}  // namespace vintello

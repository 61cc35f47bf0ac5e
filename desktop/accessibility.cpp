// SPDX-License-Identifier: MIT
// Accessible interfaces of the window's labels and of the board's tiles, and the names of the
// controls.
#include "desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <array>

#include "desktop/label.h"
#include "desktop/main_window.h"
#include "desktop/stage_widget.h"
#include "session/tile_names.h"
#include "session/window_description.h"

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

// A label as static text whose name is what it shows, unless it has a name of its own. A label
// that shows a number says its caption with it ("剩余水: 9") and is labelled by the caption, so a
// reader's ordinary commands read the number with what it counts. It offers no value: Qt's bridge
// would add actions to raise and lower it, and readers do not read a label's value.
class AccessibleLabel final : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    if (!label().accessibleName().isEmpty()) return label().accessibleName();
    if (const Label* caption = CaptionOfThisNumber()) {
      return caption->caption() + u' ' + label().caption();
    }
    return label().caption();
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
  QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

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

QString AccessibleTile::text(QAccessible::Text kind) const {
  if (!isValid()) return {};
  if (kind == QAccessible::Name) {
    return QString::fromStdString(TileName(cell_, board_->session()->Tile(cell_).state));
  }
  if (kind == QAccessible::Description) {
    if (const auto* tiles = dynamic_cast<const AccessibleBoard*>(parent())) {
      return tiles->TileDescription(cell_);
    }
  }
  return {};
}

// What the game has just told: a notification that readers speak when it is shown, whatever has
// the focus. It is never on screen, so a reader's review of the window passes it by.
class AccessibleNews final : public QAccessibleInterface {
 public:
  explicit AccessibleNews(QWidget* window) : window_(window) {}

  void Show(const QString& text) {
    text_ = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.isNull() ? nullptr : window_->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return window_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(window_.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = window_.isNull() || !window_->isVisible();
    return state;
  }
  QRect rect() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
};

// The main window: a frame titled by the window's caption, whose last child is the game's news.
class AccessibleWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {
    for (QAccessible::Id& id : news_) {
      id = QAccessible::registerAccessibleInterface(new AccessibleNews(window));
    }
  }
  ~AccessibleWindow() override {
    for (const QAccessible::Id id : news_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    return index == QAccessibleWidget::childCount() ? LatestNews()
                                                    : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child == LatestNews() ? QAccessibleWidget::childCount()
                                 : QAccessibleWidget::indexOfChild(child);
  }

  // A reader reads the notification's name only when it comes to the event, which may be after
  // the next news: each piece of news takes the next notification in turn, keeping its words.
  void Announce(const QString& text) {
    latest_ = (latest_ + 1) % news_.size();
    static_cast<AccessibleNews*>(LatestNews())->Show(text);
  }

 private:
  QAccessibleInterface* LatestNews() const {
    return QAccessible::accessibleInterface(news_[latest_]);
  }

  std::array<QAccessible::Id, 4> news_{};
  std::size_t latest_ = 0;
};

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

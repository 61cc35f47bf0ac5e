// SPDX-License-Identifier: MIT
// What a screen reader finds in the main window through Qt's accessibility interfaces: a frame
// titled by the window's caption, every control named, the water and the level read with their
// captions, the board's tiles named and pressed one by one, the current tile as the focus, and
// what the game changes read back as it now stands. The offscreen platform has no screen-reader
// bridge, so the events that a bridge would pass on are caught here as Qt hands them out; the
// tests over the real accessibility bus, one of them with Orca itself, hear what comes of them.
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "desktop/main_window.h"
#include "game/game.h"
#include "game/rules.h"
#include "session/tile_names.h"
#include "session/window_description.h"
#include "tests/desktop/accessibility_test.h"
#include "tests/desktop/window_test_support.h"

namespace vintello {
namespace {

// The test's window as a screen reader finds it.
struct ReaderWindow : TestWindow {
  QAccessibleInterface& Accessible(const QString& name) {
    return *QAccessible::queryAccessibleInterface(&control(name.toStdString()));
  }
  QAccessibleInterface& Board() { return Accessible("动画框1"); }
  QAccessibleInterface& Tile(int cell) { return *Board().child(cell - 1); }
  // The number that the water reads after its caption, "剩余水: 9".
  int Water() {
    const QString name = Accessible("标签1").text(QAccessible::Name);
    return name.startsWith("剩余水: ") ? name.mid(5).toInt() : -1;
  }

  // Puts these cells on the board with this much water, as a level would have them.
  void SetBoard(const std::array<CellState, CellCount>& cells, int water) {
    state->Remaining = 0;
    for (int cell = 1; cell <= CellCount; ++cell) {
      state->Board[cell] = cells[static_cast<std::size_t>(cell - 1)];
      if (state->Board[cell] != CellState::Cleared) ++state->Remaining;
    }
    state->Water = water;
    window.controls().标签1->SetCaption(QString::number(water));
  }
  // Where the middle of the tile lies on the screen.
  QPoint TileMiddleOnScreen(int cell) {
    return window.controls().动画框1->mapToGlobal(TileMiddle(cell));
  }
};

QString NameOf(int cell, CellState state) {
  return QString::fromStdString(TileName(cell, state));
}

void Press(QAccessibleInterface& tile) {
  tile.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

void AccessibilityTest::controlsAreNamed_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  // The numbers are read with the captions that stand above them; the other labels by what they
  // show.
  QTest::newRow("water") << "标签1" << int(QAccessible::StaticText) << "剩余水: 10";
  QTest::newRow("level") << "标签3" << int(QAccessible::StaticText) << "关卡: 1";
  QTest::newRow("water caption") << "标签4" << int(QAccessible::StaticText) << "剩余水:";
  QTest::newRow("level caption") << "标签2" << int(QAccessible::StaticText) << "关卡:";
  QTest::newRow("message line") << "标签5" << int(QAccessible::StaticText) << Q(CreditLine);
  QTest::newRow("restart button") << "按钮1" << int(QAccessible::Button) << "重新开始";
  QTest::newRow("stage") << "动画框1" << int(QAccessible::Client) << "棋盘";
}

void AccessibilityTest::controlsAreNamed() {
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  ReaderWindow w;
  QAccessibleInterface& accessible = w.Accessible(control);
  QVERIFY(accessible.isValid());
  QCOMPARE(int(accessible.role()), role);
  QCOMPARE(accessible.text(QAccessible::Name), name);
  // Reachable from the window, as a screen reader walks it.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.window);
  QVERIFY(window->indexOfChild(&accessible) >= 0);
  QCOMPARE(window->child(window->indexOfChild(&accessible)), &accessible);
  // A frame whose title a reader reads out, not a filler.
  QCOMPARE(int(window->role()), int(QAccessible::Window));
  QCOMPARE(window->text(QAccessible::Name), Q(MainWindowDescription.caption));
}

void AccessibilityTest::numbersAreReadWithTheirCaptions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("name");
  // At start: level 1 with 10 water.
  QTest::newRow("water at start") << "标签1"
                                  << ""
                                  << "剩余水: 10";
  QTest::newRow("level at start") << "标签3"
                                  << ""
                                  << "关卡: 1";
  QTest::newRow("no water") << "标签1"
                            << "0"
                            << "剩余水: 0";
  QTest::newRow("negative") << "标签1"
                            << "-12"
                            << "剩余水: -12";
  QTest::newRow("large level") << "标签3"
                               << "2147483647"
                               << "关卡: 2147483647";
  // Text is no number: the message line reads as it shows, and so does a caption.
  QTest::newRow("message line") << "标签5" << Q(OutOfWaterMessage) << Q(OutOfWaterMessage);
  QTest::newRow("caption") << "标签4"
                           << ""
                           << "剩余水:";
}

void AccessibilityTest::numbersAreReadWithTheirCaptions() {
  QFETCH(QString, control);
  QFETCH(QString, caption);
  QFETCH(QString, name);
  ReaderWindow w;
  Label& label = static_cast<Label&>(w.control(control.toStdString()));
  if (!caption.isEmpty()) label.SetCaption(caption);
  QAccessibleInterface& accessible = w.Accessible(control);
  QCOMPARE(accessible.text(QAccessible::Name), name);
  // No value to raise or lower: Qt's bridge would offer actions for one, and readers do not read
  // a label's value. A label offers no action at all, and nothing that a reader does writes it.
  QCOMPARE(accessible.valueInterface(), nullptr);
  QAccessibleActionInterface* actions = accessible.actionInterface();
  QVERIFY(actions == nullptr || actions->actionNames().isEmpty());
  const QString shown = label.caption();
  for (const QString& action : {QAccessibleActionInterface::increaseAction(),
                                QAccessibleActionInterface::decreaseAction()}) {
    if (actions != nullptr) actions->doAction(action);
  }
  QCOMPARE(label.caption(), shown);
}

void AccessibilityTest::changesAreReadBack_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::newRow("a press spends water") << "press"
                                        << "标签1"
                                        << "剩余水: 6";
  QTest::newRow("restart refills the water") << "restart"
                                             << "标签1"
                                             << "剩余水: 10";
  QTest::newRow("restart goes back to level 1") << "restart"
                                                << "标签3"
                                                << "关卡: 1";
  QTest::newRow("out of water shows the message") << "press without water"
                                                  << "标签5" << Q(OutOfWaterMessage);
}

void AccessibilityTest::changesAreReadBack() {
  QFETCH(QString, action);
  QFETCH(QString, control);
  QFETCH(QString, name);
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  // Every cell a small drop, level 5: each action below changes what its row reads.
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Drop1;
  w.state->Level = 5;
  w.window.controls().标签3->SetCaption("5");
  w.state->Water = action == "press without water" ? 0 : 7;
  w.window.controls().标签1->SetCaption(QString::number(w.state->Water));
  // A screen reader has already read the control, so anything it keeps must follow.
  QAccessibleInterface& accessible = w.Accessible(control);
  QVERIFY(accessible.text(QAccessible::Name) != name);

  if (action == "restart") {
    QTest::mouseClick(w.window.controls().按钮1, Qt::LeftButton);
  } else {
    QTest::mouseClick(w.window.controls().动画框1, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
  }

  QCOMPARE(&w.Accessible(control), &accessible);
  QCOMPARE(accessible.text(QAccessible::Name), name);
}

void AccessibilityTest::theButtonCanBePressedByAScreenReader() {
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  w.state->Level = 4;
  QAccessibleInterface& button = w.Accessible("按钮1");
  QAccessibleActionInterface* actions = button.actionInterface();
  QVERIFY(actions);
  QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  // The button shows itself pressed for a moment, then clicks.
  QTRY_COMPARE(w.state->Level, 1);
  QCOMPARE(w.window.controls().标签3->caption(), QString("1"));
}

void AccessibilityTest::numbersAreLabelledByTheirCaptions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("relation");
  QTest::addColumn<QString>("other");
  // Each number is labelled by its caption, so a reader takes the caption as the number's label
  // instead of reading it as one more piece of text.
  QTest::newRow("water") << "标签1" << int(QAccessible::Label) << "标签4";
  QTest::newRow("water caption") << "标签4" << int(QAccessible::Labelled) << "标签1";
  QTest::newRow("level") << "标签3" << int(QAccessible::Label) << "标签2";
  QTest::newRow("level caption") << "标签2" << int(QAccessible::Labelled) << "标签3";
  QTest::newRow("message line") << "标签5" << int(QAccessible::Label) << "";
  QTest::newRow("message line labels nothing") << "标签5" << int(QAccessible::Labelled) << "";
}

void AccessibilityTest::numbersAreLabelledByTheirCaptions() {
  QFETCH(QString, control);
  QFETCH(int, relation);
  QFETCH(QString, other);
  ReaderWindow w;
  const auto relations = w.Accessible(control).relations(
      QAccessible::Relation(QAccessible::Label | QAccessible::Labelled));
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> expected;
  if (!other.isEmpty()) expected.append({&w.Accessible(other), QAccessible::Relation(relation)});
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
  for (const auto& r : relations) {
    if (r.second == QAccessible::Relation(relation)) found.append(r);
  }
  QCOMPARE(found, expected);
  // Asked for other relations only, the label names none of these.
  QVERIFY(w.Accessible(control).relations(QAccessible::Controller).isEmpty());
}

void AccessibilityTest::theTilesAreTheBoardsChildrenInBoardOrder() {
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  // Every cell value along the board, so that neighbours always differ.
  std::array<CellState, CellCount> cells{};
  for (int cell = 1; cell <= CellCount; ++cell) {
    cells[static_cast<std::size_t>(cell - 1)] = static_cast<CellState>((cell - 1) % 6);
  }
  w.SetBoard(cells, 10);
  QAccessibleInterface& board = w.Board();
  QCOMPARE(board.childCount(), CellCount);
  for (int cell = 1; cell <= CellCount; ++cell) {
    QAccessibleInterface* tile = board.child(cell - 1);
    QVERIFY(tile != nullptr && tile->isValid());
    QCOMPARE(tile->text(QAccessible::Name),
             NameOf(cell, cells[static_cast<std::size_t>(cell - 1)]));
    QCOMPARE(int(tile->role()), int(QAccessible::Button));
    QCOMPARE(board.indexOfChild(tile), cell - 1);
    QCOMPARE(tile->parent(), &board);
    QCOMPARE(tile->childCount(), 0);
    QVERIFY(!tile->state().invisible && !tile->state().disabled);
    QVERIFY(tile->actionInterface() != nullptr);
    QCOMPARE(tile->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    // Found where it is drawn, and drawn where the mouse presses it.
    const QPoint middle = w.TileMiddleOnScreen(cell);
    QVERIFY(tile->rect().contains(middle));
    QCOMPARE(board.childAt(middle.x(), middle.y()), tile);
    // The same tile every time it is asked for.
    QCOMPARE(board.child(cell - 1), tile);
  }
  QCOMPARE(board.child(CellCount), nullptr);
  QCOMPARE(board.child(-1), nullptr);
  // As a listener hears them: the place, then what is there.
  QCOMPARE(board.child(0)->text(QAccessible::Name), QString("第 1 行第 1 列：空"));
  QCOMPARE(board.child(7)->text(QAccessible::Name), QString("第 2 行第 2 列：水滴 1"));
  QCOMPARE(board.child(11)->text(QAccessible::Name), QString("第 2 行第 6 列：已清除"));
  QCOMPARE(board.child(34)->text(QAccessible::Name), QString("第 6 行第 5 列：水滴 4，满"));

  // A burst: its droplets fly over the board but are no tiles.
  Press(*board.child(4));  // cell 5 holds a full drop
  QVERIFY(w.stage().CountObjects() > CellCount);
  QCOMPARE(board.childCount(), CellCount);
  for (int index = 0; index < CellCount; ++index) {
    QVERIFY(board.child(index)->text(QAccessible::Name).startsWith("第 "));
  }
  w.Settle();

  w.window.hide();
  QVERIFY(board.child(0)->state().invisible);
}

// Where two or three tiles' pictures overlap, the one drawn later covers the others: a screen
// reader asking what lies at a point finds the tile that a press there reaches, at every pixel of
// the board, whatever pictures the cells show.
void AccessibilityTest::theTileAtAPointIsTheOneAPressThereReaches() {
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  std::array<CellState, CellCount> cells{};
  for (int cell = 1; cell <= CellCount; ++cell) {
    // Each value along a row and a column, shifted by one from row to row.
    cells[static_cast<std::size_t>(cell - 1)] =
        static_cast<CellState>(((cell - 1) % 6 + (cell - 1) / 6) % 6);
  }
  w.SetBoard(cells, 10);
  // The tiles show the pictures of their cells, whose sizes differ from cell to cell.
  for (int cell = 1; cell <= CellCount; ++cell) {
    w.stage().SetObjectPicture(cell, w.state->TilePictures[PictureIndexFor(w.state->Board[cell])]);
  }
  QAccessibleInterface& board = w.Board();
  const Stage& stage = w.stage();
  const StageWidget& widget = *w.window.controls().动画框1;
  int overlapsSeen = 0;
  for (int y = 0; y < stage.height(); ++y) {
    for (int x = 0; x < stage.width(); ++x) {
      const QPoint at = widget.mapToGlobal(QPoint(x, y));
      const ObjectId pressed = stage.ObjectAt(x, y);
      QAccessibleInterface* found = board.childAt(at.x(), at.y());
      QAccessibleInterface* expected = pressed == 0 ? nullptr : board.child(pressed - 1);
      if (found != expected) {
        QFAIL(qPrintable(QString("at %1,%2 a press reaches %3, a screen reader finds %4")
                             .arg(x)
                             .arg(y)
                             .arg(pressed)
                             .arg(found == nullptr ? 0 : board.indexOfChild(found) + 1)));
      }
      // A tile reaching over its neighbour's place in the grid, drawn after it.
      const int gridCell = std::min(y / 60, 5) * 6 + std::min(x / 60, 5) + 1;
      overlapsSeen += pressed != 0 && pressed != gridCell ? 1 : 0;
    }
  }
  QVERIFY2(overlapsSeen > 0, "no pixel where a tile covers its neighbour");
}

void AccessibilityTest::aTileActionIsOnePress() {
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  std::array<CellState, CellCount> cells{};
  cells.fill(CellState::Drop1);
  w.SetBoard(cells, 10);
  QAccessibleInterface& tile = w.Tile(8);
  // Two actions at the same moment are two presses: a double-click is a mouse's matter.
  Press(tile);
  Press(tile);
  QCOMPARE(w.state->Board[8], CellState::Drop3);
  QCOMPARE(w.Water(), 8);
  QCOMPARE(tile.text(QAccessible::Name), QString("第 2 行第 2 列：水滴 3"));
  // No other action presses it.
  for (const QString& other : {QAccessibleActionInterface::toggleAction(),
                               QAccessibleActionInterface::increaseAction(), QString()}) {
    tile.actionInterface()->doAction(other);
  }
  QCOMPARE(w.state->Board[8], CellState::Drop3);
  QCOMPARE(w.Water(), 8);
  // A reader's "where am I" on a tile reads the press's key binding: the level and the water as
  // they are now.
  QAccessibleActionInterface& actions = *tile.actionInterface();
  QCOMPARE(actions.keyBindingsForAction(QAccessibleActionInterface::pressAction()),
           QStringList{"第 1 关，剩余水 8"});
  QVERIFY(actions.keyBindingsForAction(QAccessibleActionInterface::toggleAction()).isEmpty());
}

void AccessibilityTest::aShortGamePlayedByTileActionsOnly() {
  ReaderWindow w;
  w.window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  // Two full drops side by side in row 2, one small drop in the far corner, 3 units of water.
  std::array<CellState, CellCount> cells{};
  cells.fill(CellState::Cleared);
  cells[8 - 1] = CellState::Drop4;
  cells[9 - 1] = CellState::Drop4;
  cells[36 - 1] = CellState::Drop1;
  w.SetBoard(cells, 3);
  // A reader meets every tile first.
  std::vector<QAccessibleInterface*> tiles;
  for (int cell = 1; cell <= CellCount; ++cell) {
    tiles.push_back(&w.Tile(cell));
    QCOMPARE(tiles.back()->text(QAccessible::Name), NameOf(cell, cells[std::size_t(cell - 1)]));
  }
  // The press bursts tile 8 at once; its droplet to the right bursts tile 9 in a chain.
  Press(*tiles[8 - 1]);
  QCOMPARE(w.Water(), 2);
  QCOMPARE(tiles[8 - 1]->text(QAccessible::Name), QString("第 2 行第 2 列：已清除"));
  QCOMPARE(tiles[9 - 1]->text(QAccessible::Name), QString("第 2 行第 3 列：水滴 4，满"));
  QVERIFY(w.window.ticking());
  QCOMPARE(w.Board().childCount(), CellCount);
  w.Settle();
  QCOMPARE(tiles[9 - 1]->text(QAccessible::Name), QString("第 2 行第 3 列：已清除"));
  // The chain's burst is the second since the counter started: no bonus yet.
  QCOMPARE(w.Water(), 2);
  QCOMPARE(w.state->Level, 1);

  // The last of the water on the corner tile.
  Press(*tiles[36 - 1]);
  Press(*tiles[36 - 1]);
  QCOMPARE(w.Water(), 0);
  QCOMPARE(tiles[36 - 1]->text(QAccessible::Name), QString("第 6 行第 6 列：水滴 3"));

  // Out of water: the message line says so, and the tile stays as it was.
  Press(*tiles[36 - 1]);
  QCOMPARE(w.Accessible("标签5").text(QAccessible::Name), Q(OutOfWaterMessage));
  QCOMPARE(tiles[36 - 1]->text(QAccessible::Name), QString("第 6 行第 6 列：水滴 3"));
  QCOMPARE(w.Water(), 0);

  // The reader's tiles are still the board's.
  for (int cell = 1; cell <= CellCount; ++cell) {
    QCOMPARE(&w.Tile(cell), tiles[std::size_t(cell - 1)]);
  }
}

void AccessibilityTest::theCurrentTileHasTheFocusWhileTheBoardHasIt() {
  ReaderWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& board = *w.window.controls().动画框1;
  QAccessibleInterface& boardInterface = w.Board();
  // The tiles that say they have the focus; a tile that cannot take it counts as its negative.
  const auto focusedTiles = [&w] {
    std::vector<int> cells;
    for (int cell = 1; cell <= CellCount; ++cell) {
      const QAccessible::State state = w.Tile(cell).state();
      if (!state.focusable) return std::vector<int>{-cell};
      if (state.focused) cells.push_back(cell);
    }
    return cells;
  };

  w.window.controls().按钮1->setFocus(Qt::TabFocusReason);
  QCOMPARE(boardInterface.focusChild(), nullptr);
  QCOMPARE(focusedTiles(), std::vector<int>{});

  board.setFocus(Qt::TabFocusReason);
  QCOMPARE(boardInterface.focusChild(), &w.Tile(1));
  QCOMPARE(focusedTiles(), std::vector<int>{1});

  // The focus follows the keys that move the current tile, and stays at an edge.
  struct Move {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int cell;
  };
  for (const Move move : {Move{Qt::Key_Down, Qt::NoModifier, 7}, Move{Qt::Key_Right, {}, 8},
                          Move{Qt::Key_Up, {}, 2}, Move{Qt::Key_End, Qt::ControlModifier, 36},
                          Move{Qt::Key_Right, {}, 36}, Move{Qt::Key_Home, {}, 31}}) {
    QTest::keyClick(&board, move.key, move.modifiers);
    QCOMPARE(boardInterface.focusChild(), &w.Tile(move.cell));
    QCOMPARE(focusedTiles(), std::vector<int>{move.cell});
  }

  // The focus leaves the board: no tile has it.
  w.window.controls().按钮1->setFocus(Qt::TabFocusReason);
  QCOMPARE(boardInterface.focusChild(), nullptr);
  QCOMPARE(focusedTiles(), std::vector<int>{});
  // Back on the board, the tile that was current has it again.
  board.setFocus(Qt::TabFocusReason);
  QCOMPARE(focusedTiles(), std::vector<int>{31});
}

void AccessibilityTest::theGamesNewsIsTheWindowsNotification() {
  ReaderWindow w;
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.window);
  QAccessibleInterface* news = nullptr;
  for (int index = 0; index < window->childCount(); ++index) {
    QAccessibleInterface* child = window->child(index);
    QVERIFY(child != nullptr);
    QCOMPARE(window->indexOfChild(child), index);
    if (child->role() == QAccessible::Notification) {
      QCOMPARE(news, nullptr);
      news = child;
    }
  }
  // Reached from the window as a reader walks it, and never on screen, so that a reader's review
  // of the window passes it by; it says nothing until the game has news.
  QVERIFY(news != nullptr && news->isValid());
  QCOMPARE(news->parent(), window);
  QVERIFY(news->rect().isEmpty());
  QCOMPARE(news->childCount(), 0);
  QCOMPARE(news->text(QAccessible::Name), QString());
  // Every control is still among the window's children.
  QCOMPARE(window->childCount(),
           w.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() + 1);
}

void AccessibilityTest::theBoardsKeysAreDescribedByTheTileFocusedOnTheWayIn() {
  ReaderWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& board = *w.window.controls().动画框1;
  // The tiles that have a description, each checked to be the board's.
  const auto describedTiles = [&w] {
    std::vector<int> cells;
    for (int cell = 1; cell <= CellCount; ++cell) {
      const QString description = w.Tile(cell).text(QAccessible::Description);
      if (description.isEmpty()) continue;
      cells.push_back(description == Q(BoardReaderTexts.description) ? cell : -cell);
    }
    return cells;
  };
  QCOMPARE(describedTiles(), std::vector<int>{});

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> described;
  };
  const auto key = [&board](Qt::Key k) { return [&board, k] { QTest::keyClick(&board, k); }; };
  const auto tabTo = [](QWidget* widget) {
    return [widget] { widget->setFocus(Qt::TabFocusReason); };
  };
  const Step steps[] = {
      {"Tab onto the board", tabTo(&board), {1}},
      {"a press leaves the tile current", key(Qt::Key_Space), {1}},
      {"an arrow moves on", key(Qt::Key_Right), {}},
      {"and back to the first tile", key(Qt::Key_Left), {}},
      {"Tab away", tabTo(w.window.controls().按钮1), {}},
      {"Tab back", tabTo(&board), {1}},
      {"Down", key(Qt::Key_Down), {}},
      {"out and in again, onto the tile moved to",
       [&] {
         w.window.controls().按钮1->setFocus(Qt::TabFocusReason);
         board.setFocus(Qt::BacktabFocusReason);
       },
       {7}},
  };
  for (const Step& step : steps) {
    step.act();
    QVERIFY2(describedTiles() == step.described, step.what);
  }
}

void AccessibilityTest::theBoardsDescriptionNamesTheKeys() {
  ReaderWindow w;
  const QString description = w.Board().text(QAccessible::Description);
  QCOMPARE(description, Q(BoardReaderTexts.description));
  for (const char* key : {"方向键", "空格键", "回车键", "R 读本行", "C 读本列", "B 读整个棋盘"})
    QVERIFY2(description.contains(key), qPrintable(key));
  QVERIFY(!description.contains("单击"));
}

}  // namespace vintello

int main(int argc, char* argv[]) {
  return vintello::RunWindowTests<vintello::AccessibilityTest>(argc, argv, "offscreen");
}

// SPDX-License-Identifier: MIT
// The main window on Qt's offscreen platform: its controls, their looks as painted, the keys it
// answers, and presses reaching the game. The stage runs on a clock that the tests move.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/fonts/label_font.h"
#include "desktop/label_font.h"
#include "desktop/main_window.h"
#include "game/game.h"
#include "session/window_description.h"
#include "tests/desktop/main_window_test.h"
#include "tests/desktop/window_test_support.h"

namespace vintello {
namespace {

// The label that the window made for this row of its description.
Label& LabelNamed(MainWindow& window, std::string_view name) {
  auto* label = window.findChild<Label*>(Q(name), Qt::FindDirectChildrenOnly);
  if (label == nullptr) qFatal("no label %s", std::string(name).c_str());
  return *label;
}

// Equal images, but for the few levels by which antialiased edges differ between a window's
// backing store and a plain image.
bool SameWithin(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      if (qAbs(p.red() - q.red()) > tolerance || qAbs(p.green() - q.green()) > tolerance ||
          qAbs(p.blue() - q.blue()) > tolerance) {
        return false;
      }
    }
  }
  return true;
}

bool ReservedFaceInstalled() {
  return QFontDatabase::hasFamily(Q(LabelFontFace));
}

}  // namespace

void MainWindowTest::controlsAreCreatedInTableOrder() {
  TestWindow w;
  QStringList created;
  for (QObject* child : w.window.children()) {
    if (child->isWidgetType()) created << child->objectName();
  }
  QStringList described;
  for (const ControlDescription& c : MainWindowControls) {
    // The droplet template is data for the stage, never a widget.
    if (c.kind != ControlKind::AnimationObject) described << Q(c.name);
  }
  QCOMPARE(created, described);
  QVERIFY(!w.window.findChild<QWidget*>(Q("动画物体2")));
}

void MainWindowTest::controlGeometry_data() {
  AddControlRows(
      [](const ControlDescription& c) { return c.kind != ControlKind::AnimationObject; });
}

void MainWindowTest::controlGeometry() {
  QFETCH(QString, name);
  TestWindow w;
  const ControlDescription& d = *FindControl(name.toStdString());
  QWidget& widget = w.control(d.name);
  QCOMPARE(widget.geometry(), PlaceOf(d));
  QCOMPARE(widget.isVisibleTo(&w.window), d.visible);
  QCOMPARE(bool(widget.focusPolicy() & Qt::TabFocus), d.tabStop);
}

void MainWindowTest::windowHasOnlyTheCloseButtonAndFixedOuterSize() {
  TestWindow w;
  QCOMPARE(w.window.windowTitle(), Q(MainWindowDescription.caption));
  const Qt::WindowFlags flags = w.window.windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
  QVERIFY(!flags.testFlag(Qt::Tool));
  QVERIFY(!w.window.windowIcon().isNull());
  QVERIFY(w.ShowActive());
  // This platform draws a 2-pixel frame all round. Inside 546 x 438 that would leave 542 pixels
  // across and cut 标签5, so the client area keeps the 544 it needs and the frame grows to 548;
  // the height fits.
  QCOMPARE(w.window.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
  QCOMPARE(w.window.size(), QSize(544, MainWindowDescription.outerHeight - 4));
  const QRect outer = w.window.frameGeometry();
  QCOMPARE(outer.size(), QSize(548, MainWindowDescription.outerHeight));
  QCOMPARE(w.window.minimumSize(), w.window.maximumSize());
  const QRect screen = w.window.screen()->geometry();
  QCOMPARE(outer.topLeft(),
           QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
}

void MainWindowTest::labelLooks_data() {
  AddControlRows([](const ControlDescription& c) { return c.kind == ControlKind::Label; });
}

void MainWindowTest::labelLooks() {
  QFETCH(QString, name);
  TestWindow w;
  const ControlDescription& d = *FindControl(name.toStdString());
  const Label& label = LabelNamed(w.window, d.name);
  const QFont font = label.font();
  QCOMPARE(font.pixelSize(), d.fontPixelHeight);
  QCOMPARE(static_cast<int>(font.weight()), d.fontWeight);
  QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
  QCOMPARE(font.families().value(0), Q(LabelFontFace));
  QVERIFY(font.families().contains(QString::fromLatin1(EmbeddedFontFamily)));
  if (!ReservedFaceInstalled()) {
    QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(EmbeddedFontFamily));
  }
  QCOMPARE(label.textColour(), FromRgb(d.textColour));
  const Qt::Alignment across =
      d.alignment == TextAlignment::Left ? Qt::AlignLeft : Qt::AlignHCenter;
  QCOMPARE(label.alignment(), across | Qt::AlignVCenter);
}

void MainWindowTest::captionsAfterCreation_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  // The creation event has started level 1 with 10 water before anything is shown.
  QTest::newRow("water") << "标签1"
                         << "10";
  QTest::newRow("level") << "标签3"
                         << "1";
  QTest::newRow("credit line") << "标签5" << Q(CreditLine);
  QTest::newRow("water caption") << "标签4"
                                 << "剩余水:";
  QTest::newRow("level caption") << "标签2"
                                 << "关卡:";
}

void MainWindowTest::captionsAfterCreation() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  TestWindow w;
  QCOMPARE(LabelNamed(w.window, name.toStdString()).caption(), caption);
  QCOMPARE(w.window.controls().按钮1->text(), Q(FindControl("按钮1")->text));
  QCOMPARE(w.stage().CountObjects(), CellCount);
}

// Counts the close events that reach a window.
class CloseRecorder : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) ++count;
    return QObject::eventFilter(watched, event);
  }
};

void MainWindowTest::escape_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("closes");
  for (const char* focus : {"按钮1", "动画框1", ""}) {
    const std::string where = *focus ? focus : "nothing";
    QTest::newRow((where + ", Esc").c_str()) << focus << Qt::KeyboardModifiers() << true;
    QTest::newRow((where + ", Ctrl+Esc").c_str())
        << focus << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow((where + ", Shift+Esc").c_str())
        << focus << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow((where + ", Alt+Esc").c_str())
        << focus << Qt::KeyboardModifiers(Qt::AltModifier) << false;
  }
}

void MainWindowTest::escape() {
  QFETCH(QString, focus);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, closes);
  TestWindow w;
  QVERIFY(w.ShowActive());
  QWidget* target = &w.window;
  if (focus.isEmpty()) {
    if (QWidget* focused = w.window.focusWidget()) focused->clearFocus();
    QVERIFY(!QApplication::focusWidget());
  } else {
    target = &w.control(focus.toStdString());
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
  }
  // Closed as its close button closes it, which ends the program: not merely hidden.
  CloseRecorder closeEvents;
  w.window.installEventFilter(&closeEvents);
  QTest::keyClick(target, Qt::Key_Escape, modifiers);
  QCOMPARE(!w.window.isVisible(), closes);
  QCOMPARE(closeEvents.count, closes ? 1 : 0);
}

void MainWindowTest::enterAndF1DoNothing_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::newRow("按钮1, Return") << "按钮1" << int(Qt::Key_Return);
  QTest::newRow("按钮1, Enter") << "按钮1" << int(Qt::Key_Enter);
  QTest::newRow("按钮1, F1") << "按钮1" << int(Qt::Key_F1);
  // Return and Enter on the board press its current tile: see boardKeys.
  QTest::newRow("动画框1, F1") << "动画框1" << int(Qt::Key_F1);
}

void MainWindowTest::enterAndF1DoNothing() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  TestWindow w;
  QVERIFY(w.ShowActive());
  // A level and water that a restart would change.
  w.state->Level = 5;
  w.state->Water = 3;
  QWidget& target = w.control(focus.toStdString());
  target.setFocus();
  QSignalSpy clicked(w.window.controls().按钮1, &QPushButton::clicked);
  QTest::keyClick(&target, static_cast<Qt::Key>(key));
  QCOMPARE(clicked.count(), 0);
  QCOMPARE(w.state->Level, 5);
  QCOMPARE(w.state->Water, 3);
  QCOMPARE(QApplication::focusWidget(), &target);
  QVERIFY(w.window.isVisible());
  QCOMPARE(QApplication::topLevelWidgets().count(), 1);  // no help window
}

namespace {

// Sends `script` to the window as the platform hands it keys, for the control with the focus.
// Each word is a key sequence ("Right", "Ctrl+Home", "Num+Enter" for the keypad's), pressed and
// released; "*3" after it strokes it three times. ":down" presses it alone, ":up" releases it.
// A held key repeats as X sends it, a release and a press at one time: ":repeat" as Qt flags
// them, ":twin" as Qt leaves most of them, unflagged, ":late" unflagged with the press 2 ms after
// the release (the server's clock ticked between them); or, with XKB's detectable auto-repeat,
// ":again", a press alone, unflagged. Every other event comes 20 ms after the one before, as a
// hand makes them.
void SendKeys(QWindow& window, const QString& script) {
  static quint64 time = 1000;
  const auto send = [&window](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                              bool repeat) {
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(&window, &event);
  };
  for (const QString& word : script.split(' ', Qt::SkipEmptyParts)) {
    QString sequence = word.section(':', 0, 0);
    const QString action = word.section(':', 1);
    int times = 1;
    if (sequence.contains('*')) {
      times = sequence.section('*', 1).toInt();
      sequence = sequence.section('*', 0, 0);
    }
    const QKeySequence keys(sequence);
    if (keys.count() != 1) qFatal("not one key: %s", qPrintable(word));
    const auto key = static_cast<Qt::Key>(keys[0].key());
    const Qt::KeyboardModifiers modifiers = keys[0].keyboardModifiers();
    for (int i = 0; i < times; ++i) {
      time += 20;
      if (action.isEmpty() || action == "down") send(QEvent::KeyPress, key, modifiers, false);
      if (action.isEmpty()) time += 20;
      if (action.isEmpty() || action == "up") send(QEvent::KeyRelease, key, modifiers, false);
      if (action == "repeat" || action == "twin" || action == "late") {
        send(QEvent::KeyRelease, key, modifiers, action == "repeat");
        if (action == "late") time += 2;
        send(QEvent::KeyPress, key, modifiers, action == "repeat");
      }
      if (action == "again") send(QEvent::KeyPress, key, modifiers, false);
      if (!action.isEmpty() && action != "down" && action != "up" && action != "repeat" &&
          action != "twin" && action != "late" && action != "again") {
        qFatal("unknown key action: %s", qPrintable(word));
      }
    }
  }
}

}  // namespace

void MainWindowTest::boardKeys_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("cursorAfter");
  // The tiles that presses grew, as "cell:size"; every other tile keeps its drop of size 1.
  QTest::addColumn<QString>("grown");
  QTest::addColumn<int>("waterAfter");
  QTest::newRow("Tab alone: row 1, column 1") << "" << 1 << "" << 10;
  QTest::newRow("arrows") << "Right Right Down" << 9 << "" << 10;
  QTest::newRow("keypad arrows") << "Num+Right Num+Down" << 8 << "" << 10;
  QTest::newRow("left and up stop at the edge") << "Left Up Right Left*3 Up" << 1 << "" << 10;
  QTest::newRow("right and down stop at the edge") << "Right*7 Down*7" << 36 << "" << 10;
  QTest::newRow("End stays in the row") << "Down Down End" << 18 << "" << 10;
  QTest::newRow("Home") << "Down Right Right Home" << 7 << "" << 10;
  QTest::newRow("Ctrl+End") << "Right Ctrl+End" << 36 << "" << 10;
  QTest::newRow("Ctrl+Home") << "Ctrl+End Up Ctrl+Home" << 1 << "" << 10;
  QTest::newRow("a held arrow moves on each repeat")
      << "Right:down Right:repeat Right:repeat Right:up" << 4 << "" << 10;
  QTest::newRow("Space presses the current tile") << "Right Space" << 2 << "2:2" << 9;
  QTest::newRow("Return presses it") << "Down Return" << 7 << "7:2" << 9;
  QTest::newRow("the keypad's Enter presses it") << "Ctrl+End Num+Enter" << 36 << "36:2" << 9;
  QTest::newRow("each stroke is one press") << "Space Space Right Return" << 2 << "1:3 2:2" << 7;
  QTest::newRow("a held Space presses once")
      << "Space:down Space:repeat Space:repeat Space:repeat Space:up" << 1 << "1:2" << 9;
  QTest::newRow("a held Space with unflagged repeats presses once")
      << "Space:down Space:twin Space:twin Space:twin Space:up" << 1 << "1:2" << 9;
  QTest::newRow("a held Space whose repeats come 2 ms after their releases presses once")
      << "Space:down Space:late Space:late Space:up" << 1 << "1:2" << 9;
  QTest::newRow("a held Space repeating as presses alone presses once")
      << "Space:down Space:again Space:again Space:up" << 1 << "1:2" << 9;
  QTest::newRow("a held arrow with unflagged repeats moves on each")
      << "Down:down Down:twin Down:repeat Down:twin Down:up" << 25 << "" << 10;
  QTest::newRow("a held Return presses once")
      << "Return:down Return:repeat Return:twin Return:up Return" << 1 << "1:3" << 8;
  QTest::newRow("Return while Space is held") << "Space:down Return Space:up" << 1 << "1:3" << 8;
  // Return's release lets Return up, not the Space still held.
  QTest::newRow("Space held on through a stroke of Return presses no more")
      << "Space:down Return Space:again Num+Enter Space:again Space:up" << 1 << "1:4" << 7;
  // Its release goes elsewhere: the board must not wait for it.
  QTest::newRow("Space held as Tab leaves the board: the next stroke back on the board presses")
      << "Space:down Tab Space:up Backtab Space" << 1 << "1:3" << 8;
  QTest::newRow("moved while Space is held, the next stroke presses the new tile")
      << "Space:down Right Space:repeat Space:up Space" << 2 << "1:2 2:2" << 8;
  // Modifiers make other keys, which the board leaves alone; only Home and End take Ctrl.
  for (const char* keys : {"Shift+Right", "Ctrl+Down", "Alt+Right", "Meta+Down", "Shift+End",
                           "Alt+End", "Ctrl+Shift+End", "Ctrl+Alt+End"}) {
    QTest::newRow(keys) << keys << 1 << "" << 10;
  }
  for (const char* keys : {"Shift+Space", "Ctrl+Space", "Alt+Return", "Ctrl+Return",
                           "Shift+Num+Enter", "Meta+Space"}) {
    QTest::newRow(keys) << keys << 1 << "" << 10;
  }
  // No other key plays.
  for (const char* keys :
       {"PgDown", "PgUp", "5", "Num+5", "A", "Ins", "Del", "Backspace", "F2", "Menu"}) {
    QTest::newRow(keys) << keys << 1 << "" << 10;
  }
}

// Keys reach the board through the window once Tab has given it the focus.
void MainWindowTest::boardKeys() {
  QFETCH(QString, keys);
  QFETCH(int, cursorAfter);
  QFETCH(QString, grown);
  QFETCH(int, waterAfter);
  TestWindow w;
  QVERIFY(w.ShowActive());
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Drop1;
  w.state->Remaining = CellCount;
  StageWidget& board = *w.window.controls().动画框1;
  QSignalSpy clicked(w.window.controls().按钮1, &QPushButton::clicked);
  QWindow& window = *w.window.windowHandle();
  w.control("按钮1").setFocus();
  QTest::keyClick(&window, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), &board);

  SendKeys(window, keys);
  QCOMPARE(w.window.session().cursorCell(), cursorAfter);
  QVERIFY2(w.window.session().cursorShown(), "Tab and the keys show the cursor");
  std::vector<CellState> expected(CellCount + 1, CellState::Drop1);
  for (const QString& item : grown.split(' ', Qt::SkipEmptyParts)) {
    expected[static_cast<std::size_t>(item.section(':', 0, 0).toInt())] =
        static_cast<CellState>(item.section(':', 1).toInt());
  }
  for (int cell = 1; cell <= CellCount; ++cell) {
    QVERIFY2(
        w.state->Board[cell] == expected[static_cast<std::size_t>(cell)],
        qPrintable(
            QString("cell %1 holds %2").arg(cell).arg(static_cast<int>(w.state->Board[cell]))));
  }
  QCOMPARE(w.state->Water, waterAfter);
  QCOMPARE(w.window.controls().标签1->caption(), QString::number(waterAfter));
  // Nothing else answered the keys: the focus stays, and the button and the window saw none.
  QCOMPARE(clicked.count(), 0);
  QCOMPARE(w.state->Level, 1);
  QCOMPARE(QApplication::focusWidget(), &board);
  QVERIFY(w.window.isVisible());
  QCOMPARE(QApplication::topLevelWidgets().count(), 1);
}

// The board as painted shows the ring on the current tile while it has the keyboard focus: after
// Tab, after cursor keys, in the board's corner where the stage cuts the tile; Tab away hides it
// and Tab back shows it again; a mouse press hides it until the next key. The stage's own pixels
// never take the ring.
void MainWindowTest::ringMarksTheCurrentTile() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  GameSession& session = w.window.session();
  StageWidget& board = *w.window.controls().动画框1;
  QWindow& window = *w.window.windowHandle();
  // What the window's backing store holds: what the repaints since the last key have drawn,
  // rather than a fresh painting of the whole board.
  const auto painted = [&w, &board] {
    const QRect at(board.mapTo(&w.window, QPoint(0, 0)), board.size());
    return w.window.screen()
        ->grabWindow(w.window.winId(), at.x(), at.y(), at.width(), at.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const std::span<const std::uint32_t> pixels = session.StagePixels();
  const std::vector<std::uint32_t> stageAtStart(pixels.begin(), pixels.end());
  w.control("按钮1").setFocus();
  QTRY_COMPARE(BoardDiffers(painted(), session, 0), QString());

  struct Step {
    const char* keys;
    int ringCell;  // 0: no ring
  };
  const Step steps[] = {
      {"Tab", 1}, {"Right Right Down", 9}, {"Ctrl+End", 36}, {"Home", 31},
      {"Tab", 0}, {"Backtab", 31},
  };
  for (const Step& step : steps) {
    SendKeys(window, step.keys);
    QTRY_VERIFY2(BoardDiffers(painted(), session, step.ringCell).isEmpty(),
                 qPrintable(QString("after %1: %2")
                                .arg(step.keys, BoardDiffers(painted(), session, step.ringCell))));
  }
  const std::span<const std::uint32_t> after = session.StagePixels();
  QVERIFY2(std::equal(after.begin(), after.end(), stageAtStart.begin(), stageAtStart.end()),
           "the ring never reaches the stage's pixels");

  // A click hides the ring; the keys bring it back where it was. Tab away and Shift+Tab back
  // shows it at once; a press key shows it and presses nothing; a cursor key moves it.
  const auto click = [&] {
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      board.mapTo(&w.window, TileMiddle(15)));
    QCOMPARE(QApplication::focusWidget(), &board);
    QVERIFY(!session.cursorShown());
    QTRY_COMPARE(BoardDiffers(painted(), session, 0), QString());
  };
  click();
  for (const Step& step : {Step{"Tab", 0}, Step{"Backtab", 31}}) {
    SendKeys(window, step.keys);
    QTRY_VERIFY2(BoardDiffers(painted(), session, step.ringCell).isEmpty(),
                 qPrintable(QString("after a click, then %1: %2")
                                .arg(step.keys, BoardDiffers(painted(), session, step.ringCell))));
  }
  click();
  const std::int32_t water = w.state->Water;
  SendKeys(window, "Space");
  QTRY_COMPARE(BoardDiffers(painted(), session, 31), QString());
  QCOMPARE(w.state->Water, water);
  SendKeys(window, "Right");
  QTRY_COMPARE(BoardDiffers(painted(), session, 32), QString());
}

void MainWindowTest::tabMovesBetweenButtonAndStage() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  w.control("按钮1").setFocus();
  struct Step {
    Qt::Key key;
    const char* focusAfter;
  };
  const Step steps[] = {{Qt::Key_Tab, "动画框1"},
                        {Qt::Key_Tab, "按钮1"},
                        {Qt::Key_Backtab, "动画框1"},
                        {Qt::Key_Backtab, "按钮1"}};
  for (const Step& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    QCOMPARE(QApplication::focusWidget(), &w.control(step.focusAfter));
  }
}

void MainWindowTest::grabShowsOneSurface_data() {
  QTest::addColumn<QPoint>("at");
  // Points where only a background shows: the window, a label's margin, the stage's column 0
  // (no tile there) and the strip where two labels overlap.
  QTest::newRow("window right of the stage") << QPoint(370, 300);
  QTest::newRow("标签1 corner") << QPoint(385, 102);
  QTest::newRow("标签4 right end") << QPoint(526, 66);
  QTest::newRow("标签5 left end") << QPoint(2, 372);
  QTest::newRow("标签4 over 标签1") << QPoint(390, 102);
  QTest::newRow("标签3 over 标签5") << QPoint(386, 369);
  QTest::newRow("stage column 0") << QPoint(0, 100);
}

void MainWindowTest::grabShowsOneSurface() {
  QFETCH(QPoint, at);
  TestWindow w;
  QVERIFY(w.ShowActive());
  const QImage image = w.window.grab().toImage();
  const QColor face = w.window.palette().color(QPalette::Window);
  QCOMPARE(image.pixelColor(at), face);
}

void MainWindowTest::faceColourFollowsThePalette() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  const QColor face(90, 140, 200);
  QPalette palette = w.window.palette();
  palette.setColor(QPalette::Window, face);
  w.window.setPalette(palette);
  const QImage image = w.window.grab().toImage();
  for (const QPoint at : {QPoint(0, 100), QPoint(385, 102), QPoint(370, 300)}) {
    QCOMPARE(image.pixelColor(at), face);
  }
}

void MainWindowTest::labelInkIsPlacedAndColoured_data() {
  AddControlRows([](const ControlDescription& c) { return c.kind == ControlKind::Label; });
}

void MainWindowTest::labelInkIsPlacedAndColoured() {
  QFETCH(QString, name);
  TestWindow w;
  QVERIFY(w.ShowActive());
  const ControlDescription& d = *FindControl(name.toStdString());
  const QImage image = w.window.grab().toImage();
  const QRect area = PlaceOf(d);
  const QRect ink = InkBounds(image, area, FromRgb(d.textColour));
  QVERIFY2(ink.width() * ink.height() > 100, "the caption is drawn in the label's colour");
  // One line, of about the character height, centred down the label.
  QVERIFY(ink.height() <= d.fontPixelHeight);
  QVERIFY(qAbs(ink.center().y() - area.center().y()) <= d.fontPixelHeight / 4);
  if (d.alignment == TextAlignment::Centre) {
    QVERIFY2(qAbs(ink.center().x() - area.center().x()) <= 4,
             qPrintable(QString("ink centre %1, label centre %2")
                            .arg(ink.center().x())
                            .arg(area.center().x())));
  } else {
    QVERIFY(ink.left() - area.left() <= 4);
  }
}

void MainWindowTest::tooWideCaptionIsCutNotWrapped_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::newRow("lowest water") << "标签1"
                                << "-2147483648";
  QTest::newRow("highest level") << "标签3"
                                 << "2147483647";
  QTest::newRow("long message") << "标签5" << Q(OutOfWaterMessage) + Q(OutOfWaterMessage);
  QTest::newRow("left-aligned") << "标签4"
                                << "剩余水:剩余水:剩余水:";
}

// The label must look like a slice of the caption drawn on one line across a much wider label:
// centred captions lose the same width at each end, left-aligned ones only at the right.
void MainWindowTest::tooWideCaptionIsCutNotWrapped() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  TestWindow w;
  Label& label = LabelNamed(w.window, name.toStdString());
  label.SetCaption(caption);
  const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);

  const int extra = 1000;
  const bool centred = label.alignment().testFlag(Qt::AlignHCenter);
  QImage wide(label.width() + (centred ? 2 * extra : extra), label.height(), QImage::Format_RGB32);
  wide.fill(label.palette().color(QPalette::Window));
  {
    QPainter painter(&wide);
    painter.setFont(label.font());
    painter.setPen(label.textColour());
    painter.drawText(wide.rect(), static_cast<int>(label.alignment()), caption);
  }
  const QImage expected = wide.copy(centred ? extra : 0, 0, label.width(), label.height());
  QVERIFY2(SameWithin(shown, expected, 8),
           "the label shows the middle (or left) slice of the one-line caption");
  // And the caption really is too wide for the label.
  QVERIFY(QFontMetrics(label.font()).horizontalAdvance(caption) > label.width());
}

void MainWindowTest::pressesReachTiles_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("doubleClick");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("tile");
  QTest::addColumn<int>("cellAfter");
  QTest::addColumn<int>("waterAfter");
  // Every tile holds a size-1 drop and there are 10 units of water.
  QTest::newRow("click on a tile") << int(Qt::LeftButton) << false << TileMiddle(8) << 8 << 2 << 9;
  QTest::newRow("double-click counts once")
      << int(Qt::LeftButton) << true << TileMiddle(8) << 8 << 2 << 9;
  QTest::newRow("right button") << int(Qt::RightButton) << false << TileMiddle(8) << 8 << 1 << 10;
  QTest::newRow("column 0, no tile")
      << int(Qt::LeftButton) << false << QPoint(0, 90) << 7 << 1 << 10;
  // The droplet template's design place (296, 104, 32 x 48) lies over tile 18.
  QTest::newRow("template's design place")
      << int(Qt::LeftButton) << false << QPoint(312, 128) << 18 << 2 << 9;
}

void MainWindowTest::pressesReachTiles() {
  QFETCH(int, button);
  QFETCH(bool, doubleClick);
  QFETCH(QPoint, at);
  QFETCH(int, tile);
  QFETCH(int, cellAfter);
  QFETCH(int, waterAfter);
  TestWindow w;
  QVERIFY(w.ShowActive());
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Drop1;
  w.state->Remaining = CellCount;
  // Through the window, as the platform delivers them: a double-click is press, release,
  // press, release, and Qt itself tells the second press apart.
  QWindow* window = w.window.windowHandle();
  const QPoint inWindow = w.window.controls().动画框1->mapTo(&w.window, at);
  const auto b = static_cast<Qt::MouseButton>(button);
  if (doubleClick) {
    QTest::mouseDClick(window, b, Qt::NoModifier, inWindow);
  } else {
    QTest::mouseClick(window, b, Qt::NoModifier, inWindow);
  }
  QCOMPARE(static_cast<int>(w.state->Board[tile]), cellAfter);
  QCOMPARE(w.state->Water, waterAfter);
  QCOMPARE(w.window.controls().标签1->caption(), QString::number(waterAfter));
}

void MainWindowTest::timerRunsOnlyWhileDropletsMove() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& stage = *w.window.controls().动画框1;
  QVERIFY2(!w.window.ticking(), "an idle board needs no timer");
  w.state->Board[15] = CellState::Drop4;
  QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(15));
  QVERIFY(w.state->Board[15] == CellState::Cleared);
  QVERIFY2(w.window.ticking(), "the burst's droplets move on the timer");
  QVERIFY(w.stage().CountObjects() > CellCount);
  w.Settle();
  QVERIFY2(!w.window.ticking(), "the timer stops once nothing moves");
  QCOMPARE(w.stage().CountObjects(), CellCount);
}

// A press's droplets take their first step 25 ms after the press and not before, whether the
// board has been idle since the window opened or since the last droplet left.
void MainWindowTest::firstStepComes25MsAfterAPressAlsoAfterIdling() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& stage = *w.window.controls().动画框1;
  // Tiles 15 and 22 lie in no common row or column, so neither burst reaches the other tile.
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Cleared;
  w.state->Board[15] = CellState::Drop4;
  w.state->Board[22] = CellState::Drop4;
  w.state->Remaining = 2;
  const Stage& board = w.stage();
  for (const int tile : {15, 22}) {
    w.nowMs += 60'000;  // idle: nothing moves, so no timer runs
    QVERIFY(!w.window.ticking());
    const std::int64_t pressedAt = w.nowMs;
    QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(tile));
    QCOMPARE(board.CountObjects(), CellCount + 4);
    const ObjectId up = board.ObjectIdsInListOrder()[CellCount + 1];  // the fan's second
    const std::int32_t topAtPress = board.GetObjectTop(up);
    // What the window's timer does every 5 ms.
    for (w.nowMs = pressedAt + 5; w.nowMs <= pressedAt + 20; w.nowMs += 5) w.window.Tick();
    QCOMPARE(board.GetObjectTop(up), topAtPress);
    w.nowMs = pressedAt + 25;
    w.window.Tick();
    QCOMPARE(board.GetObjectTop(up), topAtPress - 10);
    while (w.window.ticking() && w.nowMs < pressedAt + 60'000) {
      w.nowMs += 5;
      w.window.Tick();
    }
    QVERIFY(!w.window.ticking());
  }
}

// Each event of the stage's timer is one tick, however late Qt delivers it: the droplet that flies
// up from tile 33 over a cleared board takes one step at most, so it slows down, never jumps.
void MainWindowTest::lateTimerEventStepsADropletOnceAtMost_data() {
  QTest::addColumn<int>("sinceStepMs");  // at the last punctual event, since the droplet's step
  QTest::addColumn<int>("lateMs");       // after the next event's due time, when it comes
  QTest::addColumn<int>("moved");        // by that event, in pixels up
  QTest::newRow("on time, due") << 20 << 0 << 10;
  QTest::newRow("on time, not due") << 0 << 0 << 0;
  QTest::newRow("5 ms late, not yet due") << 0 << 5 << 0;
  QTest::newRow("5 ms late") << 15 << 5 << 10;
  QTest::newRow("40 ms late") << 20 << 40 << 10;
  QTest::newRow("245 ms late") << 0 << 245 << 10;
  QTest::newRow("255 ms late") << 0 << 255 << 10;
  QTest::newRow("a minute late") << 20 << 60'000 << 10;
}

void MainWindowTest::lateTimerEventStepsADropletOnceAtMost() {
  QFETCH(int, sinceStepMs);
  QFETCH(int, lateMs);
  QFETCH(int, moved);
  TestWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& stage = *w.window.controls().动画框1;
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Cleared;
  w.state->Board[33] = CellState::Drop4;
  w.state->Remaining = 1;
  w.nowMs = 1000;
  QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(33));
  const Stage& board = w.stage();
  const ObjectId up = board.ObjectIdsInListOrder()[CellCount + 1];  // the fan's second
  const std::int32_t topAtPress = board.GetObjectTop(up);
  // Punctual events until its second step, 50 ms after the press, and on for `sinceStepMs`.
  while (w.nowMs < 1050 + sinceStepMs) {
    w.nowMs += StageTimer::TickIntervalMs;
    w.window.Tick();
  }
  QCOMPARE(board.GetObjectTop(up), topAtPress - 20);
  w.nowMs += StageTimer::TickIntervalMs + lateMs;
  w.window.Tick();
  QCOMPARE(board.GetObjectTop(up), topAtPress - 20 - moved);
}

// Qt delivers the timer's events and input in the order they come; an input acts on the stage as
// the last event left it. Here the program was held up 100 ms after a burst on tile 15: no event
// came, though its droplets were due a step. The input runs no tick; the event that comes next
// does, as one tick.
void MainWindowTest::inputBetweenTimerEventsRunsNoTick_data() {
  QTest::addColumn<bool>("restart");
  QTest::newRow("a press on tile 16") << false;
  QTest::newRow("a click of 按钮1") << true;
}

void MainWindowTest::inputBetweenTimerEventsRunsNoTick() {
  QFETCH(bool, restart);
  TestWindow w;
  QVERIFY(w.ShowActive());
  StageWidget& stage = *w.window.controls().动画框1;
  for (int cell = 1; cell <= CellCount; ++cell) w.state->Board[cell] = CellState::Drop4;
  w.nowMs = 1000;
  QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(15));
  const Stage& board = w.stage();
  const std::vector<ObjectId> ids = board.ObjectIdsInListOrder();
  const std::vector<ObjectId> thrown(ids.begin() + CellCount, ids.end());
  QCOMPARE(thrown.size(), std::size_t{4});
  const auto places = [&board, &thrown] {
    std::vector<QPoint> at;
    for (const ObjectId id : thrown) {
      at.emplace_back(board.GetObjectLeft(id), board.GetObjectTop(id));
    }
    return at;
  };
  const std::vector<QPoint> atBurst = places();
  const std::int32_t bonus = w.state->BonusCounter;
  w.nowMs = 1100;
  if (restart) {
    QTest::mouseClick(w.window.controls().按钮1, Qt::LeftButton);
    QCOMPARE(w.state->Level, 1);
    QCOMPARE(w.state->BonusCounter, bonus);
    // Level 1's board, whatever its draws, with a full drop where the droplet flying right goes.
    w.state->Board[16] = CellState::Drop4;
  } else {
    QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(16));
    QCOMPARE(w.state->BonusCounter, bonus + 1);
    QCOMPARE(w.state->Board[16], CellState::Cleared);  // burst by the press, not refilled
  }
  QCOMPARE(places(), atBurst);
  QCOMPARE(board.CountObjects(), CellCount + (restart ? 4 : 8));
  // The next event: the droplet flying right takes its first step, into tile 16, and bursts it
  // on level 1's board or passes over the tile that the press burst.
  w.nowMs = 1105;
  w.window.Tick();
  QCOMPARE(w.state->Board[16], CellState::Cleared);
  if (!restart) QCOMPARE(board.GetObjectLeft(thrown[2]), atBurst[2].x() + 10);
}

// The window draws its boards from the system's random source, reseeded from the tick count at
// every level: two starts at different ticks, and two levels of one game, see different boards.
void MainWindowTest::eachStartAndEachLevelDrawsItsOwnBoard() {
  const auto cells = [](const GameState& state) {
    std::vector<CellState> all;
    for (int cell = 1; cell <= CellCount; ++cell) all.push_back(state.Board[cell]);
    return all;
  };
  TestWindow first;
  // The next start comes at a later tick, as a program started again always does.
  const std::uint32_t firstStarted = SystemTickCountMs();
  while (SystemTickCountMs() == firstStarted) {
  }
  TestWindow second;
  QVERIFY(cells(*first.state) != cells(*second.state));

  QVERIFY(first.ShowActive());
  const std::vector<CellState> level1 = cells(*first.state);
  // A press on a cleared board starts the next level.
  for (int cell = 1; cell <= CellCount; ++cell) first.state->Board[cell] = CellState::Cleared;
  first.state->Remaining = 0;
  QTest::mouseClick(first.window.controls().动画框1, Qt::LeftButton, Qt::NoModifier, TileMiddle(8));
  QCOMPARE(first.state->Level, 2);
  QVERIFY(cells(*first.state) != level1);
}

// Records the areas that the stage widget is asked to paint.
class PaintRecorder : public QObject {
 public:
  QRegion painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

void MainWindowTest::onlyChangedAreasAreRepainted() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  QVERIFY(QTest::qWaitForWindowExposed(&w.window));
  QCoreApplication::processEvents();
  PaintRecorder recorder;
  StageWidget& stage = *w.window.controls().动画框1;
  stage.installEventFilter(&recorder);
  w.state->Board[15] = CellState::Drop2;
  QTest::mouseClick(&stage, Qt::LeftButton, Qt::NoModifier, TileMiddle(15));
  QTRY_VERIFY(!recorder.painted.isEmpty());
  // Tile 15 and at most the few pixels by which its neighbours' pictures overlap it.
  const QRect tile(121 - 4, 120 - 4, 63 + 8, 62 + 8);
  QVERIFY2(tile.contains(recorder.painted.boundingRect()),
           qPrintable(QString("painted %1,%2 %3x%4")
                          .arg(recorder.painted.boundingRect().x())
                          .arg(recorder.painted.boundingRect().y())
                          .arg(recorder.painted.boundingRect().width())
                          .arg(recorder.painted.boundingRect().height())));
}

void MainWindowTest::restartButtonStartsOver() {
  TestWindow w;
  QVERIFY(w.ShowActive());
  w.state->Level = 7;
  w.state->Water = 0;
  QTest::mouseClick(w.window.controls().按钮1, Qt::LeftButton);
  QCOMPARE(w.window.controls().标签1->caption(), QString("10"));
  QCOMPARE(w.window.controls().标签3->caption(), QString("1"));
  QCOMPARE(w.state->Level, 1);
}

void MainWindowTest::textsNeedNoInstalledFont_data() {
  QTest::addColumn<QString>("text");
  for (const std::string& text : TextsTheWindowCanShow()) QTest::newRow(text.c_str()) << Q(text);
}

// Every glyph of every label comes from a font the program carries or asks for by name, never
// from whatever the machine happens to have, and no control shows the empty box of a missing
// character.
void MainWindowTest::textsNeedNoInstalledFont() {
  QFETCH(QString, text);
  TestWindow w;
  for (const ControlDescription& c : MainWindowControls) {
    if (c.kind != ControlKind::Label && c.kind != ControlKind::PushButton) continue;
    QTextLayout layout(text, w.control(c.name).font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      for (quint32 glyph : run.glyphIndexes()) {
        QVERIFY2(glyph != 0,
                 qPrintable(Q(c.name) + ": " + run.rawFont().familyName() + " lacks a character"));
        ++glyphs;
      }
      if (c.kind == ControlKind::Label && !ReservedFaceInstalled()) {
        QCOMPARE(run.rawFont().familyName(), QString::fromLatin1(EmbeddedFontFamily));
      }
    }
    QVERIFY(glyphs >= text.size() - text.count(' '));
  }
}

void MainWindowTest::embeddedFontCoversEveryText_data() {
  QTest::addColumn<QString>("text");
  for (const std::string& text : TextsTheWindowCanShow()) QTest::newRow(text.c_str()) << Q(text);
}

void MainWindowTest::embeddedFontCoversEveryText() {
  QFETCH(QString, text);
  QSet<int> weights;
  for (std::size_t i = 0; i < LabelFontData.size(); ++i) {
    const QRawFont font(
        QByteArray::fromRawData(reinterpret_cast<const char*>(LabelFontData[i].data()),
                                static_cast<qsizetype>(LabelFontData[i].size())),
        96);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QString::fromLatin1(EmbeddedFontFamily));
    QCOMPARE(static_cast<int>(font.weight()), LabelFontFiles[i].weight);
    weights << LabelFontFiles[i].weight;
    for (const uint character : text.toUcs4()) {
      QVERIFY2(font.supportsCharacter(character),
               qPrintable(QString("%1 has no glyph for U+%2")
                              .arg(Q(LabelFontFiles[i].name))
                              .arg(character, 4, 16, QChar('0'))));
    }
  }
  // Every weight a label asks for has a face of its own.
  for (const ControlDescription& c : MainWindowControls) {
    if (c.kind == ControlKind::Label) QVERIFY(weights.contains(c.fontWeight));
  }
}

void MainWindowTest::normalWeightLabelsAreNotDrawnBold_data() {
  AddControlRows([](const ControlDescription& c) {
    return c.kind == ControlKind::Label && c.fontWeight == FontWeightNormal;
  });
}

// 标签2 and 标签4 as painted: thinner strokes than the same caption in bold, which is how they
// were drawn while the embedded family had a bold face only.
void MainWindowTest::normalWeightLabelsAreNotDrawnBold() {
  QFETCH(QString, name);
  if (ReservedFaceInstalled()) QSKIP("the named face is installed and draws the labels");
  TestWindow w;
  const ControlDescription& d = *FindControl(name.toStdString());
  auto& label = static_cast<Label&>(w.control(d.name));
  const QColor ink = FromRgb(d.textColour);
  const auto inked = [&ink](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == ink;
    }
    return count;
  };
  const int regular = inked(label.grab().toImage());
  QImage bold(label.size(), QImage::Format_RGB32);
  bold.fill(label.palette().color(QPalette::Window));
  {
    QPainter painter(&bold);
    painter.setPen(ink);
    painter.setFont(LabelFont(d.fontPixelHeight, FontWeightBold));
    painter.drawText(bold.rect(), static_cast<int>(label.alignment() | Qt::TextSingleLine),
                     label.caption());
  }
  const int boldInk = inked(bold);
  QVERIFY2(regular > 50, "the caption is drawn");
  QVERIFY2(regular * 100 < boldInk * 85,
           qPrintable(QString("%1 inked pixels against %2 in bold").arg(regular).arg(boldInk)));
}

// The button keeps the platform's interface font wherever the platform has one; the embedded
// family only fills in the characters that font lacks.
void MainWindowTest::buttonKeepsThePlatformFont() {
  const QString embedded = QString::fromLatin1(EmbeddedFontFamily);
  // Without installed fonts the generic families (Sans Serif...) resolve to the embedded one.
  const QStringList families = QFontDatabase::families();
  if (std::none_of(families.begin(), families.end(), [&embedded](const QString& family) {
        return QFontInfo(QFont(family)).family() != embedded;
      })) {
    QSKIP("this machine has no font of its own");
  }
  TestWindow w;
  const QPushButton& button = *w.window.controls().按钮1;
  QCOMPARE(button.font(), QApplication::font(&button));
  QVERIFY(!button.font().families().contains(embedded));
  QVERIFY(QFontInfo(button.font()).family() != embedded);
}

}  // namespace vintello

int main(int argc, char* argv[]) {
  return vintello::RunWindowTests<vintello::MainWindowTest>(argc, argv, "offscreen");
}

// SPDX-License-Identifier: MIT
// The window on a Wayland compositor (run by wayland_window_test.sh under weston): Qt's own
// decorations, with their minimise and maximise buttons and a frame too large for the outer size,
// give way to the program's frame; the outer size is the described one, the client area holds
// every control, and the compositor's screen shows the whole window as the window paints it.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

#include "desktop/drawn_frame.h"
#include "desktop/main_window.h"
#include "desktop/window_placement.h"
#include "game/game.h"
#include "session/window_description.h"
#include "tests/desktop/wayland_window_test.h"
#include "tests/desktop/window_test_support.h"

namespace vintello {
namespace {

// The main window, shown as the program shows it, with its own game state and a stage clock
// that never moves.
struct ShownWindow {
  std::unique_ptr<GameState> state = MakeGameState();
  MainWindow window{*state, [] { return std::int64_t{0}; }};
  std::unique_ptr<DrawnFrame> frame = ShowMainWindow(window);

  QWidget& topLevel() { return frame ? static_cast<QWidget&>(*frame) : window; }
};

// The compositor's whole screen, from weston-screenshooter (weston runs with --debug for it).
std::optional<QImage> Screenshot() {
  QTemporaryDir dir;
  QProcess shooter;
  shooter.setWorkingDirectory(dir.path());
  shooter.start(QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")), {});
  if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0) return std::nullopt;
  const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")});
  if (shots.size() != 1) return std::nullopt;
  QImage image(dir.filePath(shots.front()));
  if (image.isNull()) return std::nullopt;
  if (const QByteArray keep = qgetenv("VINTELLO_SHOTS"); !keep.isEmpty()) {
    image.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("wayland-window.png")));
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

// Whether `part` appears in `whole` with its top left corner at `at`, every channel within
// `tolerance` (text edges may differ by a few levels between a grab and the window's buffer).
bool ShowsAt(const QImage& whole, const QImage& part, QPoint at, int tolerance) {
  for (int y = 0; y < part.height(); ++y) {
    const auto* want = reinterpret_cast<const QRgb*>(part.constScanLine(y));
    const auto* got = reinterpret_cast<const QRgb*>(whole.constScanLine(at.y() + y)) + at.x();
    for (int x = 0; x < part.width(); ++x) {
      if (qAbs(qRed(want[x]) - qRed(got[x])) > tolerance ||
          qAbs(qGreen(want[x]) - qGreen(got[x])) > tolerance ||
          qAbs(qBlue(want[x]) - qBlue(got[x])) > tolerance) {
        return false;
      }
    }
  }
  return true;
}

// Where `part` appears whole in `whole`, if it does.
std::optional<QPoint> Find(const QImage& whole, const QImage& part, int tolerance) {
  for (int y = 0; y + part.height() <= whole.height(); ++y) {
    for (int x = 0; x + part.width() <= whole.width(); ++x) {
      if (ShowsAt(whole, part, {x, y}, tolerance)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

}  // namespace

void WaylandWindowTest::runsOnWayland() {
  QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
  QVERIFY(PlatformLeavesDecorationsToProgram());
}

void WaylandWindowTest::frameIsTheProgramsOwn() {
  ShownWindow w;
  QWidget& shown = w.topLevel();
  QVERIFY(QTest::qWaitForWindowExposed(&shown));
  // Qt draws no decorations around the window: its own measure 3, 30, 3, 3 and offer minimise
  // and maximise buttons.
  QCOMPARE(shown.windowHandle()->frameMargins(), QMargins());
  // The outer size is the described one, and fixed.
  QCOMPARE(shown.size(),
           QSize(MainWindowDescription.outerWidth, MainWindowDescription.outerHeight));
  QCOMPARE(shown.minimumSize(), shown.maximumSize());
  // The program's frame stands in, with the usual client area, the caption and the icon.
  QVERIFY(w.frame);
  QVERIFY(w.frame->windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(w.window.geometry(), QRect(1, 20, 544, 417));
  QCOMPARE(w.frame->windowTitle(), Q(MainWindowDescription.caption));
  QVERIFY(!w.frame->windowIcon().isNull());
}

void WaylandWindowTest::everyControlLiesInTheClientArea_data() {
  AddControlRows([](const ControlDescription& c) { return c.visible; });
}

void WaylandWindowTest::everyControlLiesInTheClientArea() {
  QFETCH(QString, name);
  ShownWindow w;
  QVERIFY(QTest::qWaitForWindowExposed(&w.topLevel()));
  const QWidget* control = w.window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  QVERIFY(control);
  QVERIFY(w.window.rect().contains(control->geometry()));
}

// The screen holds the whole window exactly as it paints itself, and 标签5 whole: no row of the
// credit line's descenders and no column at its ends cut off.
void WaylandWindowTest::screenShowsTheWholeWindow() {
  ShownWindow w;
  QVERIFY(QTest::qWaitForWindowExposed(&w.topLevel()));
  const QImage painted = w.topLevel().grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A label painted on its own is whole, however the window around it is cut.
  const QImage creditLine =
      w.window.controls().标签5->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(creditLine.size(), QSize(544, 40));
  std::optional<QImage> screen;
  // The compositor shows the window's first frame a little after the window is exposed.
  for (int attempt = 0; attempt < 50; ++attempt) {
    QCoreApplication::processEvents();
    screen = Screenshot();
    QVERIFY2(screen, "weston-screenshooter gave no picture");
    if (Find(*screen, painted, 24)) break;
  }
  QVERIFY2(Find(*screen, painted, 24), "the window as painted is nowhere on the screen");
  QVERIFY2(Find(*screen, creditLine, 24), "标签5 is not on the screen whole");
}

void WaylandWindowTest::titleBarOffersOnlyTheCloseButton() {
  ShownWindow w;
  QVERIFY(w.frame);
  QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
  const QList<QAbstractButton*> buttons =
      w.frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
  QCOMPARE(buttons.size(), 1);
  QAbstractButton* close = buttons.front();
  QCOMPARE(close, &w.frame->closeButton());
  QVERIFY(w.frame->titleBar().contains(close->geometry()));
  // At the right-hand end of the title bar, and never in the Tab order.
  QCOMPARE(close->geometry().right(), w.frame->titleBar().right() - 1);
  QCOMPARE(close->focusPolicy(), Qt::NoFocus);
  QTest::mouseClick(close, Qt::LeftButton);
  QVERIFY(!w.frame->isVisible());
}

void WaylandWindowTest::escapeClosesTheWholeWindow() {
  ShownWindow w;
  QVERIFY(w.frame);
  QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
  // A headless compositor has no keyboard to give the window the focus; Qt is told directly.
  QApplication::setActiveWindow(w.frame.get());
  QCOMPARE(QApplication::activeWindow(), w.frame.get());
  QTest::keyClick(w.window.controls().按钮1, Qt::Key_Escape);
  QVERIFY(!w.frame->isVisible());
}

}  // namespace vintello

int main(int argc, char* argv[]) {
  return vintello::RunWindowTests<vintello::WaylandWindowTest>(argc, argv, "wayland");
}

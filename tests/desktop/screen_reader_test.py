#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program as a screen reader meets it over the accessibility bus (AT-SPI): a frame titled
by the window's caption; the board's 36 tiles in board order, each named by its place and what it
holds; the water read with its caption and labelled by it, with no value and no actions; a tile's
press action spending water, announcing the tile's new name and showing the press's outcome once
as a notification; and the program ending cleanly while a reader holds its tiles.

Starts a private D-Bus session bus (the accessibility bus starts on it on demand) and a private
X server, then the program with Qt's bridge switched on, once the test listens for name changes,
so that the program knows from the start that someone listens. Prints the tree of the new board
as a reader meets it.

Usage: screen_reader_test.py PATH_TO_VINTELLO [--after-chain]     (exit 77: skipped, no Xvfb)
  --after-chain  also sets off a chain reaction and prints the tree again once it has ended
"""

import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import check_report  # noqa: E402
import window_layout  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:  # reported by main()
    pyatspi = None

# Every wait ends when what it waits for has happened; this only stops a broken run.
GIVE_UP_AFTER_S = 30

TILE_NAME = re.compile(r"^第 (\d+) 行第 (\d+) 列：(空|水滴 [1-3]|水滴 4，满|已清除)$")
# What one press makes of a tile that neither bursts nor is refilled.
GROWN = {"空": "水滴 1", "水滴 1": "水滴 2", "水滴 2": "水滴 3", "水滴 3": "水滴 4，满"}

def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition):
    """The first true value of condition(), run whenever the bus may have brought news."""
    deadline = time.monotonic() + GIVE_UP_AFTER_S
    while True:
        pump()
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.02)


class NameChanges:
    """The objects whose accessible names the bus announced as changed, in order. (Qt 6.4 sends
    the object itself along, not its new name; a reader reads the name afresh.)"""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, "object:property-change:accessible-name")

    def _hear(self, event):
        self.heard.append(event.source)

    def tiles(self, since=0):
        """The board indices of the tiles among them."""
        indices = []
        for source in self.heard[since:]:
            try:
                if source.getRoleName() == "push button" and source.parent.name == "棋盘":
                    indices.append(source.getIndexInParent())
            except Exception:
                pass
        return indices


class Notifications:
    """The names of the notifications that the bus announced as shown, in order: what a reader
    speaks whatever has the focus."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, "object:state-changed:showing")

    def _hear(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                self.heard.append(event.source.name)
        except Exception:
            pass


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(root, name):
    return next((n for n in descendants(root) if n.name == name), None)


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def tile_state(tile):
    match = TILE_NAME.match(tile.name or "")
    return match.group(3) if match else None


def show_tree(window, title):
    """The window as a reader walks it: role, name, value and label relations."""
    print(f"--- {title}")

    def show(node, depth):
        line = f"{'  ' * depth}[{node.getRoleName()}] {node.name}"
        value = value_of(node)
        if value is not None:
            line += f"  value {value:g}"
        for relation in node.getRelationSet():
            kind = relation.getRelationType()
            if kind in (pyatspi.RELATION_LABELLED_BY, pyatspi.RELATION_LABEL_FOR):
                targets = ", ".join(relation.getTarget(i).name for i in range(relation.getNTargets()))
                line += f"  ({'labelled by' if kind == pyatspi.RELATION_LABELLED_BY else 'label for'} {targets})"
        print(line)
        for child in node:
            if child is not None:
                show(child, depth + 1)

    show(window, 0)


def press(tile):
    action = tile.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def neighbour_in_line(layout, tiles, index, d_row, d_col):
    """The first tile that a droplet flying from `index` this way meets and does not pass."""
    row, col = layout.row_and_column(index + 1)
    row, col = row + d_row, col + d_col
    while 0 <= row < layout.rows and 0 <= col < layout.columns:
        reached = layout.cell_at(row, col) - 1
        if tile_state(tiles[reached]) != "已清除":
            return reached
        row, col = row + d_row, col + d_col
    return None


def chain_start(layout, tiles):
    """A full drop whose burst reaches another drop that is full, or is one press from full, and
    that one; None where there is none."""
    for wanted in ("水滴 4，满", "水滴 3"):
        for index, tile in enumerate(tiles):
            if tile_state(tile) != "水滴 4，满":
                continue
            for d_row, d_col in ((0, -1), (-1, 0), (0, 1), (1, 0)):
                reached = neighbour_in_line(layout, tiles, index, d_row, d_col)
                if reached is not None and tile_state(tiles[reached]) == wanted:
                    return index, reached
    return None


def run(app, after_chain, layout):
    changes = NameChanges()
    notifications = Notifications()
    desktop = pyatspi.Registry.getDesktop(0)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with tempfile.TemporaryFile() as log:
        program = subprocess.Popen([app], env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            def application():
                for candidate in desktop:
                    try:
                        if candidate is not None and candidate.get_process_id() == program.pid:
                            return candidate
                    except Exception:
                        pass
                return None

            found = wait_for(application)
            check("the program is on the accessibility bus", found is not None)
            if found is None:
                return
            window = wait_for(lambda: next((w for w in found if w and w.name == "Vintello 单击版"), None))
            check("its window is found by its title", window is not None)
            if window is None:
                return
            check("the window is a frame", window.getRoleName() == "frame", window.getRoleName())
            board = wait_for(lambda: named(window, "棋盘"))
            water = named(window, "剩余水: 10")
            level = named(window, "关卡: 1")
            check("the board 棋盘, the water 剩余水: 10 and the level 关卡: 1 are found",
                  board is not None and water is not None and level is not None)
            if board is None or water is None or level is None:
                return
            show_tree(window, "a new board")

            tiles = [board.getChildAtIndex(i) for i in range(board.childCount)]
            check(f"the board has {layout.cell_count} children", len(tiles) == layout.cell_count,
                  f"{len(tiles)} children")
            # Child i is cell i + 1, row by row; a tile's name counts its row and column from 1.
            misplaced = [
                f"{i}: {t.name}" for i, t in enumerate(tiles)
                if t.getRoleName() != "push button" or not (m := TILE_NAME.match(t.name or ""))
                or (int(m.group(1)) - 1, int(m.group(2)) - 1) != layout.row_and_column(i + 1)
            ]
            check("every child is a tile named by its place, in board order", not misplaced,
                  "; ".join(misplaced[:5]))
            # The numbers are read in their names, which readers present; a value interface would
            # bring actions to raise and lower them, and readers do not read a label's value.
            for number in (water, level):
                check(f"{number.name} offers no value and no actions",
                      value_of(number) is None and not action_names(number),
                      f"value {value_of(number)}, actions {action_names(number)}")
            labelled_by = [
                relation.getTarget(0).name for relation in water.getRelationSet()
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            ]
            check("the water is labelled by its caption 剩余水:", labelled_by == ["剩余水:"], f"{labelled_by}")

            # A tile that one press grows, so that its new name is known beforehand.
            index = next((i for i, t in enumerate(tiles) if tile_state(t) in GROWN), None)
            check("the board has a tile that a press grows", index is not None)
            if index is None:
                return
            tile = tiles[index]
            row, col = layout.row_and_column(index + 1)
            grown = f"第 {row + 1} 行第 {col + 1} 列：{GROWN[tile_state(tile)]}"
            press(tile)
            check("pressing a tile by its action spends one unit of water",
                  wait_for(lambda: water.name == "剩余水: 9"), f"water {water.name}")
            check("the pressed tile's change of name is announced, for it alone",
                  wait_for(lambda: changes.tiles() == [index]), f"heard {changes.tiles()}")
            check(f"the pressed tile then reads its new name {grown}", tile.name == grown, tile.name)
            outcome = f"{grown.split('：')[1]}，剩余水 9"
            check(f"the press's outcome is shown once as a notification: {outcome}",
                  wait_for(lambda: notifications.heard == [outcome]), f"heard {notifications.heard}")

            keys_under_a_reader(layout, tiles, water)

            if after_chain:
                show_chain(layout, window, tiles, changes)

            # The reader still holds the tiles while the window goes: Esc ends the program cleanly.
            subprocess.run(["xdotool", "key", "Escape"], check=False)
            try:
                status = program.wait(timeout=GIVE_UP_AFTER_S)
            except subprocess.TimeoutExpired:
                status = None
            check("Esc then ends the program with status 0", status == 0, f"status {status}")
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait()
            if check_report.failures:
                log.seek(0)
                print("program's output:\n" + log.read().decode(errors="replace"))


def focused_tile(tiles):
    return next((i for i, t in enumerate(tiles) if t.getState().contains(pyatspi.STATE_FOCUSED)), None)


def keys_under_a_reader(layout, tiles, water):
    """A reader hears every key before the board: those it consumes (Orca's keypad commands, such
    as "where am I" on the keypad's Enter, and every key pressed with its modifier) never reach
    the board, however late the reader answers; those it lets pass play, in the order they came.
    The stand-in reader answers each key after 300 ms, three times longer than Qt's own bridge
    waits for an answer before it hands the key on. (The registry between them waits 3 s for all
    the keys it holds at once: each key combination is struck once the last has been heard.)"""
    reader = subprocess.Popen([sys.executable, os.path.join(HERE, "stand_in_reader.py"), "0.3"],
                              stdout=subprocess.PIPE, text=True)
    heard = []
    try:
        check("the stand-in reader listens to the keys",
              reader.stdout.readline().strip() == "listening")
        reader_keys(layout, tiles, water, lambda *combos: strike(reader, combos, heard))
    finally:
        reader.terminate()
        heard += reader.communicate()[0].splitlines()
        if check_report.failures:
            print("the keys struck [in brackets] and what the stand-in reader did with each:\n  "
                  + "\n  ".join(heard))


def strike(reader, combos, heard):
    """Strikes each key combination once the reader has heard every key of the one before;
    appends what the reader said of each key to `heard`."""
    for combo in combos:
        heard.append(f"[{combo}]")
        subprocess.run(["xdotool", "key", combo], check=False)
        # A press and a release for each key of the combination.
        for _ in range(2 * len(combo.split("+"))):
            heard.append(reader.stdout.readline().strip())


def reader_keys(layout, tiles, water, keys):
    keys("Tab")
    wait_for(lambda: focused_tile(tiles) is not None)
    start = focused_tile(tiles)
    check("Tab puts the focus on a tile", start is not None)
    if start is None:
        return
    spent = water.name
    # A move with the main keys after the keypad's, so that the keypad's have been handled when
    # the focus arrives: were keypad Down played, the focus would end a row lower.
    last_column = layout.row_and_column(start + 1)[1] == layout.columns - 1
    across, step = ("Left", -1) if last_column else ("Right", 1)
    keys("KP_Enter", "KP_Down", "KP_Enter", across)
    wait_for(lambda: focused_tile(tiles) not in (None, start))
    moved = focused_tile(tiles)
    check("the keypad's Enter and Down, which the reader consumes, neither press nor move; the "
          "arrow key, which it lets pass, moves",
          moved == start + step and water.name == spent,
          f"focus {start} to {moved}, water {spent} to {water.name}")
    # Keys pressed with the reader's modifier are its commands (Orca's Insert+Space opens its
    # preferences).
    back = "Right" if across == "Left" else "Left"
    # Caps Lock is the modifier of Orca's laptop layout; struck twice, it leaves the lock as it was.
    keys("Insert+space", "Insert+Return", "Insert+Down", "Caps_Lock+space", "Caps_Lock+Down",
         "Caps_Lock", back)
    wait_for(lambda: focused_tile(tiles) not in (None, moved))
    returned = focused_tile(tiles)
    check("keys with Insert or Caps Lock, the reader's modifiers, neither press nor move; "
          "the arrow key moves",
          returned == start and water.name == spent,
          f"focus {moved} to {returned}, water {spent} to {water.name}")
    keys("Return")
    check("Return presses the current tile", wait_for(lambda: water.name != spent),
          f"water {water.name}, focus on tile {focused_tile(tiles)}")


def show_chain(layout, window, tiles, changes):
    """Sets off a chain reaction, waits until the board has been still for a while, and shows it."""
    start = chain_start(layout, tiles)
    if start is None:
        print("--- this board has no full drop whose burst reaches another; no chain shown")
        return
    first, second = start
    if tile_state(tiles[second]) != "水滴 4，满":
        print(f"--- pressing {tiles[second].name} to fill it")
        press(tiles[second])
        wait_for(lambda: tile_state(tiles[second]) == "水滴 4，满")
        show_tree(window, "the board one press before the chain")
    print(f"--- pressing {tiles[first].name}; its burst reaches {tiles[second].name}")
    heard_before = len(changes.heard)
    press(tiles[first])
    wait_for(lambda: tile_state(tiles[second]) == "已清除")
    # Droplets are not in the tree, so the end of the chain shows only as names that stop changing.
    while True:
        count = len(changes.heard)
        time.sleep(1.5)
        pump()
        if len(changes.heard) == count:
            break
    announced = changes.tiles(heard_before)
    print(f"--- {len(announced)} tile name changes announced during the chain, for the tiles "
          + ", ".join("{}-{}".format(*(n + 1 for n in layout.row_and_column(i + 1)))
                      for i in announced))
    show_tree(window, "the same board after the chain")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    app = sys.argv[1]
    x_session.skip_unless_installed("Xvfb", "xvfb")
    x_session.require(["openbox", "xdotool", "dbus-daemon", "/usr/libexec/at-spi-bus-launcher"],
                      "openbox xdotool dbus-daemon at-spi2-core")
    if pyatspi is None:
        sys.exit("FAILED: pyatspi is missing (package python3-pyatspi)")
    layout = window_layout.load(app)
    with x_session.Session() as session:
        session.start_private_bus()
        session.start_x()
        for name in ("QT_ACCESSIBILITY", "NO_AT_BRIDGE"):
            os.environ.pop(name, None)
        # In a sanitizer build, leaks are told from Qt's own by the calls that made them, several
        # frames into Qt, which keeps no frame pointers: the slow unwinder reads past them. No
        # effect otherwise.
        x_session.add_to_sanitizer_options("LSAN_OPTIONS", "fast_unwind_on_malloc=0")
        run(app, "--after-chain" in sys.argv[2:], layout)
    check_report.finish("all screen-reader checks passed")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Orca says while the game is played with the keyboard alone: the window's title, the
current tile's name on Tab (with the board's keys) and on each arrow, a held Space pressing once and the press's outcome
with the water left, a restart's new level, the out-of-water message, and the water and the
level in flat review. Every key comes from xdotool; what Orca said is read from the SPEECH OUTPUT
lines of its debug log.

Starts a private D-Bus session bus (the accessibility bus starts on it on demand) and a private X
server, then speech-dispatcher with espeak-ng on a silent sound device, then Orca with its debug
log, then the program, so that the program finds a screen reader listening when it starts.

Usage: orca_test.py PATH_TO_VINTELLO [TRANSCRIPT]   (exit 77: skipped, Orca is not installed)
  TRANSCRIPT  also writes the keys and what Orca said to this file
"""

import os
import re
import select
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import check_report  # noqa: E402
import window_layout  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402
from screen_reader import (GIVE_UP_AFTER_S, ORCA_START_GIVE_UP_AFTER_S, Speech,  # noqa: E402
                           keep_for_failure, start_orca, start_reader, stop_orca, wait_for)

TITLE = "Vintello 单击版"
OUT_OF_WATER = "很遗憾你没有更多水资源用来挥霍了"
TILE_PLACE = re.compile(r"^第 \d+ 行第 \d+ 列：")
TILE = re.compile(r"^第 (\d+) 行第 (\d+) 列：(空|水滴 [1-3]|水滴 4，满|已清除) push button\.?$")
# What one press makes of a tile that does not burst.
GROWN = {"空": "水滴 1", "已清除": "水滴 1", "水滴 1": "水滴 2", "水滴 2": "水滴 3", "水滴 3": "水滴 4，满"}
ROWS = COLUMNS = 6
# How many times X sends a held Space before the test lets it go: the first press and its repeats,
# enough that a repeat taken for a new stroke would show.
REPEATS_HELD = 20
NEWS = "notification "
# What a press says: the tile's new state first, or the new level when it ends a cleared board
# (after the news of the old board's last droplets).
PRESS_OUTCOME = re.compile(r"^notification (空|水滴 [1-4]|已清除)|第 \d+ 关")


def tile_spoken(text):
    match = TILE.match(text)
    return (int(match.group(1)), int(match.group(2)), match.group(3)) if match else None


def held_space(window, speech):
    """Holds Space down until X has repeated it a few times, then lets it go."""
    # xev sees the window's keys as the program does; a repeat comes as a release and a press.
    watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", window, "-event", "keyboard"],
                               stdout=subprocess.PIPE, text=True)
    try:
        presses = 0
        speech.record()
        speech.transcript.append(("key", "space, held down until X has repeated it"))
        subprocess.run(["xdotool", "keydown", "space"], check=True)
        deadline = time.monotonic() + GIVE_UP_AFTER_S
        while presses < REPEATS_HELD and time.monotonic() < deadline:
            ready, _, _ = select.select([watcher.stdout], [], [], 1)
            if ready:
                line = watcher.stdout.readline()
                if not line:
                    break
                presses += line.startswith("KeyPress event")
        return presses
    finally:
        subprocess.run(["xdotool", "keyup", "space"], check=True)
        speech.transcript.append(("key", "space, let go"))
        watcher.terminate()
        watcher.wait()


def to_a_tile_that_grows(speech, row, column, state):
    """From the tile at `row`, `column` holding `state`, walks the board row by row, one arrow at a
    time, to the first tile that a press grows rather than bursts; returns its row, column and
    state (the last tile reached, if every one is full)."""
    across = "Right" if column < COLUMNS else "Left"
    for _ in range(ROWS * COLUMNS - 1):
        if state != "水滴 4，满":
            break
        at_edge = column == (COLUMNS if across == "Right" else 1)
        key = ("Down" if row < ROWS else "Up") if at_edge else across
        if at_edge:
            across = "Left" if across == "Right" else "Right"
        mark = speech.mark()
        speech.key(key)
        spoken = speech.wait(mark, lambda t: tile_spoken(t) is not None
                             and tile_spoken(t)[:2] != (row, column))
        if spoken is None:
            break
        row, column, state = tile_spoken(spoken)
    return row, column, state


def where_am_i(speech, level_and_water):
    """Orca's "where am I" (the keypad's Enter) on a tile says its place and state, then the level
    and the water."""
    mark = speech.mark()
    speech.key("KP_Enter")
    said = speech.wait(mark, lambda t: level_and_water in t)
    check(f"where am I on the tile says its place, its state and {level_and_water}",
          said is not None and any(TILE_PLACE.match(t) for t in speech.since(mark)),
          f"said {speech.since(mark)}")


def learn_mode(speech, game):
    """In Orca's learn mode every key is Orca's: Space presses nothing, and Esc, Orca's way out
    of learn mode, leaves the window open."""
    mark = speech.mark()
    speech.key("Insert+h")
    check("Insert+H: Orca enters its learn mode",
          speech.wait(mark, lambda t: t.startswith("Entering learn mode")) is not None,
          f"said {speech.since(mark)}")
    speech.key("space")
    mark = speech.mark()
    speech.key("Escape")
    check("Esc: Orca leaves its learn mode",
          speech.wait(mark, lambda t: t.startswith("Exiting learn mode")) is not None,
          f"said {speech.since(mark)}")
    check("and the window stays open", game.poll() is None, f"status {game.poll()}")


def play(app, speech, output, layout):
    # Orca first; the game then finds a screen reader listening and shows its window to it.
    mark = speech.mark()
    game = subprocess.Popen([app], stdout=output, stderr=subprocess.STDOUT)
    try:
        check("Orca presents the window as a frame with its title",
              speech.wait(mark, lambda t: t.startswith(f"{TITLE} frame")) is not None,
              f"said {speech.since(mark)}")
        check("and then the button that has the focus",
              speech.wait(mark, lambda t: t.startswith("重新开始 push button")) is not None)
        window = wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--pid", str(game.pid), "--name", TITLE],
            capture_output=True, text=True).stdout.split())
        if window is None:
            check("the window is found", False)
            return game
        window = window[0]

        mark = speech.mark()
        speech.key("Insert+KP_Enter")
        check("Orca's command that reads the title reads it",
              speech.wait(mark, lambda t: t == TITLE) is not None, f"said {speech.since(mark)}")

        # Tab onto the board, then the arrows: each says the new current tile, once; on the way
        # in, the board's keys follow the tile, as a button's description follows its name.
        keys_said = f"{layout.board_description}."
        expected = [(1, 1), (1, 2), (2, 2)]
        tiles = []
        for key, place in zip(["Tab", "Right", "Down"], expected):
            mark = speech.mark()
            speech.key(key)
            spoken = speech.wait(mark, lambda t: tile_spoken(t) is not None)
            tile = tile_spoken(spoken) if spoken else None
            check(f"{key} says the tile in row {place[0]}, column {place[1]}",
                  tile is not None and tile[:2] == place, f"said {speech.since(mark)}")
            if tile is None:
                return game
            if key == "Tab":
                # Said after the tile: waited for, or a slow reader says it after the next key.
                speech.wait(mark, lambda t: t == keys_said)
            tiles.append((mark, tile))
        # Anything said late lands after the next key: every stretch holds that one name alone,
        # and the first one the board's keys after it.
        for index, (mark, tile) in enumerate(tiles):
            end_mark = tiles[index + 1][0] if index + 1 < len(tiles) else speech.mark()
            said = [t for t in speech.said()[mark:end_mark] if not t.endswith(" ")]
            expected = 2 if index == 0 else 1
            check(f"and says it once, and nothing else: row {tile[0]}, column {tile[1]}"
                  + (", then the board's keys" if index == 0 else ""),
                  len(said) == expected and tile_spoken(said[0]) is not None
                  and (index > 0 or said[1] == keys_said), f"said {said}")

        # A tile that a press grows without bursting, so that the whole outcome is known.
        row, column, state = tiles[-1][1]
        for _ in range(layout.columns):
            if state != "水滴 4，满":
                break
            mark = speech.mark()
            speech.key("Right" if column < layout.columns else "Left")
            spoken = speech.wait(mark, lambda t: tile_spoken(t) is not None)
            if spoken is None:
                check("a move to a tile that does not burst is spoken", False)
                return game
            row, column, state = tile_spoken(spoken)
        outcome = f"{NEWS}{GROWN[state]}，剩余水 9."

        # Held down, Space presses once: the press's outcome and the water left, said once.
        mark = speech.mark()
        repeats = held_space(window, speech)
        check("X repeated the held Space", repeats >= REPEATS_HELD, f"{repeats} key presses")
        check(f"the press says the tile's new state and the water: {outcome}",
              speech.wait(mark, lambda t: t == outcome) is not None, f"said {speech.since(mark)}")
        # Orca's title command as a marker: what the press made it say has all been said before.
        speech.key("Insert+KP_Enter")
        speech.wait(mark, lambda t: t == TITLE)
        said = speech.since(mark)
        check("the held key pressed once: one outcome said, no other news",
              [t for t in said if t.startswith(NEWS)] == [outcome], f"said {said}")

        where_am_i(speech, "第 1 关，剩余水 9")
        for key, first, last in (("r", f"第 {row} 行：", None), ("c", f"第 {column} 列：", None),
                                 ("b", "第 1 行：", "第 6 行：")):
            mark = speech.mark()
            speech.key(key)
            check(f"{key.upper()} reads {first}..." + (f" to {last}..." if last else ""),
                  speech.wait(mark, lambda t, first=first: t.startswith(f"{NEWS}{first}"))
                  is not None and (last is None or speech.wait(mark, lambda t, last=last: last in t)),
                  f"said {speech.since(mark)}")
        learn_mode(speech, game)
        # Learn mode had the Space: the water is as it was.
        where_am_i(speech, "第 1 关，剩余水 9")

        # News close together: a press, then at once a move to 按钮1 and a press of it. The
        # press's outcome and the new level with its 10 units of water are each said once, in
        # that order.
        state = GROWN[state]
        row, column, state = to_a_tile_that_grows(speech, row, column, state)
        outcome = f"{NEWS}{GROWN.get(state, state)}，剩余水 8."
        new_level = f"{NEWS}第 1 关，剩余水 10."
        mark = speech.mark()
        speech.key("space Tab space")
        check("a press, Tab and a press of 重新开始 say the new level",
              speech.wait(mark, lambda t: t == new_level) is not None, f"said {speech.since(mark)}")
        speech.key("Insert+KP_Enter")
        speech.wait(mark, lambda t: t == TITLE)
        said = [t for t in speech.since(mark) if t.startswith(NEWS)]
        check("the press's outcome and the new level, each once, in order",
              said == [outcome, new_level], f"said {said}")

        # Back to the board, where the current tile is still the one pressed.
        mark = speech.mark()
        speech.key("Tab")
        spoken = speech.wait(mark, lambda t: tile_spoken(t) is not None)
        check("Tab back to the board says the current tile",
              spoken is not None and tile_spoken(spoken)[:2] == (row, column), f"said {spoken}")
        check("and the board's keys again",
              speech.wait(mark, lambda t: t == keys_said) is not None, f"said {speech.since(mark)}")

        # Space, one stroke at a time, until the water runs out: each press says its outcome.
        out_of_water = f"{NEWS}{OUT_OF_WATER}."
        said = None
        for _ in range(200):
            mark = speech.mark()
            speech.key("space")
            said = speech.wait(mark, lambda t: t == out_of_water or PRESS_OUTCOME.search(t))
            if said is None or said == out_of_water:
                break
        check("pressing with no water left says the out-of-water message",
              said == out_of_water, f"said {speech.since(mark)}")
        speech.key("Insert+KP_Enter")
        speech.wait(mark, lambda t: t == TITLE)
        said = [t for t in speech.since(mark) if t.startswith(NEWS)]
        # Droplets of an earlier press may still be flying: their news may come after it.
        check("once, and no press after it", said.count(out_of_water) == 1 and not any(
            PRESS_OUTCOME.search(t) for t in said), f"said {said}")

        # Flat review reads the water and the level with their captions, line by line. (Droplets
        # of the last presses may still pay water back, so the water read is any number.)
        wanted = {"剩余水": re.compile(r"剩余水: \d+"), "关卡": re.compile(r"关卡: \d+")}
        mark = speech.mark()
        found = set()
        for key in ["KP_Up"] + ["KP_Page_Up"] * 10:
            line = speech.mark()
            speech.key(key)
            speech.wait(line, lambda t: True)
            found = {name for name, number in wanted.items()
                     if any(number.search(t) for t in speech.since(mark))}
            if found == set(wanted):
                break
        check("flat review reads 剩余水 and 关卡 with their numbers", found == set(wanted),
              f"said {speech.since(mark)}")

        # Esc ends the program cleanly while Orca still holds its objects (and, in a sanitizer
        # build, without a leak).
        speech.key("Escape")
        try:
            status = game.wait(timeout=GIVE_UP_AFTER_S)
        except subprocess.TimeoutExpired:
            status = None
        check("Esc then ends the program with status 0", status == 0, f"status {status}")
        speech.record()
    except BaseException:
        speech.record()
        raise
    return game


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    app = sys.argv[1]
    transcript = sys.argv[2] if len(sys.argv) > 2 else None
    for command in ("/usr/bin/orca", "speech-dispatcher", "espeak-ng"):
        x_session.skip_unless_installed(command, "orca speech-dispatcher espeak-ng")
    x_session.require(["Xvfb", "openbox", "xdotool", "xev", "dbus-daemon",
                       "/usr/libexec/at-spi-bus-launcher"],
                      "xvfb openbox xdotool x11-utils dbus-daemon at-spi2-core")
    layout = window_layout.load(app)
    for name in ("QT_ACCESSIBILITY", "NO_AT_BRIDGE", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        os.environ.pop(name, None)
    # In a sanitizer build, leaks are told from Qt's own by the calls that made them, several
    # frames into Qt, which keeps no frame pointers: the slow unwinder reads past them. No
    # effect otherwise.
    x_session.add_to_sanitizer_options("LSAN_OPTIONS", "fast_unwind_on_malloc=0")
    with x_session.Session() as session:
        session.start_private_bus()
        session.start_x()
        home = session.path("home")
        os.mkdir(home)
        listen_and_play(app, layout, home, transcript)
    if not check_report.failures:
        # A desktop session of its own, where the accessibility bus runs and no reader yet.
        with x_session.Session() as session:
            session.start_private_bus()
            session.start_x()
            session.start_accessibility_bus()
            home = session.path("home")
            os.mkdir(home)
            reader_comes_later(app, home, transcript)
    check_report.finish("all checks of what Orca said passed")


def reader_comes_later(app, home, transcript):
    """The game started before Orca, then Orca stopped and started again: each Orca hears the
    board, and the keys still play."""
    speech = Speech(os.path.join(home, "orca-debug.log"))
    game = server = orca = again = None
    program_output = tempfile.TemporaryFile()
    try:
        game = subprocess.Popen([app], stdout=program_output, stderr=subprocess.STDOUT)
        window = x_session.find_window(pid=game.pid)
        check("the game's window is shown before any reader runs", window is not None)
        if window is None:
            return
        server, orca = start_reader(home, speech)
        check("Orca has found the game",
              wait_for(speech.ready, ORCA_START_GIVE_UP_AFTER_S) is not None)
        if check_report.failures:
            return
        mark = speech.mark()
        speech.key("Tab")
        spoken = speech.wait(mark, lambda t: tile_spoken(t) is not None)
        check("Orca started after the game: Tab says a tile",
              spoken is not None and tile_spoken(spoken)[:2] == (1, 1), f"said {speech.since(mark)}")

        # Orca stopped, then started anew with a log of its own.
        stop_orca(orca)
        speech.record()
        again = Speech(os.path.join(home, "orca-again-debug.log"))
        orca = start_orca(home, again.log)
        check("Orca starts again and speaks",
              wait_for(again.ready, ORCA_START_GIVE_UP_AFTER_S) is not None)
        mark = again.mark()
        again.key("Right")
        spoken = again.wait(mark, lambda t: tile_spoken(t) is not None)
        check("after Orca's restart the arrow moves and Orca says the tile",
              spoken is not None and tile_spoken(spoken)[:2] == (1, 2), f"said {again.since(mark)}")
        if spoken is None:
            return
        state = tile_spoken(spoken)[2]
        mark = again.mark()
        again.key("space")
        outcome = again.wait(mark, lambda t: PRESS_OUTCOME.search(t))
        check("and Space presses the tile: Orca says the outcome with the water left",
              outcome is not None and "剩余水 9" in outcome, f"said {again.since(mark)} ({state})")
        again.record()
        speech.transcript += [("key", "(Orca stopped and started again)")] + again.transcript
    finally:
        logs = [speech.log, again.log if again else None]
        end_run((game, orca, server), speech, program_output, logs, transcript, "a",
                "\nThe game started first, Orca after it, then Orca restarted:\n\n")


def listen_and_play(app, layout, home, transcript):
    """Starts speech-dispatcher and Orca with HOME as their home, and plays."""
    log = os.path.join(home, "orca-debug.log")
    speech = Speech(log)
    server = orca = game = None
    program_output = tempfile.TemporaryFile()
    try:
        server, orca = start_reader(home, speech)
        if not check_report.failures:
            game = play(app, speech, program_output, layout)
    finally:
        end_run((game, orca, server), speech, program_output, [log], transcript, "w",
                "The keys sent with xdotool [in brackets], and what Orca said after each\n"
                "(the SPEECH OUTPUT lines of its debug log; its echo of keys left out).\n\n")


def end_run(processes, speech, program_output, logs, transcript, mode, heading):
    """Ends the game, Orca and speech-dispatcher; writes the keys and what Orca said to the
    transcript, where one is asked for; after a failure, shows the program's output and keeps
    Orca's logs."""
    game, orca, server = processes
    stop_orca(orca)
    for process in (game, server):
        x_session.end_process(process)
    if transcript:
        with open(transcript, mode, encoding="utf-8") as f:
            f.write(heading)
            for kind, text in speech.transcript:
                f.write(f"[{text}]\n" if kind == "key" else f"    Orca: {text}\n")
    if check_report.failures:
        program_output.seek(0)
        print("program's output:\n" + program_output.read().decode(errors="replace"))
        for log in filter(None, logs):
            if kept := keep_for_failure(log, os.path.basename(log)):
                print(f"Orca's debug log: {kept}")


if __name__ == "__main__":
    main()

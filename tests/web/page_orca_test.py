#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Orca says of the page in Chromium and in Firefox ESR, played with the keyboard alone: on
the way onto the board the current tile and the board's keys, once; each arrow's tile without
them; a press's outcome, a chain and a new level from the live region; nothing from Enter on
重新开始; the board's keys again on the way back; each row once in browse mode; and the closed
line when Esc ends the game. Prints what Orca said in each browser.

Serves the page's test build with every draw 4 (full drops almost everywhere, so that presses set
off chains), and for each browser starts a private session bus and X server, speech-dispatcher
and Orca, then the browser with its accessibility on.

Usage: page_orca_test.py SITE_DIR   (exit 77: skipped, Orca or both browsers are not installed)
"""

import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import check_report  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402
from screen_reader import Speech, keep_for_failure, start_reader, stop_orca  # noqa: E402

BOARD_KEYS = "6 × 6 个格子：方向键移动，空格键或回车键按下格子，R 读本行，C 读本列，B 读整个棋盘；满的水滴会爆开."
# A tile as Orca reads a cell of the page's grid.
TILE = re.compile(r"^第 (\d+) 行第 (\d+) 列：(空|水滴 [1-3]|水滴 4，满|已清除)\.?$")
CHAIN = re.compile(r"^连锁爆开 \d+ 个水滴，.*剩余水 \d+$")
NEW_LEVEL = re.compile(r"第 2 关，剩余水 \d+$")
RESTARTED = "第 1 关"
CLOSED = "Vintello 已关闭。重新加载页面即可再玩。"
# Orca's command that reads the window's title: said after a stretch, it marks the stretch's end.
TITLE_COMMAND = "Insert+KP_Enter"
ROWS = COLUMNS = 6


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    last_request = [0.0]  # when the page last asked for a file, by time.monotonic()

    def log_message(self, *args):
        QuietHandler.last_request[0] = time.monotonic()


def serve(site):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stretch(speech, mark):
    """What Orca said since `mark`, up to its reading of the window's title, asked for now: Orca
    speaks in the order of the events it gets, so all that came before is said before it."""
    end = speech.mark()
    speech.key(TITLE_COMMAND)
    if speech.wait(end, lambda t: t.startswith("Vintello")) is None:
        return speech.since(mark)
    said = speech.since(mark)
    return said[:max(i for i, t in enumerate(said) if t.startswith("Vintello"))]


def tiles(said):
    """The (row, column) of each tile that was said, in order."""
    return [tuple(map(int, m.groups()[:2])) for m in map(TILE.match, said) if m]


def to_board(speech):
    """Tabs until the focus is on the board; what was said on the last Tab, or None."""
    for _ in range(4):
        mark = speech.mark()
        speech.key("Tab")
        said = speech.wait(
            mark, lambda t: t == BOARD_KEYS or TILE.match(t) is not None or "push button" in t)
        if said is None:
            return None
        if "push button" not in said:
            # The board's keys come after the tile; a slow reader says them a little later.
            speech.wait(mark, lambda t: t == BOARD_KEYS)
            return stretch(speech, mark)
    return None


def to_button(speech):
    mark = speech.mark()
    speech.key("shift+Tab")
    return speech.wait(mark, lambda t: "push button" in t) is not None


def unmount_document_portal():
    """Unmounts what the desktop portals that Chromium wakes on the session's bus mount in the
    runtime folder, which the session removes as it ends."""
    doc = os.path.join(os.environ.get("XDG_RUNTIME_DIR", ""), "doc")
    unmount = shutil.which("fusermount3") or shutil.which("fusermount")
    if unmount:
        subprocess.run([unmount, "-u", "-z", doc], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)


def chromium(url, home):
    command = ["chromium", "--force-renderer-accessibility", "--no-first-run", "--test-type",
               "--no-default-browser-check", f"--user-data-dir={home}/chromium", "--lang=zh-CN",
               "--accept-lang=zh-CN", "--disable-features=Translate", "--window-size=1000,700",
               url]
    # Chromium's sandbox needs a user namespace that root is not given here.
    if os.geteuid() == 0:
        command.insert(-1, "--no-sandbox")
    return command, {}


# A Firefox profile that starts on the page alone: no welcome, no notice of data it would send,
# no question of the default browser; pages asked for in Chinese.
FIREFOX_PREFERENCES = {
    "browser.aboutwelcome.enabled": "false",
    "browser.shell.checkDefaultBrowser": "false",
    "browser.startup.homepage_override.mstone": '"ignore"',
    "browser.sessionstore.resume_from_crash": "false",
    "datareporting.policy.dataSubmissionEnabled": "false",
    "toolkit.telemetry.reportingpolicy.firstRun": "false",
    "intl.accept_languages": '"zh-CN"',
}


def firefox(url, home):
    profile = os.path.join(home, "firefox")
    os.mkdir(profile)
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
        for name, value in FIREFOX_PREFERENCES.items():
            f.write(f'user_pref("{name}", {value});\n')
    return (["firefox-esr", "--no-remote", "--profile", profile, "--width", "1000", "--height", "700",
             url],
            # Firefox's accessibility on from its start, as GNOME starts its programs.
            {"GNOME_ACCESSIBILITY": "1"})


BROWSERS = {"chromium": (chromium, "chromium"), "firefox": (firefox, "firefox-esr")}


def play(speech, browser, url, home):
    command, env = BROWSERS[browser][0](url, home)
    process = subprocess.Popen(command, env=dict(os.environ, HOME=home, **env),
                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        check(f"{browser}: Orca says the page has loaded",
              speech.wait(0, lambda t: t == "Finished loading Vintello 单击版.") is not None,
              f"said {speech.since(0)}")
        # Once the page has stopped asking for files: its service worker fetches them all after
        # the first board, and a key pressed meanwhile was seen to leave Orca waiting for a load.
        x_session.wait_for(lambda: time.monotonic() - QuietHandler.last_request[0] > 2, 30)
        # The keys go to the window that has the focus: the browser's, once it is shown and
        # activated.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                 browser], capture_output=True, text=True).stdout.split()
        check(f"{browser}: the browser's window is found", bool(window))
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window[-1]], check=False)
        play_board(speech, browser)
    finally:
        speech.record()
        x_session.end_process(process)


def play_board(speech, browser):
    said = to_board(speech)
    check(f"{browser}: Tab onto the board says the current tile, row 1, column 1",
          said is not None and tiles(said) == [(1, 1)], f"said {said}")
    check("and the board's keys, once", said is not None and said.count(BOARD_KEYS) == 1,
          f"said {said}")

    for key, place in (("Right", (1, 2)), ("Down", (2, 2))):
        mark = speech.mark()
        speech.key(key)
        speech.wait(mark, lambda t: TILE.match(t) is not None)
        said = stretch(speech, mark)
        check(f"{key} says the tile in row {place[0]}, column {place[1]}, alone",
              tiles(said) == [place], f"said {said}")
        check("without the board's keys", BOARD_KEYS not in said, f"said {said}")

    mark = speech.mark()
    speech.key("space")
    check("Space says the press's outcome and the water",
          speech.wait(mark, lambda t: t == "已清除，剩余水 9") is not None,
          f"said {speech.since(mark)}")
    check("and the chain, once its droplets are gone",
          speech.wait(mark, lambda t: CHAIN.match(t) is not None) is not None,
          f"said {speech.since(mark)}")

    # Row 4, column 5 holds a full drop whose chain clears the board.
    mark = speech.mark()
    speech.key("ctrl+End Up Up Left")
    check("the keys reach row 4, column 5",
          speech.wait(mark, lambda t: tiles([t]) == [(4, 5)]) is not None,
          f"said {speech.since(mark)}")
    mark = speech.mark()
    speech.key("Return")
    check("Enter's chain clears the board and the next level is told",
          speech.wait(mark, lambda t: NEW_LEVEL.search(t) is not None) is not None,
          f"said {speech.since(mark)}")

    check("Shift+Tab reaches 重新开始", to_button(speech))
    mark = speech.mark()
    speech.key("Return")
    said = stretch(speech, mark)
    check("Enter on 重新开始 starts nothing over", not any(RESTARTED in t for t in said),
          f"said {said}")

    said = to_board(speech)
    check("back onto the board, the current tile and the board's keys once again",
          said is not None and tiles(said) == [(4, 5)] and said.count(BOARD_KEYS) == 1,
          f"said {said}")

    # Browse mode, where the arrows read the page line by line: above 重新开始 lies the board,
    # read a row at a time from the bottom up. Each Up once the row before has been said to its
    # end; the title is asked for after the last alone: a command other than the arrows, struck
    # while Orca still handled the caret's move, had Orca take the move for the page's own and
    # turn to focus mode on the tile under the caret.
    check("Shift+Tab reaches 重新开始 again", to_button(speech))
    start = speech.mark()
    for row in range(ROWS, 0, -1):
        mark = speech.mark()
        speech.key("Up")
        check(f"browse mode: Up reads row {row}",
              speech.wait(mark, lambda t: tiles([t]) == [(row, COLUMNS)]) is not None,
              f"said {speech.since(mark)}")
    said = stretch(speech, start)
    # The title command itself may reach Orca while it still handles the last move; it then turns
    # to focus mode on the tile under the caret, says that tile again and "Focus mode". That
    # reading is the command's, not browse mode's.
    if len(said) >= 2 and said[-1] == "Focus mode" and tiles(said[-2:-1]):
        said = said[:-2]
    check("each row once, each tile once, from the bottom up",
          tiles(said) == [(row, column) for row in range(ROWS, 0, -1)
                          for column in range(1, COLUMNS + 1)], f"said {said}")

    mark = speech.mark()
    speech.key("Escape")
    check("Esc: the closed line is said", speech.wait(mark, lambda t: t == CLOSED) is not None,
          f"said {speech.since(mark)}")


def hear(browser, url):
    """Plays the page in `browser` with Orca listening, in a session of its own."""
    with x_session.Session() as session:
        # The bus's own messages (Chromium asks it for desktop portals that are not there) kept
        # out of the test's output.
        session.start_private_bus(log=session.path("bus.log"))
        session.start_x()
        home = session.path("home")
        os.mkdir(home)
        log = os.path.join(home, "orca-debug.log")
        speech = Speech(log)
        speech_server = orca = None
        failures = check_report.failures
        try:
            speech_server, orca = start_reader(home, speech)
            if check_report.failures == failures:
                play(speech, browser, url, home)
        finally:
            stop_orca(orca)
            x_session.end_process(speech_server)
            unmount_document_portal()
            print(f"what Orca said in {browser}:")
            for kind, text in speech.transcript:
                print(f"  [{text}]" if kind == "key" else f"    {text}")
            if check_report.failures > failures and (
                    kept := keep_for_failure(log, f"page-orca-{browser}-debug.log")):
                print(f"Orca's debug log: {kept}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    for command in ("/usr/bin/orca", "speech-dispatcher", "espeak-ng"):
        x_session.skip_unless_installed(command, "orca speech-dispatcher espeak-ng")
    x_session.require(["Xvfb", "openbox", "xdotool", "dbus-daemon",
                       "/usr/libexec/at-spi-bus-launcher"],
                      "xvfb openbox xdotool dbus-daemon at-spi2-core")
    browsers = [name for name, (_, command) in BROWSERS.items() if shutil.which(command)]
    for name, (_, command) in BROWSERS.items():
        if name not in browsers:
            print(f"SKIPPED in {name}: {command} is not installed; web/check-web installs it")
    if not browsers:
        sys.exit(77)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/?draws=4"
    for browser in browsers:
        hear(browser, url)
    server.shutdown()
    check_report.finish("all checks of what Orca said of the page passed")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Orca says of the page in Chromium, played with the keyboard alone: the board's keys once
as the focus comes onto the board, and again when it comes back; each arrow's tile without them;
a press's outcome from the live region.

Serves the page's test build with every draw 1 (a board of drops of size 1), starts a private
session bus and X server, speech-dispatcher and Orca, then Chromium with its accessibility on.

Usage: page_orca_test.py SITE_DIR   (exit 77: skipped, Orca or Chromium is not installed)
"""

import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import check_report  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402
from screen_reader import Speech, start_reader  # noqa: E402

BOARD_KEYS = "6 × 6 个格子：方向键移动，空格键或回车键按下格子；满的水滴会爆开."
# A tile as Orca reads a cell of the page's grid.
TILE = re.compile(r"^第 (\d+) 行第 (\d+) 列：(空|水滴 [1-3]|水滴 4，满|已清除)\.?$")
# Orca's command that reads the window's title: said after a stretch, it marks the stretch's end.
TITLE_COMMAND = "Insert+KP_Enter"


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
            return stretch(speech, mark)
    return None


def unmount_document_portal():
    """Unmounts what the desktop portals that Chromium wakes on the session's bus mount in the
    runtime folder, which the session removes as it ends."""
    doc = os.path.join(os.environ.get("XDG_RUNTIME_DIR", ""), "doc")
    unmount = shutil.which("fusermount3") or shutil.which("fusermount")
    if unmount:
        subprocess.run([unmount, "-u", "-z", doc], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)


def play(speech, url, home):
    browser = subprocess.Popen(
        ["chromium", "--force-renderer-accessibility", "--no-first-run", "--test-type",
         "--no-default-browser-check", f"--user-data-dir={home}/chromium", "--lang=zh-CN",
         "--window-size=1000,700", url]
        # Chromium's sandbox needs a user namespace that root is not given here.
        + (["--no-sandbox"] if os.geteuid() == 0 else []),
        env=dict(os.environ, HOME=home), stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        check("Orca says the page has loaded",
              speech.wait(0, lambda t: t == "Finished loading Vintello 单击版.") is not None,
              f"said {speech.since(0)}")
        # Once the page has stopped asking for files: its service worker fetches them all after
        # the first board, and a key pressed meanwhile was seen to leave Orca waiting for a load.
        x_session.wait_for(lambda: time.monotonic() - QuietHandler.last_request[0] > 2, 30)
        # The keys go to the window that has the focus: the browser's, once it is shown and
        # activated.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                 "chromium"], capture_output=True, text=True).stdout.split()
        check("the browser's window is found", bool(window))
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window[-1]], check=False)

        said = to_board(speech)
        check("Tab onto the board says the board's keys, once",
              said is not None and said.count(BOARD_KEYS) == 1, f"said {said}")
        check("and the current tile", said is not None and any(TILE.match(t) for t in said),
              f"said {said}")

        for key, place in (("Right", ("1", "2")), ("Down", ("2", "2"))):
            mark = speech.mark()
            speech.key(key)
            spoken = speech.wait(mark, lambda t: TILE.match(t) is not None)
            said = stretch(speech, mark)
            check(f"{key} says the tile in row {place[0]}, column {place[1]}",
                  spoken is not None and TILE.match(spoken).groups()[:2] == place, f"said {said}")
            check("without the board's keys", BOARD_KEYS not in said, f"said {said}")

        mark = speech.mark()
        speech.key("space")
        check("Space says the press's outcome and the water",
              speech.wait(mark, lambda t: t == "水滴 2，剩余水 9") is not None,
              f"said {speech.since(mark)}")

        mark = speech.mark()
        speech.key("shift+Tab")
        speech.wait(mark, lambda t: "push button" in t)
        said = to_board(speech)
        check("back onto the board, the board's keys once again",
              said is not None and said.count(BOARD_KEYS) == 1, f"said {said}")
    finally:
        speech.record()
        x_session.end_process(browser)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    for command in ("/usr/bin/orca", "speech-dispatcher", "espeak-ng"):
        x_session.skip_unless_installed(command, "orca speech-dispatcher espeak-ng")
    x_session.skip_unless_installed("chromium", "chromium")
    x_session.require(["Xvfb", "openbox", "xdotool", "dbus-daemon",
                       "/usr/libexec/at-spi-bus-launcher"],
                      "xvfb openbox xdotool dbus-daemon at-spi2-core")
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/?draws=1"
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
        try:
            speech_server, orca = start_reader(home, speech)
            if not check_report.failures:
                play(speech, url, home)
        finally:
            for process in (orca, speech_server):
                x_session.end_process(process)
            unmount_document_portal()
            if check_report.failures:
                print("what Orca said:")
                for kind, text in speech.transcript:
                    print(f"  [{text}]" if kind == "key" else f"    {text}")
                if os.path.exists(log):
                    kept = os.path.join(tempfile.gettempdir(), "vintello-page-orca-debug.log")
                    shutil.copy(log, kept)
                    print(f"Orca's debug log: {kept}")
    server.shutdown()
    check_report.finish("all checks of what Orca said of the page passed")


if __name__ == "__main__":
    main()

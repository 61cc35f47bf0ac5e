#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Closing the window in the middle of a chain reaction, once by Esc and once by the window
manager's close (what the close button does): the program exits with status 0 and frees its game
state exactly once, counted by gdb from outside; built with AddressSanitizer, it also exits
without a leak or error report from LeakSanitizer. Starts its own Xvfb and openbox and ends all
it started.

Usage: shutdown_test.py PATH_TO_VINTELLO      (exit 77: skipped, no Xvfb)
"""

import os
import re
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import check_report  # noqa: E402
import window_layout  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402

# At most this many full drops are pressed before the close.
PRESSES = 10

# gdb counts the calls of ReleaseGameState (breakpoint 1) and the droplets still on the stage
# when the window closed (2 and 3); the first press (4) stops the program, and the rest of the
# input and the close are sent while it stands at the breakpoint.
GDB_SCRIPT = """set pagination off
set confirm off
set breakpoint pending on
break vintello::ReleaseGameState
commands
silent
continue
end
break vintello::Stage::CreateObject
commands
silent
continue
end
break vintello::Stage::DestroyObject
commands
silent
continue
end
break vintello::StageWidget::mousePressEvent
commands
silent
disable 4
shell {input}
continue
end
run
info breakpoints
print $_exitcode
"""


class Shutdown:
    def __init__(self, app, session, layout):
        self.app, self.session, self.layout = app, session, layout
        self.window = None
        self.full_drops = []
        self.input = session.path("input.sh")

    def read_full_drops(self):
        """The stage's tiles, by how much drop green the middle of each shows: about 1900 of the
        44 x 44 pixels looked at for a full drop, 1700 for a size-3 drop and far less for the
        others. None until the board has been drawn."""
        stage = self.layout.stage
        picture = x_session.grab(self.window).crop(stage.left, stage.top, stage.width, stage.height)
        green = window_layout.green_in_cells(self.layout, picture, window_layout.is_drop_green,
                                             margin=8)
        if sum(green.values()) <= 1000:
            return []
        return [cell for cell in self.layout.cells() if green[cell] > 1800]

    def find_board_with_full_drops(self):
        """Waits for the window in its place and its first board, starting over until a board
        has a full drop."""
        self.window = x_session.find_window()
        if self.window is None:
            print("the window did not show")
            return False
        restart = self.layout.place("按钮1").middle
        for attempt in range(1, 201):
            self.full_drops = self.read_full_drops()
            # The program centres its frame once the window manager has framed the window; until
            # then the window may still move under the pointer.
            if self.full_drops and self.session.window_centred(self.window):
                print(f"   full drops at start: {' '.join(map(str, self.full_drops))}")
                return True
            if attempt % 20 == 0:
                x_session.xdotool("mousemove", "--window", self.window, *restart, "click", 1)
        print("no board with a full drop appeared")
        return False

    def write_presses_and_close(self, method):
        """Presses every full drop (water allowing), each burst throwing four droplets into the
        next drops, then closes the window by METHOD, all as one burst of input."""
        lines = ["#!/bin/sh"]
        for cell in self.full_drops[:PRESSES]:
            x, y = self.layout.cell_middle(cell)
            lines.append(f"xdotool mousemove --window {self.window} {x} {y} click 1")
        lines.append({"esc": "xdotool key Escape",
                      "close-button": f"wmctrl -i -c {self.window}"}[method])
        with open(self.input, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(self.input, 0o755)

    # The input goes out while the program is held still, so that all of it waits in its queue
    # and the close is handled right after the bursts, while their droplets are still flying.

    def run_under_gdb(self, method):
        """Runs the program under gdb; returns whether it ran to its end, the calls of
        ReleaseGameState, the droplets on the stage at the close and the exit status."""
        script = self.session.path("count.gdb")
        with open(script, "w", encoding="utf-8") as f:
            f.write(GDB_SCRIPT.format(input=self.input))
        asan = os.environ.get("ASAN_OPTIONS")
        env = dict(os.environ, ASAN_OPTIONS=(f"{asan}:" if asan else "") + "detect_leaks=0")
        log_path = self.session.path("gdb.log")
        with open(log_path, "w") as log:
            gdb = self.session.start(["gdb", "-q", "-batch", "-nx", "-x", script, "--args", self.app],
                                     env=env, stdout=log, stderr=subprocess.STDOUT)
        if not self.find_board_with_full_drops():
            return False, 0, 0, None
        self.write_presses_and_close(method)
        # A press on the stage's corner, where no tile is: it changes nothing, and stops the
        # program at the breakpoint, which sends the rest.
        x_session.xdotool("mousemove", "--window", self.window, 0, 0, "click", 1)
        gdb.wait()
        with open(log_path, encoding="utf-8", errors="replace") as f:
            log = f.read()
        release_calls = hits(log, 1)
        in_flight = hits(log, 2) - 1 - hits(log, 3)
        exit_code = re.search(r"^\$1 = (\S+)", log, re.MULTILINE)
        exit_code = exit_code[1] if exit_code else None
        print(f"   ReleaseGameState calls: {release_calls}; droplets on the stage at the close: "
              f"{in_flight}; exit status: {exit_code or 'none'}")
        ran = re.search(r"^\[Inferior 1 \(process \d+\) exited", log, re.MULTILINE) is not None
        return ran, release_calls, in_flight, exit_code

    def run_for_leaks(self, method):
        """Without a debugger, for LeakSanitizer: the program is stopped by a signal while the
        input and the close are sent."""
        log_path = self.session.path("app.log")
        with open(log_path, "w") as log:
            app = self.session.start([self.app], stdout=log, stderr=subprocess.STDOUT)
        if not self.find_board_with_full_drops():
            return False
        self.write_presses_and_close(method)
        app.send_signal(signal.SIGSTOP)
        subprocess.run([self.input], check=False)
        app.send_signal(signal.SIGCONT)
        status = app.wait()
        print(f"   exit status: {status}")
        with open(log_path, encoding="utf-8", errors="replace") as f:
            log = f.read()
        if status != 0 or re.search("LeakSanitizer|AddressSanitizer|runtime error", log):
            print(log)
            return False
        return True


def hits(gdb_log, number):
    """How often gdb's breakpoint NUMBER was hit, from its `info breakpoints`."""
    count, current = 0, None
    for line in gdb_log.splitlines():
        fields = line.split()
        if fields and fields[0].isdigit():
            current = int(fields[0])
        found = re.search(r"already hit (\d+) time", line)
        if current == number and found:
            count = int(found[1])
    return count


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    app = sys.argv[1]
    x_session.skip_unless_installed("Xvfb", "xvfb")
    x_session.require(["openbox", "xdotool", "wmctrl", "gdb", "xprop", "xwininfo", "import"],
                      "openbox xdotool wmctrl gdb x11-utils imagemagick")
    sanitized = "libasan" in subprocess.run(["ldd", app], capture_output=True, text=True).stdout
    if sanitized:
        os.environ.setdefault("LSAN_OPTIONS", "suppressions=" +
                              os.path.join(HERE, "..", "sanitizer", "lsan.supp"))
    layout = window_layout.load(app)
    with x_session.Session() as session:
        session.start_x()
        shutdown = Shutdown(app, session, layout)
        for method in ("esc", "close-button"):
            ran, release_calls, in_flight, exit_code = shutdown.run_under_gdb(method)
            check(f"{method} under gdb: the program ran to its end", ran)
            check(f"{method}: the window closed while droplets were flying", in_flight > 0)
            check(f"{method}: exit status 0", exit_code == "0")
            check(f"{method}: ReleaseGameState ran exactly once", release_calls == 1)
            if sanitized:
                check(f"{method} with LeakSanitizer: exit status 0, no leak or error report",
                      shutdown.run_for_leaks(method))
        if not sanitized:
            print("note: not an AddressSanitizer build, so no leak check here (the asan preset "
                  "has it)")
        check_report.finish("all shutdown checks passed", log=session.path("gdb.log"), last_lines=40)


if __name__ == "__main__":
    main()

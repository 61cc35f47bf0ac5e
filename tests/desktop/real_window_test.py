#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program in a real X server with a window manager: the outer frame's size and place, the
title bar's offer, Esc ending the program, and presses sent through the server reaching a tile,
a double-click counting once; Tab and the cursor keys drawing the ring around the current tile,
a held Space pressing once, a click hiding the ring; the frame kept at its size and the window
at the user's place through a drag, a full-screen spell and new themes' title bars; and under a
title bar too tall for the described outer size, the client area kept and the frame grown.
Each size and place is checked once the program and the window manager have caught up with the
frame, never while the window may still be on its way there.
Starts its own Xvfb and openbox and ends all it started.

Usage: real_window_test.py PATH_TO_VINTELLO      (exit 77: skipped, no Xvfb)
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import check_report  # noqa: E402
import window_layout  # noqa: E402
import x_session  # noqa: E402
from check_report import check  # noqa: E402
from x_session import xdotool  # noqa: E402

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
HERE = os.path.dirname(os.path.abspath(__file__))
TALL_TITLE_BAR = os.path.join(HERE, "openbox-tall-title-bar.xml")
# How far the fourth run drags the window by its title bar.
DRAG_X, DRAG_Y = -150, -90
# The ring's lines across its left side, from the outside in: black, white and black, 2 pixels
# each.
RING_SECTION = [(0, 0, 0)] * 2 + [(255, 255, 255)] * 2 + [(0, 0, 0)] * 2


def is_focus_blue(r, g, b):
    """The blue of the frame that the button shows only while it has the focus."""
    return b > r + 60 and b > g + 20


class RealWindow:
    def __init__(self, app, session, layout):
        self.app, self.session, self.layout = app, session, layout
        self.process = self.window = self.frame = None
        # The usual client area: the program lays the window out for a one-pixel border and a
        # 20-pixel title bar.
        self.designed_client = (layout.outer_width - 2, layout.outer_height - 21)
        self.centre = ((SCREEN_WIDTH - layout.outer_width) // 2,
                       (SCREEN_HEIGHT - layout.outer_height) // 2)
        self.shots = {}  # name: a picture of a control or of the stage, as it was shot

    # --- Starting, finding and ending the program ---------------------------------------------

    def start(self):
        with open(self.session.path("app.log"), "a") as log:
            self.process = self.session.start([self.app], stdout=log, stderr=subprocess.STDOUT)
        self.window = x_session.find_window(pid=self.process.pid, limit=30)
        if self.window is None:
            sys.exit("FAILED: the program's window did not show")

    def exits_on_escape(self):
        xdotool("key", "Escape")
        try:
            return self.process.wait(timeout=30) == 0
        except subprocess.TimeoutExpired:
            return False

    # --- The frame ------------------------------------------------------------------------------

    def read_frame(self):
        self.frame = x_session.window_frame(self.window)
        return self.frame

    def await_frame(self, condition):
        return x_session.await_window(self.window, condition)

    def framed(self):
        """The window manager has put its frame around the window and said how large it is."""
        return self.read_frame().top > 0

    def frame_is(self, left, top):
        """The outer frame measures the described size and has its top left corner there, in the
        window's normal state."""
        f = self.read_frame()
        return ((f.width, f.height, f.x, f.y) ==
                (self.layout.outer_width, self.layout.outer_height, left, top) and
                "_NET_WM_STATE_FULLSCREEN" not in x_session.window_states(self.window))

    def frame_is_final(self):
        return self.frame_is(*self.centre)

    def frame_at(self, left, top):
        f = self.read_frame()
        return (f.x, f.y) == (left, top)

    def is_full_screen(self):
        return "_NET_WM_STATE_FULLSCREEN" in x_session.window_states(self.window)

    def is_above(self):
        return "_NET_WM_STATE_ABOVE" in x_session.window_states(self.window)

    def show_frame(self):
        print(f"   {self.frame}")

    # --- What the window shows ------------------------------------------------------------------

    def shoot(self, name, *controls):
        """Shoots the screen once and keeps the pictures of `controls` (designed names) as
        NAME-control, in the window's client area as it is now."""
        screen = x_session.grab()
        for control in controls:
            p = self.layout.place(control)
            self.shots[f"{name}-{control}"] = screen.crop(
                self.frame.client_x + p.left, self.frame.client_y + p.top, p.width, p.height)

    def shot(self, name, control):
        return self.shots[f"{name}-{control}"]

    def shoot_start(self):
        """Takes the picture of the window as it starts, once its first paint has reached the
        screen: 标签1 shows its number in the water's green."""
        def water_shown():
            self.shoot("start", "标签1", "动画框1")
            return self.shot("start", "标签1").count(lambda r, g, b: (r, g, b) == (128, 224, 0)) > 100
        return x_session.wait_for(water_shown, poll_s=0) is not None

    def least_green_tile(self):
        """The tile with the least green on it in the picture at start: never a full drop, so
        a press on it grows it by one and throws no droplets. Returns its cell."""
        green = window_layout.green_in_cells(self.layout, self.shot("start", "动画框1"),
                                             window_layout.is_drop_green, margin=8)
        return min(self.layout.cells(), key=lambda cell: green[cell])

    def click_cell(self, cell, clicks=1):
        x, y = self.layout.cell_middle(cell)
        xdotool("mousemove", self.frame.client_x + x, self.frame.client_y + y)
        xdotool("click", "--repeat", clicks, "--delay", 60, 1)

    def button_has_focus(self, name):
        return self.shot(name, "按钮1").count(is_focus_blue) > 20

    def press_and_settle(self, clicks, name):
        """Presses the least green tile (once or as a double-click), then Tab, and waits until the
        button shows the focus: the X server and Qt keep the order of input, so the presses have
        been handled and the water label drawn by then. Keeps 标签1's picture as NAME."""
        self.click_cell(self.least_green_tile(), clicks)
        xdotool("key", "Tab")

        def settled():
            self.shoot(name, "按钮1", "标签1")
            return self.button_has_focus(name) and self.shot(name, "标签1") != self.shot("start", "标签1")
        return x_session.wait_for(settled, poll_s=0) is not None

    def window_manager_caught_up(self):
        """Waits until the window manager has handled every event that came to it before the
        call (the program's requests among them): it sets a state that we ask for only after
        those. Returns whether that came, and, when it did not, which step did not."""
        subprocess.run(["wmctrl", "-i", "-r", self.window, "-b", "add,above"], check=True)
        if not self.await_frame(self.is_above):
            return False, "the window was not put above"
        subprocess.run(["wmctrl", "-i", "-r", self.window, "-b", "remove,above"], check=True)
        if not self.await_frame(lambda: not self.is_above()):
            return False, "the window stayed above"
        return True, ""

    def caught_up(self):
        """Waits until the window manager has sent the program all it had to say, the program has
        handled every event that the server sent it before then, and the window manager every
        request that the program made while handling them: the program shows a press and a Tab
        only after those events. Costs one unit of water. Returns whether that came, and, when it
        did not, which step did not."""
        done, missing = self.window_manager_caught_up()
        if not done:
            return False, missing
        self.read_frame()  # the press goes where the window is now
        if subprocess.run(["xdotool", "windowactivate", "--sync", self.window]).returncode != 0:
            return False, "the window was not activated"
        if not self.shoot_start():
            return False, "标签1 did not show the water"
        if not self.press_and_settle(1, "after catching up"):
            return False, "the press and the Tab did not show"
        return self.window_manager_caught_up()

    def settled_frame_is(self, left, top):
        """Once the program and the window manager have caught up, the outer frame measures the
        described size and has its top left corner there. Returns whether it does, and what the
        frame or the missing step was."""
        done, missing = self.caught_up()
        if not done:
            return False, missing
        return self.frame_is(left, top), str(self.frame)

    # --- The title bar's offer ------------------------------------------------------------------

    def check_title_bar_offer(self):
        hints = subprocess.run(["xprop", "-id", self.window, "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS",
                                "_NET_WM_ALLOWED_ACTIONS"], capture_output=True, text=True).stdout
        check("no maximise offered", "_NET_WM_ACTION_MAXIMIZE" not in hints)
        minimum = re.search(r"minimum size: (\d+ by \d+)", hints)
        maximum = re.search(r"maximum size: (\d+ by \d+)", hints)
        check("no resizing: minimum size equals maximum size",
              minimum is not None and maximum is not None and minimum[1] == maximum[1])
        # Motif hints: functions (MINIMIZE 8, MAXIMIZE 16, CLOSE 32) and decorations (MINIMIZE
        # 32, MAXIMIZE 64, MENU 16) as the program asks for them.
        motif = [int(n, 16) for n in re.findall(r"0x[0-9a-f]+", hints)[:3]]
        functions, decorations = (motif[1], motif[2]) if len(motif) == 3 else (0, 0)
        check("program asks for close and menu only, no minimise or maximise",
              not functions & 8 and not functions & 16 and functions & 32 and
              not decorations & 32 and not decorations & 64 and decorations & 16, f"{motif}")
        states = x_session.window_states(self.window)
        check("the window shows in the task bar and is not on top",
              not any("SKIP_TASKBAR" in s or s == "_NET_WM_STATE_ABOVE" for s in states), f"{states}")

    def icon_has_soft_rim(self):
        """The icon that panels and window switchers get: ARGB with clear corners and a rim that
        shades off, more partly transparent pixels than the icon is wide."""
        text = subprocess.run(["xprop", "-id", self.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                               "=$0+\n", "_NET_WM_ICON"], capture_output=True, text=True).stdout
        values = [int(v) for v in text.partition("=")[2].replace(",", " ").split()]
        if len(values) < 2:
            return False
        w, h, argb = values[0], values[1], values[2:]
        if w < 16 or h < 16 or len(argb) < w * h:
            return False
        alpha = [pixel // 16777216 for pixel in argb[:w * h]]
        corners = (0, w - 1, w * (h - 1), w * h - 1)
        soft = sum(1 for a in alpha if 0 < a < 255)
        return all(alpha[i] == 0 for i in corners) and soft > w

    # --- The keyboard run -------------------------------------------------------------------------

    def ring_around(self, cell):
        """The stage differs from the one before only by a tile-sized box around the cell's
        middle, and across the box's left side lie the ring's lines."""
        x, y = self.layout.cell_middle(cell)
        pitch = self.layout.pitch
        left, top, width, height = self.shot("keyboard", "动画框1").differing_box(
            self.shot("before", "动画框1"))
        if not (pitch - 2 <= width <= pitch + 3 and pitch - 2 <= height <= pitch + 3):
            return False
        if abs(x - left - width // 2) > 3 or abs(y - top - height // 2) > 3:
            return False
        stage = self.shot("keyboard", "动画框1")
        return [stage.pixel(left + i, top + height // 2) for i in range(6)] == RING_SECTION

    def pressed_without_ring(self, cell):
        """标签1 differs from the one before, and the stage differs from the one before only inside
        the cell, the few pixels by which its tile's picture overlaps its neighbours included:
        the ring is gone."""
        if self.shot("keyboard", "标签1") == self.shot("before", "标签1"):
            return False
        x, y = self.layout.cell_middle(cell)
        reach = self.layout.pitch // 2 + 4
        left, top, width, height = self.shot("keyboard", "动画框1").differing_box(
            self.shot("before", "动画框1"))
        return (width > 0 and left >= x - reach and top >= y - reach and
                left + width <= x + reach and top + height <= y + reach)

    def await_stage(self, condition, *arguments):
        """Shoots the window until condition(*arguments) holds for the stage as shot."""
        def holds():
            self.shoot("keyboard", "动画框1", "标签1")
            return condition(*arguments)
        return x_session.wait_for(holds, poll_s=0) is not None

    def hold_space_until_it_repeats(self):
        """Holds Space down until the X server has repeated it three times, then lets it go. xev,
        listening to the window's keys beside the program, counts the repeats; Shift, which the
        board leaves alone, is struck until xev shows that it listens."""
        watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", self.window, "-event", "keyboard"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        lines = x_session.Lines(watcher.stdout.fileno())
        try:
            listening = False
            for _ in range(30):
                xdotool("key", "shift")
                while (line := lines.next(1)) is not None:
                    if "Shift_L" in line:
                        listening = True
                        break
                if listening:
                    break
            if not listening:
                return False
            xdotool("keydown", "space")
            # The press, then a release and a press for each repeat.
            spaces = 0
            while spaces < 7 and (line := lines.next(20)) is not None:
                spaces += "keysym 0x20, space" in line
            xdotool("keyup", "space")
            return spaces >= 7
        finally:
            watcher.terminate()
            watcher.wait()

    def tab_to_button(self):
        """After Tab from the board, waits until the button shows the focus: every key before it
        has been handled by then. Keeps 标签1's picture and the stage's as `before`."""
        xdotool("key", "Tab")

        def focused():
            self.shoot("before", "按钮1", "标签1", "动画框1")
            return self.button_has_focus("before")
        return x_session.wait_for(focused, poll_s=0) is not None

    # --- The fourth run -------------------------------------------------------------------------

    def drag_title_bar(self):
        """Drags in three steps: presses on the title bar, and the first step starts openbox's
        move, which then follows the pointer. openbox loses motions that come before it has
        handled the press, or the motion that starts the move (as they do when it runs late on a
        busy machine), so each of those is followed by a state asked of openbox, which it sets
        only after it has handled them; the later steps are each followed by the window before
        the next one, or the release, comes. Returns whether the window followed, and, when it
        did not, which step it missed."""
        f = self.read_frame()
        step_x, step_y = DRAG_X // 3, DRAG_Y // 3
        xdotool("mousemove", f.x + 100, f.y + f.top // 2, "mousedown", 1)
        followed, missing = self.window_manager_caught_up()
        if followed:
            xdotool("mousemove_relative", "--", step_x, step_y)
            followed, missing = self.window_manager_caught_up()
        for step in (2, 3):
            if not followed:
                break
            xdotool("mousemove_relative", "--", step_x, step_y)
            followed = self.await_frame(
                lambda: self.frame_at(f.x + step * step_x, f.y + step * step_y))
            missing = "" if followed else f"step {step} of 3 ({self.frame})"
        xdotool("mouseup", 1)
        return followed, missing

    def keep_shot(self, name):
        """A picture of the screen for whoever set VINTELLO_SHOTS to a folder."""
        if os.environ.get("VINTELLO_SHOTS"):
            subprocess.run(["import", "-window", "root",
                            os.path.join(os.environ["VINTELLO_SHOTS"], f"{name}.png")], check=False)


def theme_with_title_of(session, size):
    """A theme whose title bar's font is SIZE points high; openbox --reconfigure takes it up while
    it runs."""
    with open(TALL_TITLE_BAR, encoding="utf-8") as f:
        theme = f.read().replace("<size>24</size>", f"<size>{size}</size>")
    path = session.path("theme.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(theme)
    return path


def run(app, session, layout):
    w = RealWindow(app, session, layout)
    outer = f"{layout.outer_width}x{layout.outer_height}"

    def check_framed(what):
        """Waits until the window manager has framed the window. The program fits and places the
        window only then, and the window may meet the checks of its final place for a moment on
        the way there (resized before it is moved, say): each is checked only once the program
        and the window manager have caught up with that frame."""
        check(f"the window manager has framed the window {what}", w.await_frame(w.framed))

    def check_fitted_and_centred(what):
        """After the program has shown a press or a key sent after the frame came, and so has
        fitted the window to the frame and asked for its place: once the window manager has
        handled those requests too, the frame is the described size, in the middle."""
        done, missing = w.window_manager_caught_up()
        check(f"{what}: outer frame {outer}, centred", done and w.frame_is_final(),
              missing or str(w.frame))

    # First run: the frame, the title bar, one click, Esc.
    w.start()
    check_framed("at the first start")
    w.check_title_bar_offer()
    check("the window's icon has clear corners and a partly transparent rim", w.icon_has_soft_rim())
    check("标签1 shows the water in green", w.shoot_start())
    check("a click through the X server reaches a tile: 标签1 changes from 10",
          w.press_and_settle(1, "after click"))
    check_fitted_and_centred("window fitted")
    w.show_frame()
    check("Esc closes the window and the program exits with 0", w.exits_on_escape())

    # Second run: a double-click on a tile counts as one press.
    first_water = w.shot("start", "标签1")
    w.start()
    check_framed("again")
    check("标签1 shows the water in green again", w.shoot_start())
    check("标签1 shows the same 10 at every start", w.shot("start", "标签1") == first_water)
    check("a double-click changes 标签1 from 10", w.press_and_settle(2, "after double-click"))
    check_fitted_and_centred("window fitted again at the same place")
    check("after a double-click 标签1 equals the one after a single click",
          w.shot("after double-click", "标签1") == w.shot("after click", "标签1"))
    check("Esc closes the window again", w.exits_on_escape())

    # Third run, from the keyboard: Tab to the board and cursor keys draw the ring around the
    # current tile over the stage as it was; Space held down until the X server repeats it
    # presses the tile once; a click on another tile presses it and hides the ring.
    w.start()
    check_framed("for the keyboard run")
    check("标签1 shows the water in green for the keyboard run", w.shoot_start())
    w.shots["before-动画框1"] = w.shot("start", "动画框1")  # the stage before the ring
    # Space presses the tile with the least green, never a full drop: one press costs one unit
    # of water and throws no droplets.
    held = w.least_green_tile()
    row, column = layout.row_and_column(held)
    held_keys = ["ctrl+Home"] + ["Down"] * row + ["Right"] * column
    xdotool("key", "Tab", *held_keys)
    check(f"Tab, then {' '.join(held_keys)}: the ring is drawn around tile {held}, and nothing "
          "else changed", w.await_stage(w.ring_around, held))
    check_fitted_and_centred("window fitted and centred for the keyboard run")
    check("Space held down on the board until the X server repeats it", w.hold_space_until_it_repeats())
    check("Tab: the button takes the focus", w.tab_to_button())
    check(f"the held Space pressed tile {held} once: 标签1 equals the one after a single click",
          w.shot("before", "标签1") == w.shot("after click", "标签1"))
    # The ring moves to a tile in the other half of the board, and the mouse presses the first.
    if row < layout.rows // 2:
        ring_keys, ring_tile = ["ctrl+End", "Left", "Left"], layout.cell_count - 2
    else:
        ring_keys, ring_tile = ["ctrl+Home", "Right", "Right"], 3
    xdotool("key", "Tab", *ring_keys)
    check(f"Tab back to the board, then {' '.join(ring_keys)}: the ring is drawn around tile "
          f"{ring_tile} alone", w.await_stage(w.ring_around, ring_tile))
    w.click_cell(held)
    check(f"a click on tile {held} presses it and hides the ring",
          w.await_stage(w.pressed_without_ring, held))
    check("Esc closes the window after the keyboard run", w.exits_on_escape())

    # Fourth run, under a theme that the test changes while the window is open: the user drags
    # the window by its title bar, a full-screen request comes and goes, and the theme changes
    # to a shorter title bar and then to one too tall for the described outer size. The program
    # refits the window to each frame, which stays where the user put it, never centred again.
    session.start_window_manager(theme_with_title_of(session, 8), replace=True)  # the usual one
    w.start()
    check_framed("for the fourth run")
    check("window fitted and centred for the fourth run", *w.settled_frame_is(*w.centre))
    usual_title_bar = w.frame.top
    check("a drag by the title bar: the window follows the pointer", *w.drag_title_bar())
    dragged = (w.centre[0] + DRAG_X, w.centre[1] + DRAG_Y)
    check(f"after a drag: outer frame {outer} where the user left it",
          *w.settled_frame_is(*dragged))
    w.show_frame()
    for round_ in (1, 2):
        subprocess.run(["wmctrl", "-i", "-r", w.window, "-b", "add,fullscreen"], check=True)
        check(f"full screen on request ({round_})", w.await_frame(w.is_full_screen))
        subprocess.run(["wmctrl", "-i", "-r", w.window, "-b", "remove,fullscreen"], check=True)
        check(f"back from full screen ({round_}): framed again",
              w.await_frame(lambda: not w.is_full_screen() and w.framed()))
        check(f"back from full screen ({round_}): outer frame {outer}, still where the user left it",
              *w.settled_frame_is(*dragged))
        w.show_frame()
    w.keep_shot("after_full_screen")
    check("after full screen the client area shows the game to its edges: no blank strip",
          (w.frame.client_width, w.frame.client_height) == w.designed_client, str(w.frame))

    # A new theme changes the frame around the client area, which the window manager leaves in
    # its place; the program refits the client area to the new frame and moves nothing.
    user_client = (w.frame.client_x, w.frame.client_y)

    def refitted_in_place():
        """A title bar shorter than the usual one, the outer frame of the described size again,
        and the client area where it was."""
        f = w.read_frame()
        return ((f.width, f.height) == (layout.outer_width, layout.outer_height) and
                f.top < usual_title_bar and (f.client_x, f.client_y) == user_client)

    def grown_in_place():
        """The client area that the controls need, in a frame grown beyond the described size,
        where it was."""
        f = w.read_frame()
        return ((f.client_width, f.client_height) == w.designed_client and
                f.height > layout.outer_height and (f.client_x, f.client_y) == user_client)

    for size, title_bar, fitted, fits in (
            (6, "shorter", f"a new theme's shorter title bar: outer frame {outer} again",
             refitted_in_place),
            (16, "taller", f"a new theme's title bar too tall for {outer}: client area kept, frame "
             "grown", grown_in_place)):
        old_title_bar = w.frame.top
        theme_with_title_of(session, size)
        subprocess.run(["openbox", "--reconfigure"], check=True)
        check(f"the window manager gives the window the {title_bar} title bar",
              w.await_frame(lambda: w.read_frame().top != old_title_bar))
        check(f"the program has caught up with the {title_bar} title bar", *w.caught_up())
        check(f"{fitted}, the window still where the user left it, not centred for it", fits(),
              str(w.frame))
        w.show_frame()
    check("Esc closes the window after full screen and new themes", w.exits_on_escape())

    # Fifth run, under a window manager whose title bar is taller than the described outer size
    # allows: the client area stays as under the usual frame, and the frame grows around it,
    # centred with the size it has.
    session.start_window_manager(TALL_TITLE_BAR, replace=True)

    def grown_frame_fits():
        f = w.read_frame()
        return (f.client_width, f.client_height) == w.designed_client and session.window_centred(w.window)

    w.start()
    client = "x".join(map(str, w.designed_client))
    check_framed("under a tall title bar")
    check("the program has caught up with the tall title bar", *w.caught_up())
    check(f"under a tall title bar: client area {client} kept, the frame grown and centred",
          grown_frame_fits(), str(w.frame))
    w.show_frame()
    check(f"the tall title bar leaves less than the controls need inside {outer}",
          layout.outer_height - w.frame.top - w.frame.bottom < layout.needed_height)
    w.keep_shot("tall_title_bar")
    check("Esc closes the window under the tall title bar", w.exits_on_escape())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    app = sys.argv[1]
    x_session.skip_unless_installed("Xvfb", "xvfb")
    x_session.require(["openbox", "xdotool", "xprop", "xwininfo", "xev", "import", "wmctrl"],
                      "openbox xdotool x11-utils imagemagick wmctrl")
    layout = window_layout.load(app)
    with x_session.Session() as session:
        session.start_x(SCREEN_WIDTH, SCREEN_HEIGHT)
        run(app, session, layout)
        check_report.finish("all real-window checks passed", log=session.path("app.log"))


if __name__ == "__main__":
    main()

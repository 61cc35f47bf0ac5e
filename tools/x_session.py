#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What the scripts that drive the program in a real X server share: a private Xvfb with openbox
managing it, a private D-Bus session bus (the accessibility bus starts on it on demand), the
processes started under them, all ended when the session ends; and finding the program's window,
reading its frame and its pixels, and waiting on it. Every wait ends when what it waits for has
happened (a line through a pipe, an event of the window, a condition met); the limits only stop a
broken run."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

GIVE_UP_AFTER_S = 60


def skip_unless_installed(command, package):
    """Ends the script as skipped (status 77, which ctest reports as such) without `command`."""
    if shutil.which(command) is None:
        print(f"SKIPPED: {command} is not installed (Debian package {package}); ./check installs it")
        sys.exit(77)


def require(commands, packages):
    """Ends the script as failed when one of `commands` is missing."""
    for command in commands:
        if shutil.which(command) is None:
            sys.exit(f"FAILED: {command} is missing (packages {packages})")


class Lines:
    """The lines that come through a pipe, each waited for up to a limit."""

    def __init__(self, fd):
        self.fd, self.pending = fd, b""

    def next(self, limit=GIVE_UP_AFTER_S):
        """The next line, without its end; None when none comes within the limit, or the pipe
        has closed."""
        deadline = time.monotonic() + limit
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(self.fd, 65536) if ready else b""
            if not chunk:
                return None
            self.pending += chunk
        line, _, self.pending = self.pending.partition(b"\n")
        return line.decode(errors="replace")


def first_line(fd, limit):
    """The first line that comes through the pipe `fd`, which is closed then; None if none does."""
    line = Lines(fd).next(limit)
    os.close(fd)
    return line


def wait_for(condition, limit=GIVE_UP_AFTER_S, poll_s=0.02):
    """The first true value of condition(), asked again every `poll_s`; None after the limit."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value or None
        time.sleep(poll_s)


class Session:
    """A scratch folder and the processes started for one script, all ended by end() (or at the
    end of a `with` block) in the reverse order of their start."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="vintello-")
        self.processes = []

    def __enter__(self):
        # Ended from outside (ctest's time limit, say), the script still ends what it started.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
        return self

    def __exit__(self, *_):
        self.end()

    def path(self, name):
        return os.path.join(self.work, name)

    def start(self, command, **options):
        """Starts `command` (a list) as subprocess.Popen does; it is ended with the session."""
        process = subprocess.Popen(command, **options)
        self.processes.append(process)
        return process

    def end(self):
        for process in reversed(self.processes):
            end_process(process)
        self.processes.clear()
        shutil.rmtree(self.work, ignore_errors=True)

    def _ready_pipe(self, name):
        """A named pipe that a started program writes a line into once it is ready, and the read
        end of it. Opened for reading and writing, so that neither end blocks in its open."""
        fifo = self.path(name)
        os.mkfifo(fifo)
        return fifo, os.open(fifo, os.O_RDWR | os.O_NONBLOCK)

    def start_x(self, width=1024, height=768):
        """A private Xvfb of WIDTH x HEIGHT with openbox managing it; DISPLAY is set to it, and
        what would send the program elsewhere is unset."""
        # Xvfb picks a free display itself and writes its number once it accepts clients.
        read_end, write_end = os.pipe()
        with open(self.path("xvfb.log"), "w") as log:
            self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                        f"{width}x{height}x24", "-nolisten", "tcp"],
                       pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        display = first_line(read_end, 30)
        if display is None:
            with open(self.path("xvfb.log")) as log:
                sys.exit("FAILED: Xvfb did not start\n" + log.read())
        os.environ["DISPLAY"] = f":{display}"
        self.screen_width, self.screen_height = width, height
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
            os.environ.pop(name, None)
        self.start_window_manager()

    def window_centred(self, window):
        """The window's outer frame, whatever its size, stands in the middle of the screen."""
        f = window_frame(window)
        return (f.x, f.y) == ((self.screen_width - f.width) // 2, (self.screen_height - f.height) // 2)

    def start_window_manager(self, config=None, replace=False):
        """openbox, reading CONFIG where one is given, replacing the one that runs when asked;
        returns once it manages the screen (it then runs its start-up command)."""
        fifo, ready = self._ready_pipe(f"wm-ready-{len(self.processes)}")
        command = ["openbox"] + (["--replace"] if replace else [])
        command += ["--config-file", config] if config else []
        command += ["--startup", f"sh -c 'echo ready >{fifo}'"]
        with open(self.path("openbox.log"), "a") as log:
            self.start(command, stdout=log, stderr=subprocess.STDOUT)
        if first_line(ready, 30) is None:
            sys.exit("FAILED: openbox did not start")

    def start_private_bus(self, log=None):
        """A D-Bus session bus of the session's own, with its runtime folder (where the
        accessibility bus and speech-dispatcher put their sockets) of its own too; the
        accessibility bus starts on it when first asked for, and ends with it. What the bus
        says goes to the file `log`, where one is given."""
        runtime = self.path("runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        read_end, write_end = os.pipe()
        with open(log or os.devnull, "a") as out:
            self.start(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                       pass_fds=(write_end,), stdout=out if log else None,
                       stderr=out if log else None)
        os.close(write_end)
        address = first_line(read_end, 30)
        if address is None:
            sys.exit("FAILED: the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """Starts the accessibility bus on the private session bus, as a desktop session does
        before any program, with no screen reader on it yet; returns its address."""
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               capture_output=True, text=True, timeout=GIVE_UP_AFTER_S)
        if reply.returncode != 0:
            sys.exit("FAILED: the accessibility bus did not start\n" + reply.stderr)
        # The desktop's settings (which an earlier reader may have changed) say nothing here.
        for switch in ("IsEnabled", "ScreenReaderEnabled"):
            subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                            "string:org.a11y.Status", f"string:{switch}", "variant:boolean:false"],
                           check=True, capture_output=True, timeout=GIVE_UP_AFTER_S)
        return reply.stdout.strip()


def end_process(process, grace_s=10):
    """SIGTERM, then SIGKILL after a grace period (Orca, for one, sometimes ignores SIGTERM)."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=grace_s)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def add_to_sanitizer_options(variable, option):
    """Adds OPTION to a sanitizer's options (ASAN_OPTIONS, LSAN_OPTIONS) for what starts later."""
    current = os.environ.get(variable)
    os.environ[variable] = f"{current}:{option}" if current else option


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def find_window(pid=None, name="^Vintello", limit=GIVE_UP_AFTER_S):
    """The first visible window whose title matches `name` (of process `pid`, when given), as
    soon as it is mapped; None when none is within the limit."""
    command = ["xdotool", "search", "--sync", "--onlyvisible"]
    command += ["--pid", str(pid)] if pid else []
    try:
        found = subprocess.run(command + ["--name", name], capture_output=True, text=True,
                               timeout=limit).stdout.split()
    except subprocess.TimeoutExpired:
        return None
    return found[0] if found else None


def window_property(window, name):
    """A property of the window as xprop prints it ("" when the window has none)."""
    return subprocess.run(["xprop", "-id", window, name], capture_output=True,
                          text=True).stdout


def window_states(window):
    """The window's _NET_WM_STATE atoms, as a set of their names."""
    text = window_property(window, "_NET_WM_STATE")
    return {atom.strip() for atom in text.partition("=")[2].split(",") if atom.strip()}


@dataclass
class Frame:
    """The window's client area on the screen, and the window manager's frame around it."""

    client_x: int
    client_y: int
    client_width: int
    client_height: int
    left: int = 0
    right: int = 0
    top: int = 0
    bottom: int = 0

    @property
    def x(self):
        return self.client_x - self.left

    @property
    def y(self):
        return self.client_y - self.top

    @property
    def width(self):
        return self.client_width + self.left + self.right

    @property
    def height(self):
        return self.client_height + self.top + self.bottom

    def __str__(self):
        return (f"client {self.client_width}x{self.client_height}, outer frame "
                f"{self.width}x{self.height} at {self.x},{self.y}")


def window_frame(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    fields = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    frame = Frame(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                  int(fields["Width"]), int(fields["Height"]))
    extents = window_property(window, "_NET_FRAME_EXTENTS").partition("=")[2]
    if extents.strip():
        frame.left, frame.right, frame.top, frame.bottom = map(int, extents.split(","))
    return frame


def await_window(window, condition, limit=GIVE_UP_AFTER_S):
    """Asks condition() again whenever the window gets a structure or property event, and twice
    a second besides, since a change can come before the watch on the window is in place; gives
    up when `limit` seconds pass without it coming true, however busy the machine is. Returns the
    condition's last value."""
    watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", window, "-event", "structure",
                                "-event", "property"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + limit
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            ready, _, _ = select.select([watcher.stdout], [], [], 0.5)
            if ready and not os.read(watcher.stdout.fileno(), 65536):
                # A watcher that has ended must not turn the wait into a busy loop.
                time.sleep(0.5)
    finally:
        watcher.terminate()
        watcher.wait()


class Image:
    """Pixels as red, green and blue bytes, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def __eq__(self, other):
        return (self.width, self.height, self.data) == (other.width, other.height, other.data)

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def crop(self, left, top, width, height):
        rows = (self.data[((top + y) * self.width + left) * 3:
                          ((top + y) * self.width + left + width) * 3] for y in range(height))
        return Image(width, height, b"".join(rows))

    def pixels(self):
        """(x, y, (r, g, b)) for every pixel."""
        data = self.data
        for y in range(self.height):
            row = y * self.width * 3
            for x in range(self.width):
                at = row + x * 3
                yield x, y, (data[at], data[at + 1], data[at + 2])

    def count(self, condition):
        """How many pixels have colours (r, g, b) that meet condition."""
        return sum(1 for _, _, rgb in self.pixels() if condition(*rgb))

    def differing_box(self, other):
        """The smallest Place-like (left, top, width, height) around the pixels where two
        pictures of one size differ; (0, 0, 0, 0) when none does."""
        rows = [y for y in range(self.height) if self._row(y) != other._row(y)]
        if not rows:
            return 0, 0, 0, 0
        columns = [x for x in range(self.width)
                   if any(self.pixel(x, y) != other.pixel(x, y) for y in rows)]
        return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1

    def _row(self, y):
        return self.data[y * self.width * 3:(y + 1) * self.width * 3]

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data)


def grab(window="root"):
    """The pixels of a window as the screen shows them (of the whole screen by default)."""
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    # P6, width, height, largest value, each followed by one white-space byte, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        end = at
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, ppm[at + 1:at + 1 + width * height * 3])


def main():
    """Runs a command in an X server and window manager of its own and exits with its status."""
    command = sys.argv[1:]
    if not command or command[0].startswith("-"):
        sys.exit("usage: tools/x_session.py COMMAND [ARGUMENT...]\n"
                 "Runs COMMAND with DISPLAY set to a private Xvfb of 1024 x 768 managed by "
                 "openbox, and ends them after it.")
    with Session() as session:
        session.start_x()
        status = subprocess.run(command, check=False).returncode
    sys.exit(status)


if __name__ == "__main__":
    main()

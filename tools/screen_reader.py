# SPDX-License-Identifier: MIT
"""Orca in a test's own session, and what it says: speech-dispatcher with espeak-ng on a silent
sound device, Orca with its debug log written line by line, and that log read back as the
sentences Orca spoke, with the keys sent in between (by xdotool, to the X server of the test).

The caller starts the private session bus and the X server first (x_session.Session)."""

import os
import re
import shutil
import signal
import subprocess

import x_session
from check_report import check

# Every wait ends when what it waits for has happened; this only stops a broken run.
GIVE_UP_AFTER_S = 60
# Orca's own start, longer: at a load of 12 on two cores, registering for keys alone took 16 s.
ORCA_START_GIVE_UP_AFTER_S = 3 * GIVE_UP_AFTER_S

# Orca as /usr/bin/orca starts it, with its debug log written line by line so that it can be read
# while Orca runs. Orca will not start while another process of the user is named "orca" (a
# developer's own reader, another test's), and would be in the way of one that starts later: it
# runs in a PID namespace of its own (where it is alone), under another process name, and without
# that check where no namespace can be made.
LINE_BUFFERED_ORCA = r"""
import builtins, runpy, sys
debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
open_file = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return open_file(file, mode, buffering=1, encoding="utf-8")
    return open_file(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
# The functions look names up in their own module's globals, not in the copy run_path returns.
names = launcher["main"].__globals__
names["otherOrcas"] = lambda: []
set_process_name = names["setProcessName"]
names["setProcessName"] = lambda name: set_process_name("orca-under-test")
# Orca kills itself when a step of its start or of a key takes over 10 seconds, taking that for a
# hang; on a busy machine registering for keys with the accessibility registry alone has taken over
# a minute. The test gives up waiting by its own limit instead.
import orca.settings
orca.settings.timeoutTime = 0
sys.exit(launcher["main"]())
"""


def wait_for(condition, limit=GIVE_UP_AFTER_S):
    """The first true value of condition(), polled; None after the limit."""
    return x_session.wait_for(condition, limit, poll_s=0.05)


class Speech:
    """What Orca has said so far, from its debug log, and the keys sent in between."""

    # SPEECH OUTPUT: 'words'{'established': False}, or with a space or a list between.
    LINE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]")

    def __init__(self, log):
        self.log = log
        self.transcript = []  # ("key", name) and ("said", text), in order
        self.recorded = 0  # how much of what was said is in the transcript

    def said(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(self.LINE.search, f) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        return len(self.said())

    def ready(self):
        """Whether Orca has finished starting: it has said so, found the window and the object
        with the focus as they are, and is about to handle events. Where a program was there
        before Orca, a focus moved before that is taken for where the focus already was, and not
        spoken. (On a busy machine, Orca's registering for keys with the accessibility registry
        alone has taken over a minute.)"""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return any("ORCA: Starting ATSPI registry." in line for line in f)
        except FileNotFoundError:
            return False

    def since(self, mark):
        """What was said since `mark`, without Orca's echo of the keys ("space ", "tab ")."""
        return [text for text in self.said()[mark:] if not text.endswith(" ")]

    def wait(self, mark, condition):
        """The first thing said since `mark` that meets `condition`, or None."""
        return wait_for(lambda: next((t for t in self.since(mark) if condition(t)), None))

    def key(self, names):
        """Strikes the keys `names` (xdotool's names, separated by spaces) one after the other."""
        self.record()
        self.transcript.append(("key", names))
        subprocess.run(["xdotool", "key", *names.split()], check=True)

    def record(self):
        """Adds what was said since the last record to the transcript."""
        said = self.said()
        self.transcript.extend(("said", text) for text in said[self.recorded:] if not text.endswith(" "))
        self.recorded = len(said)


def start_speech_dispatcher(home):
    """speech-dispatcher with espeak-ng on ALSA's null device: speech is made, and nobody hears it."""
    config = os.path.join(home, "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", config, symlinks=True)
    with open(os.path.join(config, "speechd.conf"), "a", encoding="utf-8") as f:
        f.write('\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n')
    with open(os.path.join(home, ".asoundrc"), "w", encoding="utf-8") as f:
        f.write("pcm.!default { type null }\n")
    env = dict(os.environ, HOME=home)
    server = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0",
                               "--config-dir", config, "--log-dir", home],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    return server, wait_for(lambda: os.path.exists(socket))


def in_own_pid_namespace(command):
    """`command` as the first process of a PID namespace of its own, which ends with it, where
    the machine lets this user make one (as root, or through a user namespace); else as it is."""
    unshare = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        unshare[1:1] = ["--user", "--map-root-user"]
    if shutil.which("unshare") is None or subprocess.run(
            unshare + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
        return command
    return unshare + command


def start_orca(home, log):
    """Orca with HOME as its home and its debug log in `log`; returns its process."""
    env = dict(os.environ, HOME=home)
    command = ["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "--debug", "--debug-file", log,
               "--user-prefs", os.path.join(home, "orca")]
    return subprocess.Popen(in_own_pid_namespace(command), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.STDOUT)


def stop_orca(orca):
    """Has Orca quit as a user's signal does, leaving the buses cleanly, and waits until it has.
    In its own PID namespace Orca is the child of unshare, which passes no signal on."""
    if orca is None:
        return
    try:
        with open(f"/proc/{orca.pid}/task/{orca.pid}/children") as f:
            children = [int(pid) for pid in f.read().split()]
    except OSError:
        children = []
    for child in children:
        try:
            os.kill(child, signal.SIGTERM)
        except ProcessLookupError:
            pass
    x_session.end_process(orca)


def keep_for_failure(path, name):
    """Copies the file at `path` (a log) into the folder the test runs in, named `name` with this
    run's process id, so that runs side by side keep their own; returns where, or None."""
    if not os.path.exists(path):
        return None
    base, extension = os.path.splitext(name)
    kept = os.path.join(os.getcwd(), f"{base}-{os.getpid()}{extension}")
    shutil.copy(path, kept)
    return kept


def start_reader(home, speech):
    """speech-dispatcher, then Orca writing to `speech`'s log, with HOME as their home; checks
    that the one listens and the other speaks. Returns both processes, None for one not started."""
    server, listening = start_speech_dispatcher(home)
    check("speech-dispatcher listens", listening is not None)
    orca = start_orca(home, speech.log)
    check("Orca starts and speaks", speech.wait(0, lambda t: True) is not None)
    return server, orca

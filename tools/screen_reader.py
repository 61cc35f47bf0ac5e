# SPDX-License-Identifier: MIT
"""Orca in a test's own session, and what it says: speech-dispatcher with espeak-ng on a silent
sound device, Orca with its debug log written line by line, and that log read back as the
sentences Orca spoke, with the keys sent in between (by xdotool, to the X server of the test).

The caller starts the private session bus and the X server first (x_session.Session)."""

import os
import re
import shutil
import subprocess

import x_session
from check_report import check

# Every wait ends when what it waits for has happened; this only stops a broken run.
GIVE_UP_AFTER_S = 60

# Orca as /usr/bin/orca starts it, with its debug log written line by line so that it can be read
# while Orca runs, and without the check for other Orcas of the same user, which would see those
# of other sessions on other buses.
LINE_BUFFERED_ORCA = r"""
import builtins, runpy, sys
debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
open_file = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return open_file(file, mode, buffering=1, encoding="utf-8")
    return open_file(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
orca = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
orca["otherOrcas"] = lambda: []
sys.exit(orca["main"]())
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

    def since(self, mark):
        """What was said since `mark`, without Orca's echo of the keys ("space ", "tab ")."""
        return [text for text in self.said()[mark:] if not text.endswith(" ")]

    def wait(self, mark, condition):
        """The first thing said since `mark` that meets `condition`, or None."""
        return wait_for(lambda: next((t for t in self.since(mark) if condition(t)), None))

    def key(self, name):
        self.record()
        self.transcript.append(("key", name))
        subprocess.run(["xdotool", "key", name], check=True)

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


def start_orca(home, log):
    """Orca with HOME as its home and its debug log in `log`; returns its process."""
    env = dict(os.environ, HOME=home)
    return subprocess.Popen(["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "--debug",
                             "--debug-file", log, "--user-prefs", os.path.join(home, "orca")],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)


def start_reader(home, speech):
    """speech-dispatcher, then Orca writing to `speech`'s log, with HOME as their home; checks
    that the one listens and the other speaks. Returns both processes, None for one not started."""
    server, listening = start_speech_dispatcher(home)
    check("speech-dispatcher listens", listening is not None)
    orca = start_orca(home, speech.log)
    check("Orca starts and speaks", speech.wait(0, lambda t: True) is not None)
    return server, orca

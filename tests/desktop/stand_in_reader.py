#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A screen reader's keys and nothing else: listens to every key on the accessibility bus before
the program gets it, as Orca does, and consumes those that Orca keeps for its commands in its
desktop layout: the keypad's, and any key pressed while its modifier (Insert, or Caps Lock in
the laptop layout) is down. It answers each key only after a while, as a reader does on a busy
machine. Prints "listening" once its listener is in place, and each key it hears as
"consumed NAME" or "passed NAME".

Usage: stand_in_reader.py SECONDS_BEFORE_EACH_ANSWER"""

import sys
import time

import pyatspi

MODIFIERS = ("Insert", "KP_Insert", "Caps_Lock")


class Reader:
    def __init__(self, answer_after_s):
        self.answer_after_s = answer_after_s
        self.modifiers_down = set()

    def hear(self, event):
        name = event.event_string
        pressed = event.type == pyatspi.KEY_PRESSED_EVENT
        if name in MODIFIERS:
            (self.modifiers_down.add if pressed else self.modifiers_down.discard)(name)
        consumed = name.startswith("KP_") or name in MODIFIERS or bool(self.modifiers_down)
        time.sleep(self.answer_after_s)
        print(f"{'consumed' if consumed else 'passed'} {name}", flush=True)
        return consumed


def main():
    reader = Reader(float(sys.argv[1]))
    pyatspi.Registry.registerKeystrokeListener(
        reader.hear, mask=pyatspi.allModifiers(),
        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
        synchronous=True, preemptive=True)
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: MIT
"""The reporting of the window's Python tests: a line for each check, and the failures counted."""

import os
import sys

failures = 0


def check(what, ok, detail=""):
    """Prints `ok: what` or `FAILED: what (detail)`, counting the failures."""
    global failures
    if ok:
        print(f"ok: {what}")
    else:
        failures += 1
        print(f"FAILED: {what}" + (f" ({detail})" if detail else ""))


def finish(passed, log=None, last_lines=None):
    """Ends the test. After failures: their count, then the file `log` (its last `last_lines`
    lines, where that is given) and status 1; else prints `passed`."""
    if failures:
        print(f"{failures} check(s) failed" + (f"; {os.path.basename(log)}:" if log else ""))
        if log:
            with open(log, encoding="utf-8", errors="replace") as f:
                print("".join(f.readlines()[-last_lines if last_lines else 0:]), end="")
        sys.exit(1)
    print(passed)

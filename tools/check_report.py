# SPDX-License-Identifier: MIT
"""The reporting of the window's Python tests: a line for each check, and the failures counted."""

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


def finish(passed):
    """Ends the test: with status 1 after the count of failures, if any; else prints `passed`."""
    if failures:
        print(f"{failures} check(s) failed")
        sys.exit(1)
    print(passed)

# SPDX-License-Identifier: MIT
"""The reporting of the window's Python tests: a line for each check, and the failures counted."""

failures = 0


def check(what, ok, detail=""):
    """Prints `ok: what` or `FAILED: what (detail)`, counting the failures."""
    global failures
    if ok:
        print(f"ok: {what}")
    else:
        failures += 1
        print(f"FAILED: {what}" + (f" ({detail})" if detail else ""))

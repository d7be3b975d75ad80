"""A record of checks that goes on after a failure, so one run names every fault.
Each failure keeps a picture of the screen beside the run's logs."""

import os
import sys
import time


class Checks:
    """One scenario's checks; name tells its lines apart when scenarios run side by side."""

    def __init__(self, workdir, name):
        self.workdir, self.name = workdir, name
        self.failures = []
        self.screen = None
        self._started = time.monotonic()

    def note(self, text):
        print(f"[{self.name} {time.monotonic() - self._started:5.1f} s] {text}", flush=True)

    def check(self, ok, what, detail=""):
        if ok:
            self.note(f"ok    {what}")
            return True
        picture = ""
        if self.screen is not None:
            picture = os.path.join(self.workdir, f"{self.name}-failure-{len(self.failures) + 1}.png")
            self.screen.grab().save_png(picture)
            picture = f" (screen: {picture})"
        self.failures.append(what)
        self.note(f"FAIL  {what}{': ' + detail if detail else ''}{picture}")
        return False



def summary(all_checks):
    failures = [f"{checks.name}: {what}" for checks in all_checks for what in checks.failures]
    if failures:
        print(f"{len(failures)} check(s) failed:", *failures, sep="\n  ", file=sys.stderr)
    return not failures


def close(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))

"""A record of checks that goes on after a failure, so one run names every fault.
Each failure keeps a picture of the screen beside the run's logs."""

import os
import shutil
import sys
import threading
import time
import traceback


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

    def stopped(self, error):
        """Records an exception that ended a scenario as a failed check, with its trace."""
        self.note(traceback.format_exc().rstrip())
        self.check(False, "the run could go on", f"{type(error).__name__}: {error}")


def missing_tools(tools):
    """Says which of the tools are not on the path; returns whether any is missing."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print(f"missing: {' '.join(missing)}; tools/install-deps.sh test installs them",
              file=sys.stderr)
    return bool(missing)


def run_scenarios(app_dir, workdir, scenarios, keep=False):
    """Runs each (scenario, checks) pair at once on a thread of its own: each scenario has a
    desktop of its own. Returns the exit code of the whole run (see finish)."""

    def run(scenario, checks):
        try:
            scenario(app_dir, workdir, checks)
        except Exception as error:  # noqa: BLE001 - reported as a failed check
            checks.stopped(error)

    threads = [threading.Thread(target=run, args=scenario) for scenario in scenarios]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return finish([checks for _, checks in scenarios], workdir, keep)


def finish(all_checks, workdir, keep=False):
    """Names every failure; removes the work folder when all passed and keep is not set, else
    says where its logs and pictures are. Returns the exit code: 0 when all passed."""
    ok = summary(all_checks)
    if ok and not keep:
        shutil.rmtree(workdir, ignore_errors=True)
    else:
        print(f"logs and pictures kept in {workdir}", file=sys.stderr)
    return 0 if ok else 1


def summary(all_checks):
    failures = [f"{checks.name}: {what}" for checks in all_checks for what in checks.failures]
    if failures:
        print(f"{len(failures)} check(s) failed:", *failures, sep="\n  ", file=sys.stderr)
    return not failures


def close(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))

#!/usr/bin/env python3
"""The idle pet out of sight, with each kind of tray and with none.

    tray_idle.py BUILD_DIR [--seconds 60]

Three desktops side by side (Xvfb, openbox): one with trayer (an XEmbed tray),
one with a StatusNotifierWatcher on a private session bus, one with no tray.
The pet starts on each, is hidden with its triangle (minimised where there is
no tray), settles for a few seconds, and is then measured for the time given:
its share of one core, the user-interface thread's share and how often it woke
up (voluntary context switches), and how many threads the pet has before and
after.
"""

import argparse
import os
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "acceptance"))

from dbus_desktop import BusDesktop  # noqa: E402
from desktop import Desktop, wait_for  # noqa: E402
from pet import TRIANGLE, Pet, make_folder  # noqa: E402
from xtool import Tools  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
SETTLE_SECONDS = 5


class Silent:
    """Checks that only the scenarios' own waits use."""
    screen = None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def main_thread(pid):
    """CPU time in nanoseconds and wake-ups of the user-interface thread."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as stat:
        nanoseconds = int(stat.read().split()[0])
    with open(f"/proc/{pid}/task/{pid}/status") as status:
        wakes = next(int(line.split()[1]) for line in status
                     if line.startswith("voluntary_ctxt_switches:"))
    return nanoseconds, wakes


def measure(pet, seconds):
    pid = pet.process.pid
    time.sleep(SETTLE_SECONDS)
    threads = len(os.listdir(f"/proc/{pid}/task"))
    cpu, (nanoseconds, wakes), start = cpu_seconds(pid), main_thread(pid), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    now_nanoseconds, now_wakes = main_thread(pid)
    return {"cpu %": 100 * (cpu_seconds(pid) - cpu) / elapsed,
            "main %": 100 * (now_nanoseconds - nanoseconds) / 1e9 / elapsed,
            "wake-ups/s": (now_wakes - wakes) / elapsed,
            "threads": f"{threads}->{len(os.listdir(f'/proc/{pid}/task'))}"}


def with_trayer(app_dir, workdir, seconds):
    desktop = Desktop(os.path.join(workdir, "trayer"))
    try:
        pet = Pet(desktop, Tools(desktop), make_folder(app_dir, os.path.join(workdir, "p1")))
        wait_for(pet.tray_icon, 10, "the tray icon")
        pet.click(TRIANGLE)
        wait_for(lambda: not pet.shown(), 3, "the window to hide")
        return measure(pet, seconds)
    finally:
        desktop.close()


def with_watcher(app_dir, workdir, seconds):
    desktop = BusDesktop(os.path.join(workdir, "watcher"), Silent())
    try:
        desktop.start("watcher")
        pet = Pet(desktop.desktop, desktop.tools, make_folder(app_dir, os.path.join(workdir, "p2")))
        wait_for(lambda: desktop.calls("watcher", "RegisterStatusNotifierItem"), 10, "the item")
        pet.click(TRIANGLE)
        wait_for(lambda: not pet.shown(), 3, "the window to hide")
        return measure(pet, seconds)
    finally:
        desktop.close(Silent())


def without_tray(app_dir, workdir, seconds):
    desktop = Desktop(os.path.join(workdir, "none"), tray=False)
    try:
        tools = Tools(desktop)
        pet = Pet(desktop, tools, make_folder(app_dir, os.path.join(workdir, "p3")))
        pet.click(TRIANGLE)
        wait_for(lambda: tools.wm_state(pet.main) == "Iconic", 3, "the window to minimise")
        return measure(pet, seconds)
    finally:
        desktop.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    app_dir = os.path.join(os.path.abspath(args.build_dir), "app")
    workdir = tempfile.mkdtemp(prefix="pukh-tray-idle-")
    kinds = [("hidden, XEmbed tray (trayer)", with_trayer),
             ("hidden, StatusNotifierItem tray", with_watcher),
             ("minimised, no tray", without_tray)]
    results = {}

    def run(name, scenario):
        try:
            results[name] = scenario(app_dir, workdir, args.seconds)
        except Exception as failed:  # noqa: BLE001 - reported in the table
            results[name] = {"error": f"{type(failed).__name__}: {failed}"}

    threads = [threading.Thread(target=run, args=kind) for kind in kinds]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    print(f"over {args.seconds:g} s; CPU of the whole process in clock ticks of "
          f"{100 / TICKS / args.seconds:.3f} %; the user-interface thread's from the scheduler")
    print(f"{'':34}{'CPU':>9}{'UI thread':>11}{'UI wake-ups/s':>15}{'threads':>9}")
    for name, _ in kinds:
        r = results[name]
        if "error" in r:
            print(f"{name:34}{r['error']}")
        else:
            print(f"{name:34}{r['cpu %']:>8.3f}%{r['main %']:>10.4f}%{r['wake-ups/s']:>15.2f}"
                  f"{r['threads']:>9}")
    return 0 if all("error" not in r for r in results.values()) else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The pet on Linux and the Windows pet under Wine, side by side in one run.

    wine_budget.py LINUX_BUILD WINDOWS_BUILD [--seconds 30]

One Xvfb desktop with openbox and trayer. Each program starts in turn in a
folder of its own, settles, is measured while shown, is hidden with its
triangle and measured again: its share of one core and its peak resident
memory. Under Wine the program is one process (the .exe); Wine's server
works for it too and is shown on its own line, as is the peak of Wine's
desktop process, which holds the tray icon.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "acceptance"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "wine"))

from budget import cpu_seconds  # noqa: E402
from desktop import wait_for  # noqa: E402
from pet import TRIANGLE, Pet, make_folder  # noqa: E402
from process_status import status_kib  # noqa: E402
from wine_acceptance import WineDesktop, WinePet  # noqa: E402
from xtool import Tools  # noqa: E402

RUNNER = os.path.join(HERE, "..", "..", "tools", "windows", "wine-run.sh")


def pids_named(name):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    argv0 = cmdline.read().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            if argv0.replace("\\", "/").endswith(name):
                found.append(int(entry))
    return found


def share(pids, seconds):
    """Per cent of one core the processes used together over the period."""
    before = sum(cpu_seconds(pid) for pid in pids)
    time.sleep(seconds)
    return 100 * (sum(cpu_seconds(pid) for pid in pids) - before) / seconds


def measure(pet, program_pids, helper_pids, seconds):
    figures = {}
    time.sleep(5)  # start-up work ends
    figures["shown"] = share(program_pids, seconds)
    figures["helpers shown"] = share(helper_pids, seconds) if helper_pids else 0.0
    pet.click(TRIANGLE)
    wait_for(lambda: not pet.shown(), 10, "the window to hide")
    time.sleep(2)
    figures["hidden"] = share(program_pids, seconds)
    figures["helpers hidden"] = share(helper_pids, seconds) if helper_pids else 0.0
    figures["memory"] = max(status_kib(pid, "VmHWM") for pid in program_pids)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("linux_build")
    parser.add_argument("windows_build")
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="pukh-wine-budget-")
    windows_folder = os.path.join(workdir, "Pukhlyonysh")
    subprocess.run(["cmake", "--install", args.windows_build, "--prefix", windows_folder],
                   check=True, stdout=subprocess.DEVNULL)
    linux_folder = make_folder(os.path.join(os.path.abspath(args.linux_build), "app"),
                               os.path.join(workdir, "linux"))
    desktop = WineDesktop(os.path.join(workdir, "desktop"), os.path.abspath(RUNNER))
    tools = Tools(desktop)
    results = {}
    try:
        print("measuring the Linux pet", flush=True)
        pet = Pet(desktop, tools, linux_folder)
        results["Linux"] = measure(pet, [pet.process.pid], [], args.seconds)
        pet.stop()

        print("measuring the Windows pet under Wine", flush=True)
        pet = WinePet(desktop, tools, windows_folder)
        program = pids_named("pukhlyonysh.exe")
        helpers = pids_named("wineserver") + pids_named("explorer.exe")
        results["Wine"] = measure(pet, program, helpers, args.seconds)
        results["Wine"]["explorer memory"] = max(
            [status_kib(pid, "VmHWM") for pid in pids_named("explorer.exe")] or [0])
        pet.stop()
    finally:
        desktop.close()
    print(f"\n{'':34}{'Linux':>12}{'Wine':>12}")
    linux, wine = results["Linux"], results["Wine"]
    print(f"{'CPU shown (% of a core)':34}{linux['shown']:>11.3f}%{wine['shown']:>11.3f}%")
    print(f"{'CPU hidden (% of a core)':34}{linux['hidden']:>11.3f}%{wine['hidden']:>11.3f}%")
    print(f"{'  Wine server + desktop, shown':34}{'':>12}{wine['helpers shown']:>11.3f}%")
    print(f"{'  Wine server + desktop, hidden':34}{'':>12}{wine['helpers hidden']:>11.3f}%")
    print(f"{'peak resident memory':34}{linux['memory']:>8} KiB{wine['memory']:>8} KiB")
    print(f"{'  Wine desktop process':34}{'':>12}{wine['explorer memory']:>8} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

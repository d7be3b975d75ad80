#!/usr/bin/env python3
"""The pet's resource budget against an empty Qt program of the same shape and a floor.

    budget.py BUILD_DIR [--seconds 60] [--starts 10] [--default-movie FILE]

The programs run one after the other on one Xvfb desktop with openbox and
trayer. For the pet and the empty program: time from start to the first
painted frame (seen on the screen; the two are started in turn), CPU while shown, CPU while hidden in the
tray, peak resident memory. For the pet playing "Default" (12 frames a second)
and "comp" (24) and for the floor program at those rates (the empty program
with a stage that only shows frames drawn at start-up): CPU while shown.
Then the pet alone with the tray host stopped: CPU while minimised.
--default-movie plays FILE as the pet's Default movie (a movie with filters, say).
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "acceptance"))

from desktop import DESKTOP_COLOUR, Desktop, wait_for  # noqa: E402
from pet import MAIN_POSITION, MAIN_SIZE, TRIANGLE, centre, gradient_green, make_folder  # noqa: E402
from process_status import status_kib  # noqa: E402
from xtool import Tools  # noqa: E402

PROBE = (150, 2)  # a client point that shows the window's own colour once it is painted
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User plus system time of the whole process, all its threads."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def thread_nanoseconds(pid):
    """Time on a CPU of each live thread, from the scheduler, in nanoseconds."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                times[task] = int(stat.read().split()[0])
        except OSError:
            pass
    return times


class Subject:
    def __init__(self, name, argv, painted_colour, hide):
        self.name, self.argv, self.painted_colour, self.hide = name, argv, painted_colour, hide
        self.figures = {}


def probe_pixel(desktop):
    return desktop.screen.pixel(MAIN_POSITION[0] + PROBE[0], MAIN_POSITION[1] + PROBE[1])


def start(desktop, subject):
    """Starts the program; returns it and the seconds until its window shows its colour."""
    wait_for(lambda: probe_pixel(desktop) == DESKTOP_COLOUR, 10, "an empty desktop")
    began = time.perf_counter()
    process = desktop.spawn(subject.argv, subject.name + ".log")
    wait_for(lambda: probe_pixel(desktop) == subject.painted_colour, 20,
             f"the first frame of {subject.name}", interval=0.001)
    return process, time.perf_counter() - began


def cpu_percent(pid, seconds):
    """Per cent of one core over the period: from utime+stime (all threads, 10 ms steps) and
    from the scheduler's nanoseconds (threads that ended meanwhile are missing there)."""
    before_ns, before = thread_nanoseconds(pid), cpu_seconds(pid)
    time.sleep(seconds)  # the measured period itself
    after_ns, used = thread_nanoseconds(pid), cpu_seconds(pid) - before
    used_ns = sum(ns - before_ns.get(task, 0) for task, ns in after_ns.items())
    return 100 * used / seconds, 100 * used_ns / 1e9 / seconds


def measure_starts(desktop, subjects, starts):
    """Starts the programs in turn, so that a slow minute of the machine falls on all of them."""
    times = {subject.name: [] for subject in subjects}
    for _ in range(starts + 1):  # the first start warms the caches and is not counted
        for subject in subjects:
            process, took = start(desktop, subject)
            times[subject.name].append(took)
            desktop.stop(process)
    for subject in subjects:
        subject.figures["start"] = statistics.median(times[subject.name][1:])
        print(f"  {subject.name} starts: {' '.join(f'{t * 1000:.0f}' for t in times[subject.name])}"
              " ms (the first not counted)")


def measure(desktop, tools, subject, seconds):
    process, _ = start(desktop, subject)
    time.sleep(2)  # lets start-up work end before the idle measurement
    subject.figures["cpu shown"] = cpu_percent(process.pid, seconds)
    subject.hide(tools)
    wait_for(lambda: probe_pixel(desktop) == DESKTOP_COLOUR, 5, f"{subject.name} to hide")
    time.sleep(1)
    subject.figures["cpu hidden"] = cpu_percent(process.pid, seconds)
    subject.figures["memory"] = status_kib(process.pid, "VmHWM")
    desktop.stop(process)


def measure_minimised(desktop, tools, subject, seconds):
    """With no tray the triangle minimises the window to its taskbar entry."""
    desktop.stop_tray()
    process, _ = start(desktop, subject)
    time.sleep(2)
    click_at(tools, centre(TRIANGLE))
    wait_for(lambda: probe_pixel(desktop) == DESKTOP_COLOUR, 5, f"{subject.name} to minimise")
    time.sleep(1)
    subject.figures["cpu minimised"] = cpu_percent(process.pid, seconds)
    desktop.stop(process)


def measure_cpu(desktop, subject, seconds):
    process, _ = start(desktop, subject)
    time.sleep(2)  # lets start-up work end
    subject.figures["cpu shown"] = cpu_percent(process.pid, seconds)
    desktop.stop(process)


def click_at(tools, point):
    tools.click(MAIN_POSITION[0] + point[0], MAIN_POSITION[1] + point[1])
    tools.move_pointer(2, 2)


def report_floor(pairs):
    print(f"\n{'':24}{'floor':>12}{'pet':>12}{'ratio':>8}  target")
    for label, floor, pet in pairs:
        (a, a_ns), (b, b_ns) = floor.figures["cpu shown"], pet.figures["cpu shown"]
        verdict = "met" if b <= 1.3 * a else f"MISSED by {b / a / 1.3 - 1:.0%}"
        print(f"{label:24}{a:>11.3f}%{b:>11.3f}%{b / a:>8.2f}  <= 1.3 x: {verdict}")
        print(f"{'  (scheduler, live threads)':24}{a_ns:>11.3f}%{b_ns:>11.3f}%{b_ns / a_ns:>8.2f}")


def report(empty, pet):
    rows = [("start to first frame", "start", "s", 1.5), ("peak resident memory", "memory", "KiB", 1.3)]
    print(f"\n{'':24}{'empty':>12}{'pet':>12}{'ratio':>8}  target")
    for label, key, unit, limit in rows:
        a, b = empty.figures[key], pet.figures[key]
        fmt = (lambda v: f"{v:.3f} {unit}") if unit == "s" else (lambda v: f"{v} {unit}")
        verdict = "met" if b <= limit * a else f"MISSED by {b / a / limit - 1:.0%}"
        print(f"{label:24}{fmt(a):>12}{fmt(b):>12}{b / a:>8.2f}  <= {limit} x: {verdict}")
    for label, key, limit in (("CPU shown", "cpu shown", 1.0), ("CPU hidden", "cpu hidden", 0.05)):
        (a, a_ns), (b, b_ns) = empty.figures[key], pet.figures[key]
        verdict = "met" if b < limit else f"MISSED by {b / limit - 1:.0%}"
        print(f"{label + ' (% of a core)':24}{a:>11.3f}%{b:>11.3f}%{'':8}  < {limit} %: {verdict}")
        print(f"{'  (scheduler, live threads)':24}{a_ns:>11.3f}%{b_ns:>11.3f}%")
    b, b_ns = pet.figures["cpu minimised"]
    print(f"{'CPU minimised, no tray':24}{'':>12}{b:>11.3f}%")
    print(f"{'  (scheduler, live threads)':24}{'':>12}{b_ns:>11.3f}%")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--starts", type=int, default=10)
    parser.add_argument("--default-movie")
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    workdir = tempfile.mkdtemp(prefix="pukh-budget-")
    movies = None
    if args.default_movie:
        with open(args.default_movie, "rb") as movie:
            movies = {"Default": movie.read()}
    folder = make_folder(os.path.join(build, "app"), os.path.join(workdir, "pet"), movies=movies)
    # The same program with "comp" in place of "Default": the idle movie at 24 frames a second.
    comp_folder = make_folder(os.path.join(build, "app"), os.path.join(workdir, "pet-comp"))
    shutil.copy(os.path.join(comp_folder, "pic", "comp.swf"),
                os.path.join(comp_folder, "pic", "Default.swf"))
    floor_program = os.path.join(build, "benchmarks", "resources", "pukh_floor_pet")

    empty = Subject("empty", [os.path.join(build, "benchmarks", "resources", "pukh_empty_pet")],
                    (0, 0, 200), lambda tools: click_at(tools, PROBE))
    pet = Subject("pet", [os.path.join(folder, "pukhlyonysh")], (0, gradient_green(2, MAIN_SIZE[1]), 200),
                  lambda tools: click_at(tools, centre(TRIANGLE)))
    floor12 = Subject("floor-12", [floor_program, "12"], (0, 0, 200), None)
    floor24 = Subject("floor-24", [floor_program, "24"], (0, 0, 200), None)
    comp = Subject("pet-comp", [os.path.join(comp_folder, "pukhlyonysh")],
                   (0, gradient_green(2, MAIN_SIZE[1]), 200), None)
    desktop = Desktop(os.path.join(workdir, "desktop"))
    tools = Tools(desktop)
    try:
        print(f"measuring starts ({args.starts} of each program, in turn)", flush=True)
        measure_starts(desktop, (empty, pet), args.starts)
        for subject in (empty, pet):
            print(f"measuring {subject.name} (2 x {args.seconds:g} s idle)", flush=True)
            measure(desktop, tools, subject, args.seconds)
        for subject in (floor12, floor24, comp):
            print(f"measuring {subject.name} ({args.seconds:g} s shown)", flush=True)
            measure_cpu(desktop, subject, args.seconds)
        print(f"measuring pet minimised without a tray ({args.seconds:g} s)", flush=True)
        measure_minimised(desktop, tools, pet, args.seconds)
    finally:
        desktop.close()
    report(empty, pet)
    report_floor([("CPU at 12 fps (Default)", floor12, pet), ("CPU at 24 fps (comp)", floor24, comp)])
    print(f"\nlogs in {workdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

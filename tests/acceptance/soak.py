#!/usr/bin/env python3
"""A long run of the pet under use: no crash, and no growth of resident memory.

    soak.py APP_DIR [--minutes 10] [--every 3]

An action every few seconds: menus opened and closed with a choice or with the
close box, talk, About, save, hide to the tray and back, now and then a new
pet so that the pet stays alive. Resident memory is sampled throughout; after
the first minute it may grow by less than 1 MiB. Not part of CI: it takes the
minutes it is given."""

import argparse
import os
import random
import shutil
import sys
import tempfile
import time

from desktop import Desktop, eventually, wait_for
from pet import (ABOUT_BUTTON, ABOUT_SIZE, BUTTONS, MENU_GROUPS, MENU_SIZE, MENU_SLOTS, TRIANGLE,
                 Pet, make_folder)
from process_status import status_kib
from xtool import Tools

WARM_UP = 60
LIMIT_KIB = 1024


def choose_from_menu(pet, rng):
    group = rng.choice(list(MENU_GROUPS))
    pet.click(BUTTONS[group])
    if not eventually(lambda: pet.window_sized(MENU_SIZE), 1.5):
        return f"{group}: locked"
    menu = pet.window_sized(MENU_SIZE)
    choices = [c for c in MENU_GROUPS[group] if c != "Сон"]  # a sleep would lock four minutes
    if rng.random() < 0.3:
        pet.tools.press_close_box(menu)
        done = "closed"
    else:
        choice = rng.choice(choices)
        pet.click(MENU_SLOTS[MENU_GROUPS[group].index(choice)], window=menu)
        done = choice
    wait_for(lambda: not pet.mapped(menu), 3, "the menu to close")
    return f"{group}: {done}"


def about(pet, rng):
    pet.click(BUTTONS["Автор"])
    window = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 3, "the About window")
    pet.click(ABOUT_BUTTON, window=window)
    wait_for(lambda: not pet.mapped(window), 3, "the About window to close")
    return "about"


def hide_and_show(pet, rng):
    pet.click(TRIANGLE)
    wait_for(lambda: not pet.shown(), 3, "the window to hide")
    icon = wait_for(pet.tray_icon, 5, "the tray icon")
    info = pet.tools.info(icon)
    pet.tools.click(info["x"] + info["width"] // 2, info["y"] + info["height"] // 2,
                    rng.choice((1, 3)))
    pet.rest_pointer()
    wait_for(pet.shown, 3, "the window to come back")
    return "hide and show"


def press(name):
    def action(pet, rng):
        pet.click(BUTTONS[name])
        return name
    return action


ACTIONS = [choose_from_menu] * 4 + [about, hide_and_show, press("Общение"), press("Записать")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--every", type=float, default=3, help="seconds between actions")
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="pukh-soak-")
    desktop = Desktop(os.path.join(workdir, "desktop"))
    rng = random.Random(5)
    samples, actions, failure = [], 0, None
    try:
        folder = make_folder(os.path.abspath(args.app_dir), os.path.join(workdir, "pet"))
        pet = Pet(desktop, Tools(desktop), folder)
        began = time.monotonic()
        next_new = began + 120
        while time.monotonic() - began < args.minutes * 60:
            step = time.monotonic()
            if not pet.alive:
                failure = f"the program ended (exit code {pet.process.returncode})"
                break
            try:
                if step >= next_new and pet.window_sized(MENU_SIZE) is None:
                    press("Новая")(pet, rng)
                    next_new = step + 120
                rng.choice(ACTIONS)(pet, rng)
                actions += 1
            except TimeoutError as stuck:
                failure = f"stuck: {stuck}"
                break
            samples.append((time.monotonic() - began, status_kib(pet.process.pid, "VmRSS")))
            time.sleep(max(0.0, args.every - (time.monotonic() - step)))  # the pace of the run
        if failure is None and not pet.alive:
            failure = f"the program ended (exit code {pet.process.returncode})"
    finally:
        desktop.close()  # ends the pet too

    settled = [kib for t, kib in samples if t >= WARM_UP]
    if not settled:
        print(f"FAIL  {failure or 'too short a run'}; logs in {workdir}")
        return 1
    base, end, peak = settled[0], settled[-1], max(settled)
    stride = max(1, round(60 / args.every))
    minute = [f"{kib / 1024:.1f}" for t, kib in samples[::stride]]
    print(f"{actions} actions in {samples[-1][0] / 60:.1f} minutes")
    print(f"resident memory (MiB, every minute): {' '.join(minute)}")
    print(f"after the first minute: {base} KiB; at the end {end} KiB ({end - base:+d}); "
          f"peak {peak} KiB ({peak - base:+d})")
    ok = failure is None and end - base < LIMIT_KIB
    print(("ok    " if ok else "FAIL  ") + (failure or f"growth {end - base} KiB, limit {LIMIT_KIB}"))
    if ok:
        shutil.rmtree(workdir, ignore_errors=True)
    else:
        print(f"logs in {workdir}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

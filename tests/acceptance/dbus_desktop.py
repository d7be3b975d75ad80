#!/usr/bin/env python3
"""The pet on desktops whose tray and notifications live on the session bus, and
with an X11 tray that comes after it: a private dbus-daemon, our own
StatusNotifierWatcher and notification server (bus_hosts.py), Xvfb, openbox and
trayer.

    dbus_desktop.py APP_DIR [--keep]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

from checks import Checks, missing_tools, run_scenarios
from desktop import Desktop, eventually, holds_for, wait_for
from pet import BUTTONS, TRIANGLE, Pet, make_folder
from session_bus import SessionBus
from xtool import Tools

HOSTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bus_hosts.py")
# Debian's Python, which has python3-dbus and python3-gi.
SYSTEM_PYTHON = "/usr/bin/python3"
ITEM = "org.kde.StatusNotifierItem"
# Seven years old; Satiety 6 falls below 5 within a few life ticks.
HUNGRY_INI = {
    "param": {"nastr": "60", "med": "60", "eat": "6", "friend": "60", "night": "60",
              "gig": "60", "tual": "60"},
    "voz": {"g": "7", "g2": "100"},
    "z": {"z": "300"},
}
# Already hungry enough to lose life when loaded.
NEEDY_INI = dict(HUNGRY_INI, param=dict(HUNGRY_INI["param"], eat="2"))
AGE_LABEL = (80, 312, 39, 13)


class BusDesktop:
    """A desktop with a private session bus, and the bus services started on it."""

    def __init__(self, workdir, checks):
        self.workdir = workdir
        self.bus = SessionBus(os.path.join(workdir, "bus"))
        try:
            self.desktop = Desktop(os.path.join(workdir, "desktop"), tray=False)
        except BaseException:
            self.bus.close()
            raise
        self.desktop.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        checks.screen = self.desktop.screen
        self.tools = Tools(self.desktop)
        self.hosts = {}

    def start(self, role):
        log = os.path.join(self.workdir, role + ".jsonl")
        starts = self.readies(role)
        self.hosts[role] = self.desktop.spawn([SYSTEM_PYTHON, HOSTS, role, log], role + ".log")
        wait_for(lambda: self.readies(role) > starts, 10, role)

    def readies(self, role):
        return sum(1 for e in self.log(role) if e.get("ready") == role)

    def stop(self, role):
        self.desktop.stop(self.hosts.pop(role))

    def log(self, role):
        path = os.path.join(self.workdir, role + ".jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as source:
            return [json.loads(line) for line in source if line.strip()]

    def calls(self, role, name):
        return [e for e in self.log(role) if e.get("call") == name]

    def ask(self, *argv):
        result = subprocess.run([SYSTEM_PYTHON, HOSTS, *argv], env=self.desktop.env,
                                capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)}: {result.stderr.strip()}")
        return json.loads(result.stdout)

    def close(self, checks):
        checks.screen = None
        self.desktop.close()
        self.bus.close()


def registrations(desktop):
    return desktop.calls("watcher", "RegisterStatusNotifierItem")


def tooltip_title(desktop, service):
    return desktop.ask("get", service, "/StatusNotifierItem", ITEM, "ToolTip")[2]


def hide(pet, checks, what):
    pet.click(TRIANGLE)
    return checks.check(eventually(lambda: not pet.shown(), 3), what)


def host_before_the_pet(app_dir, workdir, checks):
    desktop = BusDesktop(os.path.join(workdir, "early"), checks)
    try:
        desktop.start("watcher")
        desktop.start("notifications")
        folder = make_folder(app_dir, os.path.join(workdir, "pet-early"), HUNGRY_INI)
        pet = Pet(desktop.desktop, desktop.tools, folder)
        checks.check(eventually(lambda: registrations(desktop), 10),
                     "a watcher running before the pet gets its item")
        checks.check(holds_for(lambda: len(registrations(desktop)) == 1, 2),
                     "the item is registered once", f"{registrations(desktop)}")
        service = registrations(desktop)[0]["service"]
        title = tooltip_title(desktop, service)
        checks.check(title == "Пухлёныш, 7 лет", "the item's tooltip names the age", title)

        if hide(pet, checks, "with a D-Bus tray, the triangle hides the window"):
            desktop.ask("call", service, "/StatusNotifierItem", ITEM + ".Activate", "[0, 0]")
            checks.check(eventually(pet.shown, 3), "Activate on the item shows the window")

        desktop.stop("watcher")
        desktop.start("watcher")
        checks.check(eventually(lambda: len(registrations(desktop)) > 1, 10),
                     "a restarted watcher gets the item again")
        checks.check(holds_for(lambda: len(registrations(desktop)) == 2, 3),
                     "the restarted watcher gets it once", f"{registrations(desktop)}")

        hide(pet, checks, "the triangle hides the window again")
        notices = eventually(lambda: desktop.calls("notifications", "Notify"), 45)
        checks.check(notices, "hidden, the hungry pet sends a notification")
        if notices:
            notice = desktop.calls("notifications", "Notify")[0]
            checks.check(any("а" <= c.lower() <= "я" for c in notice["body"]),
                         "its text is Russian", notice["body"])
            checks.check(notice["hints"].get("desktop-entry") == "pukhlyonysh",
                         "it names the desktop entry", f"{notice['hints']}")
            checks.check(holds_for(lambda: len(desktop.calls("notifications", "Notify")) == 1, 6),
                         "one notification for one fall")
            desktop.ask("call", "org.freedesktop.Notifications", "/Test",
                        "org.pukhlyonysh.Test.Invoke", json.dumps([notice["id"]]))
            checks.check(eventually(pet.shown, 3), "a click on the notification shows the window")

        before = pet.grab(AGE_LABEL).rows
        pet.click(BUTTONS["Новая"])
        checks.check(eventually(lambda: pet.grab(AGE_LABEL).rows != before, 1),
                     "\"Новая\" changes the age label at once")
        checks.check(eventually(lambda: tooltip_title(desktop, service) == "Пухлёныш, 0 лет", 1),
                     "and the tooltip says 0 лет")
        pet.stop()
    finally:
        desktop.close(checks)


def needy_when_hidden(app_dir, workdir, checks):
    """A pet loaded in neglect calls as it is hidden, each time, one message replacing the last."""
    desktop = BusDesktop(os.path.join(workdir, "needy"), checks)
    try:
        desktop.start("watcher")
        desktop.start("notifications")
        folder = make_folder(app_dir, os.path.join(workdir, "pet-needy"), NEEDY_INI)
        pet = Pet(desktop.desktop, desktop.tools, folder)
        service = wait_for(lambda: registrations(desktop), 10, "the item")[0]["service"]
        time.sleep(1)
        checks.check(not desktop.calls("notifications", "Notify"),
                     "shown, the needy pet sends no notification")
        for time_round in ("first", "second"):
            hide(pet, checks, f"the triangle hides the needy pet, the {time_round} time")
            count = 1 if time_round == "first" else 2
            checks.check(eventually(lambda: len(desktop.calls("notifications", "Notify")) == count,
                                    3), f"hidden in need, it calls at once, the {time_round} time")
            checks.check(holds_for(lambda: len(desktop.calls("notifications", "Notify")) == count,
                                   2), "and just once")
            desktop.ask("call", service, "/StatusNotifierItem", ITEM + ".Activate", "[0, 0]")
            wait_for(pet.shown, 3, "the window to come back")
        first, second = desktop.calls("notifications", "Notify")[:2]
        checks.check(second["replaces"] == first["id"],
                     "the second message takes the place of the first", f"{first} {second}")
        pet.stop()
    finally:
        desktop.close(checks)


def host_after_the_pet(app_dir, workdir, checks):
    desktop = BusDesktop(os.path.join(workdir, "late"), checks)
    try:
        folder = make_folder(app_dir, os.path.join(workdir, "pet-late"), HUNGRY_INI)
        pet = Pet(desktop.desktop, desktop.tools, folder)
        time.sleep(5)
        desktop.start("watcher")
        checks.check(eventually(lambda: registrations(desktop), 10),
                     "a watcher that starts 5 s after the pet gets its item")
        checks.check(holds_for(lambda: len(registrations(desktop)) == 1, 2),
                     "once", f"{registrations(desktop)}")
        hide(pet, checks, "the triangle then hides the window to the tray")
        desktop.stop("watcher")
        checks.check(eventually(pet.shown, 3), "a window hidden to a watcher that goes comes back")
        pet.stop()
    finally:
        desktop.close(checks)


def x_tray_after_the_pet(app_dir, workdir, checks):
    desktop = Desktop(os.path.join(workdir, "xembed-late"), tray=False)
    checks.screen = desktop.screen
    try:
        tools = Tools(desktop)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-xembed"), HUNGRY_INI)
        pet = Pet(desktop, tools, folder)
        time.sleep(2)
        desktop.start_tray()
        icon = eventually(pet.tray_icon, 10) and pet.tray_icon()
        checks.check(icon, "trayer started after the pet gets the icon")
        if icon and hide(pet, checks, "the triangle then hides the window to the tray"):
            info = tools.info(icon)
            tools.click(info["x"] + info["width"] // 2, info["y"] + info["height"] // 2, 1)
            checks.check(eventually(pet.shown, 3), "a press on the icon shows the window")
        pet.stop()
    finally:
        checks.screen = None
        desktop.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if missing_tools(("Xvfb", "openbox", "trayer", "xdotool", "dbus-daemon")):
        return 1
    app_dir = os.path.abspath(args.app_dir)
    workdir = tempfile.mkdtemp(prefix="pukh-dbus-desktop-")
    scenarios = [(host_before_the_pet, Checks(workdir, "watcher first")),
                 (host_after_the_pet, Checks(workdir, "watcher later")),
                 (needy_when_hidden, Checks(workdir, "needy when hidden")),
                 (x_tray_after_the_pet, Checks(workdir, "trayer later"))]
    return run_scenarios(app_dir, workdir, scenarios, args.keep)


if __name__ == "__main__":
    sys.exit(main())

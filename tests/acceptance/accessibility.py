#!/usr/bin/python3
"""The pet as a screen-reader user and a keyboard-only user have it: a private session bus
with the AT-SPI accessibility bus on it, Xvfb, openbox and trayer. The tree is read as a
screen reader reads it, porridge is fed and the pet saved with keys alone, and a gauge is
heard to change.

    accessibility.py APP_DIR [--keep]
"""

import argparse
import os
import sys
import tempfile
import time

from atspi import AccessibilityBus, Node
from checks import Checks, missing_tools, run_scenarios
from desktop import Desktop, eventually, wait_for
from pet import MENU_SIZE, STATS, Pet, make_folder, read_ini
from session_bus import SessionBus
from xtool import Tools

PET_INI = {
    "param": {"nastr": "60", "med": "120", "eat": "20", "friend": "60", "night": "60",
              "gig": "60", "tual": "60"},
    "voz": {"g": "7", "g2": "100"},
    "z": {"z": "300"},
}
MAIN_BUTTONS = ["Накормить", "Здоровье", "Настроение", "Общение", "Потребности", "Автор",
                "Записать", "Новая", "Выход", "Свернуть окно"]
GAUGES = {"Настроение": 60, "Здоровье": 100, "Голод": 20, "Общение": 60, "Сон": 60,
          "Гигиена": 60, "Потребность": 60}
FOOD = ["Курица", "Сок", "Каша", "Мороженое", "Шоколад"]


class Reader:
    """The pet's accessible tree, read afresh for each look."""

    def __init__(self, bus, pet):
        self.bus, self.pet = bus, pet

    def tree(self):
        app = wait_for(lambda: self.bus.application(self.pet.process.pid), 10,
                       "the pet on the accessibility bus")
        return Node(app, self.bus.Atspi)

    def window(self, role, name):
        return next((w for w in self.tree().children if w.role == role and w.name == name
                     and w.showing), None)

    def main_window(self):
        """The main window; the tray's icon is a window of the same name, without children."""
        return next((w for w in self.tree().children if w.name == "Пухлёныш" and w.children
                     and w.showing), None)

    def focused(self):
        focus = [n for n in self.tree().walk() if n.focused and n.role != "frame"]
        return focus[0].name if focus else None


def keys(pet, *names):
    for name in names:
        pet.tools.key(name)
        time.sleep(0.15)


def main_window_tree(reader, checks):
    main = wait_for(reader.main_window, 10, "the main window in the tree")
    checks.note("the main window as a screen reader has it:\n" + "\n".join(main.lines()))
    buttons = [n.name for n in main.walk() if n.role == "push button"]
    checks.check(sorted(buttons) == sorted(MAIN_BUTTONS), "the main window's ten buttons are"
                 " named push buttons", str(buttons))
    checks.check(all("Press" in n.actions or "press" in n.actions for n in main.walk()
                     if n.role == "push button"), "each button has a press action")
    gauges = {n.name: n.value for n in main.walk() if n.role == "progress bar"}
    expected = {name: (value, 0, 100) for name, value in GAUGES.items()}
    checks.check(gauges == expected, "the seven gauges are named progress bars with their values,"
                 " a stat above 100 told as 100", str(gauges))
    checks.check(main.find("label", "Возраст: 7") is not None, "the age label says \"Возраст: 7\"")
    checks.check(not [n for n in main.walk() if n.role == "image"],
                 "the pictures that only decorate are left out")
    checks.check(main.find("animation", "Пухлёныш ждёт") is not None,
                 "the stage is an animation named after its movie")
    return main


def tray_icon_name(reader, pet, checks):
    icon = wait_for(pet.tray_icon, 10, "the tray icon")
    wm_name = pet.tools.prop(icon, "WM_NAME")
    checks.check("Пухлёныш" in wm_name or "\\320\\237" in wm_name,
                 "the tray icon window's WM_NAME names the program", wm_name.strip())
    checks.check(pet.tools.title(icon) == "Пухлёныш", "so does its _NET_WM_NAME")
    windows = [(w.role, w.name) for w in reader.tree().children]
    checks.check(windows.count(("window", "Пухлёныш")) + windows.count(("frame", "Пухлёныш")) >= 2,
                 "the tray icon's window is named \"Пухлёныш\" in the tree", str(windows))


def feed_porridge(reader, bus, pet, checks):
    pet.tools.activate(pet.main)
    checks.check(eventually(lambda: reader.focused() == "Накормить", 5),
                 "the window opens with the focus on \"Накормить\"", str(reader.focused()))
    keys(pet, "Return")
    menu = eventually(lambda: reader.window("dialog", "Меню «Накормить»"), 5)
    checks.check(menu, "Enter opens the food menu, named \"Меню «Накормить»\"")
    if not menu:
        return False
    menu = reader.window("dialog", "Меню «Накормить»")
    checks.note("the food menu:\n" + "\n".join(menu.lines()))
    shown = [n.name for n in menu.walk() if n.role == "push button" and n.showing]
    checks.check(shown == FOOD, "it offers the five foods", str(shown))
    checks.check(eventually(lambda: reader.focused() == "Курица", 3),
                 "the focus is on its first button", str(reader.focused()))
    keys(pet, "Tab", "Tab")
    checks.check(eventually(lambda: reader.focused() == "Каша", 3), "Tab, Tab: \"Каша\"",
                 str(reader.focused()))
    bus.pump()
    bus.events.clear()
    keys(pet, "space")
    checks.check(eventually(lambda: not pet.window_sized(MENU_SIZE), 3), "Space chooses it and"
                 " closes the menu")
    checks.check(eventually(lambda: reader.focused() == "Накормить", 3),
                 "the focus is back on \"Накормить\"", str(reader.focused()))
    return True


def busy_and_heard(reader, bus, pet, checks):
    locked = eventually(lambda: not reader.tree().find("push button", "Записать").enabled, 3)
    checks.check(locked, "while the pet eats, \"Записать\" is not enabled")

    def told():
        bus.pump()
        return [e for e in bus.events if e.kind.startswith("object:state-changed:enabled")
                and e.name == "Записать"]

    checks.check(eventually(told, 3), "and a screen reader is told so as it happens")
    main = reader.main_window()
    checks.note("busy:\n" + "\n".join(main.lines()))
    checks.check(main.find("animation", "Пухлёныш ест") is not None,
                 "the stage is named \"Пухлёныш ест\"")

    def heard():
        bus.pump()
        return [e for e in bus.events if e.role == "progress bar" and e.name == "Голод"]

    changes = eventually(heard, 8)
    checks.check(changes and heard()[-1].value in (69, 70), "the hunger gauge is heard to change"
                 " to 70 (20 + 50) or, after a life tick, 69",
                 str([(e.kind, e.value) for e in heard()]))
    return eventually(lambda: reader.tree().find("push button", "Записать").enabled, 14)


def save_by_keys(reader, pet, checks):
    keys(pet, *["Tab"] * 6)
    checks.check(eventually(lambda: reader.focused() == "Записать", 3),
                 "six Tabs from \"Накормить\" reach \"Записать\"", str(reader.focused()))
    keys(pet, "Return")
    saved = eventually(lambda: os.path.exists(pet.ini) and
                       read_ini(pet.ini).get("param", {}).get("eat") not in (None, "20"), 5)
    checks.check(saved, "Enter on \"Записать\" saves the fed pet",
                 str(read_ini(pet.ini).get("param")) if os.path.exists(pet.ini) else "no file")


def about_by_keys(reader, pet, checks):
    keys(pet, "shift+Tab")
    checks.check(eventually(lambda: reader.focused() == "Автор", 3), "Shift+Tab: \"Автор\"")
    keys(pet, "space")
    about = eventually(lambda: reader.window("dialog", "Автор"), 5)
    checks.check(about, "Space opens the About window, a dialog named \"Автор\"")
    if about:
        checks.note("About:\n" + "\n".join(reader.window("dialog", "Автор").lines()))
        checks.check(reader.focused() == "Выход", "its focus is on \"Выход\"")
        keys(pet, "Escape")
        checks.check(eventually(lambda: not reader.window("dialog", "Автор"), 3),
                     "Escape closes it")
        checks.check(eventually(lambda: reader.focused() == "Автор", 3),
                     "and the focus is back on \"Автор\"")


def keys_and_reader(app_dir, workdir, checks):
    bus = SessionBus(os.path.join(workdir, "bus"))
    desktop = None
    try:
        desktop = Desktop(os.path.join(workdir, "desktop"))
        desktop.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        checks.screen = desktop.screen
        a11y = AccessibilityBus(desktop)
        a11y.listen("object:property-change:accessible-value")
        a11y.listen("object:state-changed:enabled")
        folder = make_folder(app_dir, os.path.join(workdir, "pet"), PET_INI)
        pet = Pet(desktop, Tools(desktop), folder,
                  env=dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        reader = Reader(a11y, pet)
        main_window_tree(reader, checks)
        tray_icon_name(reader, pet, checks)
        if feed_porridge(reader, a11y, pet, checks) and busy_and_heard(reader, a11y, pet, checks):
            save_by_keys(reader, pet, checks)
            about_by_keys(reader, pet, checks)
        checks.check(all(k in read_ini(pet.ini).get("param", {}) for k in STATS)
                     if os.path.exists(pet.ini) else False, "the saved file holds every stat")
    finally:
        checks.screen = None
        if desktop is not None:
            desktop.close()  # ends every program started on it
        bus.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if missing_tools(("Xvfb", "openbox", "trayer", "xdotool", "xprop", "dbus-daemon",
                      "dbus-send")):
        return 1
    workdir = tempfile.mkdtemp(prefix="pukh-accessibility-")
    return run_scenarios(os.path.abspath(args.app_dir), workdir,
                         [(keys_and_reader, Checks(workdir, "keys and reader"))], args.keep)


if __name__ == "__main__":
    sys.exit(main())

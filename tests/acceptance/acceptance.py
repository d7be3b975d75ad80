#!/usr/bin/env python3
"""The pet as a person uses it, in real windows: Xvfb, openbox, trayer, xdotool,
and weston for a Wayland desktop.

    acceptance.py APP_DIR [--keep]

APP_DIR is the build's program folder (the program with pic/ beside it). Each
run copies it into a fresh folder with a crafted file.ini and replaces three
movies by one-colour markers, so that one pixel of the stage tells which movie
plays. Waits are bounded polls of the screen, the windows and file.ini.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from checks import Checks, close, missing_tools, run_scenarios
from desktop import DESKTOP_COLOUR, Desktop, eventually, holds_for, wait_for
from pet import (ABOUT_BUTTON, ABOUT_POSITION, ABOUT_SIZE, BARE_BACKGROUND, BUTTONS, GAUGE_LEFT,
                 GAUGE_TOPS, MAIN_POSITION, MAIN_SIZE, MENU_GROUPS, MENU_OFFSET, MENU_SIZE,
                 MENU_SLOTS, STAGE, STATS, TITLE, TRIANGLE, Pet, centre, gauge_columns,
                 gradient_green, make_folder, read_ini)
from process_status import status_kib
from swfmarker import marker_movie
from wayland import wayland_desktop
from window_manager import tall_tray_at_scale_two, window_manager
from xtool import Tools

EAT, FRIEND, NIGHT = (255, 0, 255), (255, 128, 0), (128, 0, 0)
MARKERS = {"Eat": marker_movie(EAT), "friend": marker_movie(FRIEND), "night": marker_movie(NIGHT)}

CRAFTED_INI = {
    "param": {"nastr": "-5", "med ": " 50", "eat": "0x63", "friend": "10", "night": "100",
              "gig": "75", "tual": "33"},
    "voz": {"g": "3", "g2": "17"},
    "z": {"z": "321"},
    "extra": {"keep": "this line stays"},
}
CRAFTED_VALUES = [-5, 50, 99, 10, 100, 75, 33]
NEW_PET = [70, 90, 30, 90, 100, 100, 20]
DECAYED_NEW_PET = [69, 89, 29, 89, 100, 99, 19]
SLEEP_MOOD = 70


def stats_in(ini):
    """The seven stats as saved, None for one that is missing or not a number."""
    values = []
    for key in STATS:
        text = ini.get("param", {}).get(key, "")
        values.append(int(text) if text.lstrip("-").isdigit() else None)
    return values


def ini_text(pet):
    try:
        with open(pet.ini, "rb") as source:
            return source.read()
    except OSError:
        return None


def is_colour(pixel, colour):
    return close(pixel, colour, 3)


def is_button_face(pixel):
    """A white colour button's face is grey to white; the gradient has no red at all."""
    r, g, b = pixel
    return r > 100 and abs(r - g) < 40 and abs(g - b) < 40


def frame_origin(pet, window):
    info = pet.tools.info(window)
    left, _, top, _ = pet.tools.frame_extents(window)
    return info["x"] - left, info["y"] - top


def open_menu(pet, group):
    pet.click(BUTTONS[group])
    return wait_for(lambda: pet.window_sized(MENU_SIZE), 5, f"the menu of {group}")


def menu_buttons(pet, menu):
    """Whether each of the five slots of the menu, from the top, shows a button."""
    return [is_button_face(pet.pixel(slot[0] + 8, slot[1] + 12, window=menu)) for slot in MENU_SLOTS]


def first_paint(pet, checks):
    """The window at its place with its outline, background, gauges and a live stage."""
    checks.check(pet.origin() == MAIN_POSITION, "the main window opens at 368, 135",
                 f"it is at {pet.origin()}")
    pet.rest_pointer()
    wait_for(lambda: is_colour(pet.pixel(150, 2), (0, gradient_green(2, MAIN_SIZE[1]), 200)), 10,
             "the first paint")
    width, height = MAIN_SIZE
    corners = [(1, 1), (width - 2, 1), (1, height - 2), (width - 2, height - 2)]
    checks.check(all(pet.pixel(x, y) == DESKTOP_COLOUR for x, y in corners),
                 "the four corners are cut off", str([pet.pixel(x, y) for x, y in corners]))
    checks.check(all(is_colour(pet.pixel(x, y), (0, gradient_green(y, height), 200))
                     for x, y in [(150, 0), (0, 166), (width - 1, 166), (150, height - 1)]),
                 "the outline keeps the edges' middles")
    column = pet.grab((290, 0, 1, height)).rows
    wrong = [y for y in range(20, 321) if not is_colour(column[y][0], (0, gradient_green(y, height), 200))]
    checks.check(not wrong, "the background is the blue-aquamarine gradient", f"rows {wrong[:8]}")
    expected = [gauge_columns(v) for v in CRAFTED_VALUES]
    checks.check(pet.gauges() == expected, "the gauges stand at the file's values",
                 f"{pet.gauges()} columns, expected {expected}")
    ramp = pet.grab((GAUGE_LEFT, GAUGE_TOPS[4] + 4, 124, 1)).rows[0]
    checks.check(close(ramp[0], (255, 0, 0)) and close(ramp[62], (127, 127, 0))
                 and close(ramp[123], (2, 252, 0)), "a full gauge runs from red to lime",
                 f"{ramp[0]} {ramp[62]} {ramp[123]}")
    checks.check(pet.stage_drawn() > 0.05, "the stage shows a picture",
                 f"{pet.stage_drawn():.0%} of it differs from the background")
    first = pet.grab(STAGE).rows
    changed = holds_for(lambda: pet.grab(STAGE).rows == first, 3.0) is False
    checks.check(changed, "the stage plays \"Default\": its frames change")
    tray = pet.tray_icon()
    checks.check(tray is not None, "the tray icon is in the tray")
    wm_class = pet.tools.prop(pet.main, "WM_CLASS").strip()
    checks.check(wm_class.endswith('= "pukhlyonysh", "Pukhlyonysh"'),
                 "WM_CLASS names the program in ASCII, as the desktop entry does", wm_class)
    checks.check("SKIP_TASKBAR" in pet.tools.net_wm_state(pet.main),
                 "with a tray, the window asks for no taskbar entry (_NET_WM_STATE_SKIP_TASKBAR)",
                 pet.tools.net_wm_state(pet.main).strip())


def save_loaded_pet(pet, checks):
    before = ini_text(pet)
    pet.click(BUTTONS["Записать"])
    after = wait_for(lambda: ini_text(pet) != before and ini_text(pet), 5, "file.ini to be written")
    ini = read_ini(pet.ini)
    checks.check(stats_in(ini) == CRAFTED_VALUES, "\"Записать\" writes the loaded stats",
                 after.decode("latin-1"))
    checks.check(ini.get("voz", {}).get("g") == "3" and ini.get("voz", {}).get("g2") in ("17", "18")
                 and ini.get("z", {}).get("z") == "321", "\"Записать\" writes age and life")
    checks.check(b"med=50" in after and b"eat=99" in after, "values are written in plain decimal")
    checks.check(ini.get("extra", {}).get("keep") == "this line stays",
                 "a section of someone else's survives a save")


# Where a press lands, and whether dragging from there moves the window.
PRESSES = [
    ("the title", centre(TITLE), True), ("the bare background", BARE_BACKGROUND, True),
    ("the separator line", (150, 200), True),
    ("a corner of \"Выход\" outside its oval", (BUTTONS["Выход"][0] + 1, BUTTONS["Выход"][1] + 1), True),
    ("the mood gauge", (GAUGE_LEFT + 60, GAUGE_TOPS[0] + 4), False),
    ("the health gauge", (GAUGE_LEFT + 60, GAUGE_TOPS[1] + 4), False),
    ("a picture", (146, 42), False), ("the stage", centre(STAGE), False),
]


def dragging(pet, checks):
    direction = 1
    for name, point, moves in PRESSES:
        start = pet.origin()
        dx, dy = 30 * direction, 20 * direction
        pet.tools.drag(*pet.at(*point), dx, dy)
        if moves:
            moved = (start[0] + dx, start[1] + dy)
            checks.check(eventually(lambda: close(pet.origin(), moved, 3), 3),
                         f"dragging {name} moves the window", f"at {pet.origin()}, expected {moved}")
            direction = -direction
        else:
            checks.check(holds_for(lambda: pet.origin() == start, 0.8),
                         f"a press on {name} does not move the window", f"at {pet.origin()}")
    pet.rest_pointer()


def wait_until_idle(pet, checks, since, what):
    """Presses "Накормить" about once a second until its menu opens, then closes the menu
    with its close box; returns the seconds from since to the opening."""
    deadline = since + 16
    while time.monotonic() < deadline:
        pet.click(BUTTONS["Накормить"])
        if eventually(lambda: pet.window_sized(MENU_SIZE), 1.0):
            opened = time.monotonic() - since
            menu = pet.window_sized(MENU_SIZE)
            pet.tools.press_close_box(menu)
            pet.rest_pointer()
            checks.check(eventually(lambda: not pet.mapped(menu), 3), "the close box closes the menu")
            return opened
    raise TimeoutError(f"the buttons stayed locked after {what}")


def shows(pet, colour, timeout=3):
    return eventually(lambda: is_colour(pet.stage_pixel(), colour), timeout)


def food_menu_and_busy(pet, checks):
    menu = open_menu(pet, "Накормить")
    main = pet.origin()
    wanted = (main[0] + MENU_OFFSET, main[1])
    frame = frame_origin(pet, menu)
    checks.check(frame == wanted, "the menu opens 95 px right of the window's left, at its top",
                 f"menu frame at {frame}, window at {main}")
    pet.rest_pointer()
    wait_for(lambda: all(menu_buttons(pet, menu)), 3, "the menu's buttons", interval=0.1)
    checks.check(menu_buttons(pet, menu) == [True] * 5, "the food menu shows five buttons")
    pet.click(MENU_SLOTS[2], window=menu)
    clicked = time.monotonic()
    checks.check(eventually(lambda: not pet.mapped(menu), 3), "\"Каша\" closes the menu")
    eating = shows(pet, EAT)
    since = time.monotonic() if eating else clicked + 0.5
    checks.check(eating and since - clicked < 1.6, "the stage shows \"Eat\" within about a second",
                 f"after {since - clicked:.1f} s" if eating else "it never did")

    about_window(pet, checks, "while busy, ")
    saved = ini_text(pet)
    # What a press would change if the button answered, and how long to watch it: a
    # choice of "Общение" would show only at the next action tick.
    unchanged = {"menu": (lambda: not pet.window_sized(MENU_SIZE), 0.8),
                 "file.ini": (lambda: ini_text(pet) == saved, 0.8),
                 "stage": (lambda: is_colour(pet.stage_pixel(), EAT), 1.2)}
    presses = [(group, "menu") for group in MENU_GROUPS] + [("Записать", "file.ini")]
    if eating:
        presses += [("Новая", "stage"), ("Общение", "stage")]
    for name, what in presses:
        condition, seconds = unchanged[what]
        if time.monotonic() - since + seconds > 10.0:  # it would run into the end of the action
            checks.note(f"      (no time left to try \"{name}\" while busy)")
            break
        pet.click(BUTTONS[name])
        checks.check(holds_for(condition, seconds), f"while busy, \"{name}\" does not respond")

    took = wait_until_idle(pet, checks, since, "\"Каша\"")
    checks.check(10 <= took <= 13, "about eleven seconds later all buttons respond again",
                 f"after {took:.1f} s")
    if eating:
        checks.check(not is_colour(pet.stage_pixel(), EAT), "then the stage has left \"Eat\"")
        checks.check(holds_for(lambda: not is_colour(pet.stage_pixel(), EAT), 1.5),
                     "a menu closed without a choice starts nothing")
    menu = open_menu(pet, "Здоровье")
    pet.rest_pointer()
    wait_for(lambda: any(menu_buttons(pet, menu)), 3, "the menu's buttons", interval=0.1)
    checks.check(menu_buttons(pet, menu) == [True] * 2 + [False] * 3,
                 "after the food menu, the medicine menu shows just its two buttons")
    pet.tools.press_close_box(menu)
    wait_for(lambda: not pet.mapped(menu), 3, "the menu to close")


def about_window(pet, checks, when=""):
    pet.click(BUTTONS["Автор"])
    about = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 5, "the About window")
    checks.check(True, f"{when}\"Автор\" opens the About window")
    checks.check(frame_origin(pet, about) == ABOUT_POSITION,
                 "the About window stands at 326, 162", f"at {frame_origin(pet, about)}")
    pet.rest_pointer()
    wait_for(lambda: is_colour(pet.pixel(2, 114, window=about), (0, 255, 200)), 3,
             "the About window's background")
    pet.click(ABOUT_BUTTON, window=about)
    wait_for(lambda: not pet.mapped(about), 3, "the About window to close")
    checks.check(True, "its \"Выход\" closes the About window")


def wait_for_change(pet, before, timeout):
    return wait_for(lambda: (lambda now: now if now != before else None)(pet.gauges()), timeout,
                    "the next life tick")


def new_and_save(pet, checks):
    before = pet.gauges()
    pet.click(BUTTONS["Новая"])
    after = wait_for_change(pet, before, 6)
    fresh, decayed = ([gauge_columns(v) for v in values] for values in (NEW_PET, DECAYED_NEW_PET))
    if after not in (fresh, decayed):  # a life tick may have come just before the press
        after = wait_for_change(pet, after, 6)
    checks.check(after in (fresh, decayed), "after \"Новая\" the gauges follow at the next life tick",
                 f"{after}, expected {fresh} or {decayed}")
    text = ini_text(pet)
    pet.click(BUTTONS["Записать"])
    wait_for(lambda: ini_text(pet) != text, 5, "file.ini to be written")
    ini = read_ini(pet.ini)
    expected = DECAYED_NEW_PET if after == decayed else NEW_PET
    checks.check(stats_in(ini) == expected and ini.get("voz") == {"g": "0", "g2": "1"}
                 and ini.get("z") == {"z": "500"}, "\"Записать\" after \"Новая\" saves the new pet",
                 f"{ini}")


def talk(pet, checks):
    pet.click(BUTTONS["Общение"])
    clicked = time.monotonic()
    checks.check(holds_for(lambda: not pet.window_sized(MENU_SIZE), 0.5),
                 "\"Общение\" opens no menu")
    checks.check(shows(pet, FRIEND), "\"Общение\" starts its action: the stage shows \"friend\"")
    took = wait_until_idle(pet, checks, clicked, "\"Общение\"")
    checks.check(10 <= took <= 13.5, "talking keeps the pet busy for about eleven seconds",
                 f"{took:.1f} s")


def tray(pet, checks):
    place = pet.origin()
    pet.click(TRIANGLE)
    checks.check(eventually(lambda: not pet.shown(), 3), "the triangle hides the window")
    checks.check(pet.tools.wm_state(pet.main) != "Iconic", "hidden, not minimised")
    icon = wait_for(pet.tray_icon, 5, "the tray icon")
    show_from_tray(pet, checks, icon, 1, place, "a left press on the tray icon")

    pet.desktop.stop_tray()
    pet.desktop.start_tray()
    icon = eventually(pet.tray_icon, 10) and pet.tray_icon()
    checks.check(icon, "a restarted tray host gets the icon back")
    if icon:
        pet.click(TRIANGLE)
        wait_for(lambda: not pet.shown(), 3, "the window to hide")
        show_from_tray(pet, checks, icon, 3, place, "a right press on the new tray icon")


def show_from_tray(pet, checks, icon, button, place, how):
    info = pet.tools.info(icon)
    pet.tools.click(info["x"] + info["width"] // 2, info["y"] + info["height"] // 2, button)
    pet.rest_pointer()
    try:
        wait_for(pet.shown, 3, "the window to come back")
        checks.check(pet.origin() == place, f"{how} shows the window at the same place",
                     f"at {pet.origin()}, hidden at {place}")
    except TimeoutError:
        checks.check(False, f"{how} shows the window")
        pet.tools.run("xdotool", "windowmap", str(pet.main))


def sleep(pet, checks):
    menu = open_menu(pet, "Потребности")
    pet.rest_pointer()
    wait_for(lambda: any(menu_buttons(pet, menu)), 3, "the menu's buttons", interval=0.1)
    checks.check(menu_buttons(pet, menu) == [True] * 3 + [False] * 2,
                 "the needs menu shows three buttons")
    pet.click(MENU_SLOTS[2], window=menu)
    checks.check(eventually(lambda: not pet.mapped(menu), 3), "\"Сон\" closes the menu")
    if not checks.check(shows(pet, NIGHT), "\"Сон\" shows \"night\""):
        time.sleep(1.1)  # without a stage to watch: the sleep begins at the next action tick
    shown = pet.gauges()
    checks.check(shown[0] != gauge_columns(SLEEP_MOOD), "before sleep the mood gauge is not at 70")
    saved = ini_text(pet)
    pet.click(BUTTONS["Записать"])
    checks.check(holds_for(lambda: ini_text(pet) == saved, 1.0),
                 "asleep, \"Записать\" does not respond")
    checks.check(holds_for(lambda: pet.gauges() == shown, 6.0),
                 "asleep, the life clock stands: the gauges keep their values", f"{pet.gauges()}")


def next_start(pet, checks, saved):
    """Ended asleep, the pet comes back as last saved, awake and idle."""
    pet.rest_pointer()
    wait_for(lambda: is_colour(pet.pixel(150, 2), (0, gradient_green(2, MAIN_SIZE[1]), 200)), 10,
             "the first paint")
    expected = [gauge_columns(v) for v in saved]
    checks.check(pet.gauges() == expected, "the next start shows the last saved pet",
                 f"{pet.gauges()}, expected {expected}")
    checks.check(not is_colour(pet.stage_pixel(), NIGHT) and pet.stage_drawn() > 0.05,
                 "it is awake: the stage plays \"Default\"")
    menu = open_menu(pet, "Накормить")
    checks.check(True, "it is idle: \"Накормить\" responds")
    pet.tools.press_close_box(menu)
    wait_for(lambda: not pet.mapped(menu), 3, "the menu to close")
    exit_ends(pet, checks)


def tray_clients(pet):
    """Windows of any size held by the tray host's panel: the icons embedded in it."""
    panels = pet.tools.windows_of(pet.desktop.trayer.pid)
    return [size for panel in panels for size in pet.tools.descendant_sizes(panel) if min(size) > 2]


def exit_ends(pet, checks):
    pet.click(BUTTONS["Выход"])
    checks.check(eventually(lambda: not pet.alive, 5), "\"Выход\" ends the process")
    checks.check(pet.process.returncode == 0,
                 "the program exits with code 0", f"exit code {pet.process.returncode}")
    if pet.desktop.trayer:
        checks.check(eventually(lambda: not tray_clients(pet), 3), "the tray icon is gone",
                     f"{tray_clients(pet)}")


def with_tray(app_dir, workdir, checks):
    desktop = Desktop(os.path.join(workdir, "desktop-tray"))
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-tray"), CRAFTED_INI, MARKERS)
        pet = Pet(desktop, tools, folder)
        first_paint(pet, checks)
        save_loaded_pet(pet, checks)
        dragging(pet, checks)
        tray(pet, checks)
        food_menu_and_busy(pet, checks)
        new_and_save(pet, checks)
        talk(pet, checks)
        sleep(pet, checks)
        exit_ends(pet, checks)
        saved = stats_in(read_ini(pet.ini))
        pet = Pet(desktop, tools, folder)
        next_start(pet, checks, saved)
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it


def error_text(pet, box):
    """The message of an error box: its dark text right of the icon, selected with a triple
    click, read back from the X primary selection."""
    info = pet.tools.info(box)

    def text_pixels():
        picture = pet.desktop.screen.grab(info["x"], info["y"], info["width"], info["height"] // 2)
        return [(x, y) for y, row in enumerate(picture.rows) for x, p in enumerate(row)
                if x > 48 and max(p) < 80]

    dark = wait_for(text_pixels, 3, "the error box's text")
    x = info["x"] + (min(x for x, _ in dark) + max(x for x, _ in dark)) // 2
    y = info["y"] + (min(y for _, y in dark) + max(y for _, y in dark)) // 2
    pet.tools.run("xdotool", "mousemove", "--sync", str(x), str(y),
                  "click", "--repeat", "3", "--delay", "80", "1")
    pet.rest_pointer()
    return pet.desktop.x.selection_text()


def without_tray(app_dir, workdir, checks):
    desktop = Desktop(os.path.join(workdir, "desktop-plain"), tray=False)
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        movies = dict(MARKERS, Default=None)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-plain"), None, movies)
        pet = Pet(desktop, tools, folder)
        pet.rest_pointer()
        wait_for(lambda: is_colour(pet.pixel(150, 2), (0, gradient_green(2, MAIN_SIZE[1]), 200)), 10,
                 "the first paint")
        defaults = [gauge_columns(v) for v in (70, 90, 30, 90, 100, 100, 15)]
        checks.check(pet.gauges() == defaults, "without file.ini the pet starts from the defaults",
                     f"{pet.gauges()}, expected {defaults}")
        still = pet.grab(STAGE).rows
        checks.check(holds_for(lambda: pet.grab(STAGE).rows == still, 1.5),
                     "without Default.swf the stage stays empty")
        checks.check(pet.windows() == [pet.main], "a missing movie shows no error")
        checks.check("SKIP_TASKBAR" not in tools.net_wm_state(pet.main),
                     "without a tray, the window keeps its taskbar entry")

        gone = folder + ".gone"
        os.rename(folder, gone)
        pet.click(BUTTONS["Записать"])
        box = wait_for(lambda: [w for w in pet.windows() if w != pet.main], 5, "an error box")[0]
        checks.check(tools.title(box) == "Пухлёныш", "the error box is titled \"Пухлёныш\"",
                     tools.title(box))
        text = error_text(pet, box)
        checks.check(text == f"Unable to write to {folder}/file.ini.",
                     "a vanished folder makes \"Записать\" say \"Unable to write to <path>.\"",
                     repr(text))
        tools.activate(box)
        tools.key("Return")
        wait_for(lambda: not pet.mapped(box), 3, "the error box to close")
        os.rename(gone, folder)
        checks.check(pet.alive and pet.shown(), "after the error the pet goes on")
        pet.click(BUTTONS["Общение"])
        try:
            wait_for(lambda: is_colour(pet.stage_pixel(), FRIEND), 3, "the \"friend\" movie")
            checks.check(True, "with a movie missing, the pet still lives and plays")
        except TimeoutError:
            checks.check(False, "with a movie missing, the pet still lives and plays")

        pet.click(TRIANGLE)
        try:
            wait_for(lambda: tools.wm_state(pet.main) == "Iconic", 3, "the window to minimise")
            checks.check(True, "without a tray, the triangle minimises the window")
        except TimeoutError:
            checks.check(False, "without a tray, the triangle minimises the window",
                         f"state {tools.wm_state(pet.main)}, shown {pet.shown()}")
        tools.activate(pet.main)
        wait_for(pet.shown, 3, "the window to come back")
        exit_ends(pet, checks)
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it


HOSTILE = ("placements", "rewinds", "moves", "masks", "device", "fifo")
MOST_MEMORY_KIB = 256 * 1024


def hostile_default(folder, name, made):
    """Puts a hostile movie, a device or a FIFO in place of Default.swf."""
    default = os.path.join(folder, "pic", "Default.swf")
    os.remove(default)
    if name == "device":
        os.symlink("/dev/zero", default)
    elif name == "fifo":
        os.mkfifo(default)
    else:
        shutil.copy(os.path.join(made, name + ".swf"), default)


def hostile_movies(app_dir, workdir, checks, maker):
    """Movies that cost as much as a small file can, a device and a FIFO as Default.swf: the
    window answers at once all the same."""
    desktop = Desktop(os.path.join(workdir, "desktop-hostile"))
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        made = os.path.join(workdir, "hostile")
        os.makedirs(made)
        subprocess.run([maker, made], check=True)
        for name in HOSTILE:
            folder = make_folder(app_dir, os.path.join(workdir, "pet-" + name))
            hostile_default(folder, name, made)
            pet = Pet(desktop, tools, folder)
            pet.rest_pointer()
            wait_for(lambda: is_colour(pet.pixel(150, 2), (0, gradient_green(2, MAIN_SIZE[1]), 200)), 10,
                     "the first paint")
            time.sleep(1.5)  # the movie is read and its first frames are being drawn
            began = time.monotonic()
            pet.click(BUTTONS["Автор"])
            # A stage that froze the windows while drawing would keep About shut for
            # the whole frame; how long the event loop waits is measured by
            # pukh_stage_stalls, not asserted here.
            about = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 5, "the About window",
                             interval=0.01)
            checks.check(about, f"with \"{name}\" as Default.swf, \"Автор\" opens the About "
                         f"window ({time.monotonic() - began:.2f} s)")
            pet.click(ABOUT_BUTTON, window=about)
            wait_for(lambda: not pet.mapped(about), 3, "the About window to close")
            if name in ("device", "fifo"):
                checks.check(pet.stage_drawn() == 0, f"a {name} as Default.swf leaves the stage "
                             "empty", f"{pet.stage_drawn():.0%} drawn")
            peak = status_kib(pet.process.pid, "VmHWM")
            checks.check(peak < MOST_MEMORY_KIB, f"with \"{name}\", the pet stays under "
                         f"{MOST_MEMORY_KIB // 1024} MiB ({peak / 1024:.1f} MiB at most)")
            exit_ends(pet, checks)
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--hostile-maker", help="the program that writes the hostile movies")
    args = parser.parse_args()
    if missing_tools(("Xvfb", "openbox", "trayer", "xdotool", "wmctrl", "xwininfo", "xprop",
                      "weston")):
        return 1
    app_dir = os.path.abspath(args.app_dir)
    workdir = tempfile.mkdtemp(prefix="pukh-acceptance-")
    scenarios = [(with_tray, Checks(workdir, "tray")), (without_tray, Checks(workdir, "no tray")),
                 (wayland_desktop, Checks(workdir, "wayland")),
                 (window_manager, Checks(workdir, "window manager")),
                 (tall_tray_at_scale_two, Checks(workdir, "tall tray, scale 2"))]
    if args.hostile_maker:
        scenarios.append((lambda app, work, checks: hostile_movies(app, work, checks,
                                                                   args.hostile_maker),
                          Checks(workdir, "hostile movies")))
    return run_scenarios(app_dir, workdir, scenarios, args.keep)


if __name__ == "__main__":
    sys.exit(main())

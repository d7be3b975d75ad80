"""What the desktop does to the pet from outside: the window manager's minimise, show
desktop, the dialogs' frames and captions, and a second start of the program."""

import os
import subprocess
import time

from checks import close
from desktop import Desktop, eventually, holds_for, wait_for
from pet import (ABOUT_BUTTON, ABOUT_SIZE, BARE_BACKGROUND, BUTTONS, MAIN_SIZE, MENU_SIZE, TRIANGLE,
                 Pet, gradient_green, make_folder)
from xtool import Tools


def painted(pet):
    """The window shows its own background, not what is behind it."""
    return all(close(pet.pixel(x, y), (0, gradient_green(y, MAIN_SIZE[1]), 200), 3)
               for x, y in [(150, 2), BARE_BACKGROUND, (150, MAIN_SIZE[1] - 2)])


def press_tray_icon(pet):
    icon = wait_for(pet.tray_icon, 5, "the tray icon")
    info = pet.tools.info(icon)
    pet.tools.click(info["x"] + info["width"] // 2, info["y"] + info["height"] // 2)
    pet.rest_pointer()


def back_as_it_was(pet, checks, how):
    """The window is shown, painted, off the taskbar and draggable."""
    shown = eventually(pet.shown, 3)
    checks.check(shown, f"after {how}, the window comes back")
    if not shown:
        return
    pet.rest_pointer()
    checks.check(eventually(lambda: painted(pet), 3), f"after {how}, the window is painted",
                 str(pet.pixel(*BARE_BACKGROUND)))
    state = pet.tools.net_wm_state(pet.main)
    checks.check("SKIP_TASKBAR" in state, f"after {how}, the window stays off the taskbar",
                 state.strip())
    start = pet.origin()
    pet.tools.drag(*pet.at(*BARE_BACKGROUND), 20, 10)
    pet.rest_pointer()
    moved = (start[0] + 20, start[1] + 10)
    checks.check(eventually(lambda: close(pet.origin(), moved, 3), 3),
                 f"after {how}, dragging moves the window", f"at {pet.origin()}, expected {moved}")


def hidden_to_tray(pet, checks, how):
    gone = eventually(lambda: not pet.shown(), 3) and holds_for(lambda: not pet.shown(), 0.5)
    checks.check(gone, f"{how} hides the window, and it stays out of sight",
                 f"mapped: {pet.shown()}")
    checks.check(pet.tools.wm_state(pet.main) == "Withdrawn",
                 f"{how} hides it to the tray, not to the taskbar", pet.tools.wm_state(pet.main))


def minimise_menu(pet):
    pet.click(BUTTONS["Накормить"])
    menu = wait_for(lambda: pet.window_sized(MENU_SIZE), 5, "the menu")
    pet.tools.run("xdotool", "windowminimize", str(menu))
    return menu


def desktop_minimises(pet, checks):
    ways = [("a minimise from the taskbar or a key",
             lambda: pet.tools.run("xdotool", "windowminimize", str(pet.main))),
            ("the window manager's minimise of the action menu", lambda: minimise_menu(pet))]
    for how, minimise in ways:
        minimise()
        hidden_to_tray(pet, checks, how)
        for menu in [w for w in pet.windows() if w != pet.main]:
            pet.tools.press_close_box(menu)
        press_tray_icon(pet)
        back_as_it_was(pet, checks, how)

    pet.tools.run("wmctrl", "-k", "on")
    checks.check(eventually(lambda: not pet.shown(), 3), "show desktop puts the window away")
    pet.tools.run("wmctrl", "-k", "off")
    back_as_it_was(pet, checks, "show desktop and its undo")


def dialogs(pet, checks):
    pet.click(BUTTONS["Автор"])
    about = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 5, "the About window")
    menu = None
    try:
        check_dialog(pet, checks, about, "the About window", "Автор")
        pet.click(ABOUT_BUTTON, window=about)
        wait_for(lambda: not pet.mapped(about), 3, "the About window to close")
        pet.click(BUTTONS["Накормить"])
        menu = wait_for(lambda: pet.window_sized(MENU_SIZE), 5, "the menu")
        check_dialog(pet, checks, menu, "the action menu", "Пухлёныш")
    finally:
        for window in (about, menu):
            if window and pet.mapped(window):
                pet.tools.press_close_box(window)


def check_dialog(pet, checks, window, name, caption):
    checks.check(pet.tools.title(window) == caption, f"{name} is titled \"{caption}\" alone",
                 pet.tools.title(window))
    hints = pet.tools.prop(window, "_MOTIF_WM_HINTS").split("=")[-1].split(",")
    functions = int(hints[1], 16) if len(hints) > 2 else 1
    minimise, maximise, close_box = 1 << 3, 1 << 4, 1 << 5
    checks.check(not functions & (1 | minimise | maximise) and functions & close_box,
                 f"{name} asks for a close box and no minimise or maximise", hex(functions))
    actions = pet.tools.prop(window, "_NET_WM_ALLOWED_ACTIONS")
    checks.check("MAXIMIZE" not in actions and "RESIZE" not in actions,
                 f"the window manager lets {name} neither grow nor be maximised", actions.strip())
    kind = pet.tools.prop(window, "_NET_WM_WINDOW_TYPE")
    checks.check("_NET_WM_WINDOW_TYPE_DIALOG" in kind, f"{name} is a dialog", kind.strip())


def second_start(pet, checks):
    pet.click(TRIANGLE)
    wait_for(lambda: not pet.shown(), 3, "the window to hide")
    began = time.monotonic()
    second = pet.desktop.spawn([os.path.join(pet.folder, "pukhlyonysh")], "second.log", cwd="/")
    try:
        code = second.wait(10)
    except subprocess.TimeoutExpired:
        code = "none: it kept running"
        pet.desktop.stop(second)
    checks.check(code == 0, "a second start for the same file.ini ends at once with exit code 0 "
                 f"({time.monotonic() - began:.2f} s)", f"exit code {code}")
    back_as_it_was(pet, checks, "a second start")


def stale_lock(app_dir, workdir, desktop, tools, checks):
    """A pet killed outright leaves its lock; the next start is not kept out by it."""
    folder = make_folder(app_dir, os.path.join(workdir, "pet-killed"))
    pet = Pet(desktop, tools, folder)
    pet.process.kill()
    pet.process.wait()
    again = Pet(desktop, tools, folder)
    checks.check(again.alive, "a start after the pet was killed is not kept out by its lock")
    again.stop()


def window_manager(app_dir, workdir, checks):
    desktop = Desktop(os.path.join(workdir, "desktop-wm"))
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-wm"))
        pet = Pet(desktop, tools, folder)
        pet.rest_pointer()
        wait_for(lambda: painted(pet), 10, "the first paint")
        desktop_minimises(pet, checks)
        dialogs(pet, checks)
        second_start(pet, checks)
        pet.stop()
        stale_lock(app_dir, workdir, desktop, tools, checks)
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it

"""What the desktop does to the pet from outside: the window manager's minimise, show
desktop, the dialogs' frames and captions, and a second start of the program."""

import os
import subprocess
import time

from checks import close
from desktop import DESKTOP_COLOUR, Desktop, eventually, holds_for, wait_for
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

    # Some window managers minimise the windows to show the desktop and bring them back
    # after: such a minimise leaves the pet minimised, for the window manager to undo.
    pet.tools.run("wmctrl", "-k", "on")
    pet.tools.run("xdotool", "windowminimize", str(pet.main))
    checks.check(eventually(lambda: pet.tools.wm_state(pet.main) == "Iconic", 3)
                 and holds_for(lambda: pet.tools.wm_state(pet.main) == "Iconic", 0.5),
                 "a minimise while the desktop is shown is left to the window manager",
                 pet.tools.wm_state(pet.main))
    pet.tools.run("wmctrl", "-k", "off")
    pet.tools.activate(pet.main)
    back_as_it_was(pet, checks, "a minimise while the desktop was shown, then its undo")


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
        tray_face(pet, checks, "in a 32 px tray at scale 1")
        desktop_minimises(pet, checks)
        dialogs(pet, checks)
        second_start(pet, checks)
        pet.stop()
        stale_lock(app_dir, workdir, desktop, tools, checks)
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it


def icon_drawing(picture):
    """The box of the icon window's pixels that differ from the tray around the face, and
    how many of them are the flat grey the window's own background would show."""
    rows = picture.rows
    tray = rows[0][0]
    inked = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if not close(p, tray, 30)]
    grey = sum(1 for row in rows for p in row if close(p, (150, 150, 150), 3))
    if not inked:
        return None, grey
    xs, ys = [x for x, _ in inked], [y for _, y in inked]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), grey


def tray_face(pet, checks, where):
    icon = wait_for(pet.tray_icon, 10, "the tray icon")
    time.sleep(0.5)  # the tray has settled the slot's size
    info = pet.tools.info(icon)
    box, grey = icon_drawing(pet.desktop.screen.grab(info["x"], info["y"], info["width"],
                                                     info["height"]))
    side = min(info["width"], info["height"])
    checks.check(box is not None and box[3] - box[1] >= 0.85 * side,
                 f"{where}, the tray icon shows the whole face, as tall as the slot allows",
                 f"drawn {box} in a slot of {info['width']}x{info['height']}")
    if box is not None:
        above, below = box[1], info["height"] - box[3]
        checks.check(abs(above - below) <= 2, f"{where}, the face is centred in its slot",
                     f"{above} px above, {below} px below")
    checks.check(grey == 0, f"{where}, no grey block shows beside the face", f"{grey} grey pixels")


def fine_corner(pet, checks, scale):
    """The slanted top-left edge moves at every device row, not in blocks of the scale."""
    origin = pet.origin()
    rows = pet.desktop.screen.grab(origin[0], origin[1], 100 * scale + 8, 20 * scale).rows
    edge = [next((x for x, p in enumerate(row) if p != DESKTOP_COLOUR), None) for row in rows]
    pairs = [(edge[y], edge[y + 1]) for y in range(0, len(edge) - 1, scale)]
    same = sum(1 for a, b in pairs if a == b)
    checks.check(None not in edge[1:] and same <= len(pairs) // 4,
                 f"at scale {scale} the cut corner steps in device pixels",
                 f"{same} of {len(pairs)} row pairs alike: {edge}")


def tall_tray_at_scale_two(app_dir, workdir, checks):
    desktop = Desktop(os.path.join(workdir, "desktop-dpi"), tray_height=64)
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-dpi"))
        pet = Pet(desktop, tools, folder, scale=2, env=dict(desktop.env, QT_SCALE_FACTOR="2"))
        pet.rest_pointer()
        wait_for(lambda: pet.pixel(250, 4) != DESKTOP_COLOUR, 10, "the first paint")
        tray_face(pet, checks, "in a 64 px tray at scale 2")
        fine_corner(pet, checks, 2)
        pet.stop()
        pet = Pet(desktop, tools, folder)
        tray_face(pet, checks, "in a 64 px tray at scale 1")
        pet.stop()
    finally:
        checks.screen = None
        desktop.close()  # ends every program started on it

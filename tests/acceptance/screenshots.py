#!/usr/bin/env python3
"""Pictures of the pet's windows for the README, taken from the real program.

    screenshots.py APP_DIR OUT_DIR

Writes main.png (the main window, its cut corners transparent), menu.png (the
food menu open beside it) and about.png (the About window, with its frame)."""

import os
import sys
import tempfile
import shutil

from desktop import Desktop, wait_for
from framebuffer import Image
from pet import (ABOUT_SIZE, BUTTONS, MAIN_OUTLINE, MAIN_SIZE, MENU_SIZE, Pet, gradient_green,
                 make_folder)
from xtool import Tools

A_CONTENT_PET = {"param": {"nastr": "85", "med": "95", "eat": "60", "friend": "75", "night": "90",
                           "gig": "80", "tual": "70"},
                 "voz": {"g": "2", "g2": "340"}, "z": {"z": "500"}}

def cut_off(x, y):
    """Whether a pixel of the main window lies outside its convex outline."""
    points = MAIN_OUTLINE + MAIN_OUTLINE[:1]
    return any((bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0
               for (ax, ay), (bx, by) in zip(points, points[1:]))


def framed(tools, window):
    """Screen box (left, top, width, height) of a window with its frame."""
    info = tools.info(window)
    left, right, top, bottom = tools.frame_extents(window)
    return (info["x"] - left, info["y"] - top, info["width"] + left + right,
            info["height"] + top + bottom)


def save_box(screen, boxes, path):
    """The smallest rectangle holding all boxes."""
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    screen.grab(left, top, right - left, bottom - top).save_png(path)


def save_main(screen, origin, path):
    picture = screen.grab(origin[0], origin[1], *MAIN_SIZE)
    rows = [[p + ((0,) if cut_off(x, y) else (255,)) for x, p in enumerate(row)]
            for y, row in enumerate(picture.rows)]
    Image(picture.width, picture.height, rows).save_png(path)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    app_dir, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="pukh-screenshots-")
    desktop = Desktop(os.path.join(workdir, "desktop"))
    tools = Tools(desktop)
    try:
        pet = Pet(desktop, tools, make_folder(app_dir, os.path.join(workdir, "pet"), A_CONTENT_PET))
        pet.rest_pointer()
        wait_for(lambda: pet.pixel(150, 2) == (0, gradient_green(2, MAIN_SIZE[1]), 200), 10, "the first paint")
        wait_for(lambda: pet.stage_drawn() > 0.2, 5, "the pet on the stage")
        save_main(desktop.screen, pet.origin(), os.path.join(out, "main.png"))

        pet.click(BUTTONS["Накормить"])
        menu = wait_for(lambda: pet.window_sized(MENU_SIZE), 5, "the menu")
        pet.rest_pointer()
        wait_for(lambda: max(pet.pixel(20, 148, window=menu)) > 100, 3, "the menu's buttons")
        save_box(desktop.screen, [(*pet.origin(), *MAIN_SIZE), framed(tools, menu)],
                 os.path.join(out, "menu.png"))
        tools.press_close_box(menu)
        wait_for(lambda: not pet.mapped(menu), 3, "the menu to close")

        pet.click(BUTTONS["Автор"])
        about = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 5, "the About window")
        pet.rest_pointer()
        wait_for(lambda: pet.pixel(2, 114, window=about) == (0, 255, 200), 3, "its background")
        save_box(desktop.screen, [framed(tools, about)], os.path.join(out, "about.png"))
    finally:
        desktop.close()  # ends the pet too
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"wrote main.png, menu.png and about.png to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

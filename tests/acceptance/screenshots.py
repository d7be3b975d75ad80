"""Pictures of the windows for the README, cut from the screen."""

import os

from framebuffer import Image
from pet import MAIN_SIZE

# The main window's outline: the four slanted cuts of its corners.
_CUTS = (lambda x, y: 5 * y < 100 - x, lambda x, y: 5 * y < x - 200,
         lambda x, y: 5 * y > 1600 + x, lambda x, y: 5 * y > 1900 - x)


def _with_alpha(image, transparent):
    rows = [[p + ((0,) if transparent(x, y) else (255,)) for x, p in enumerate(row)]
            for y, row in enumerate(image.rows)]
    return Image(image.width, image.height, rows)


def save_main(screen, origin, folder):
    picture = screen.grab(origin[0], origin[1], *MAIN_SIZE)
    outside = lambda x, y: any(cut(x, y) for cut in _CUTS)
    _with_alpha(picture, outside).save_png(os.path.join(folder, "main.png"))


def save_region(screen, boxes, folder, name):
    """The smallest rectangle holding all boxes (screen left, top, width, height)."""
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    right = max(b[0] + b[2] for b in boxes)
    bottom = max(b[1] + b[3] for b in boxes)
    screen.grab(left, top, right - left, bottom - top).save_png(os.path.join(folder, name))

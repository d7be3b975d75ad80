"""The pet on a Wayland desktop: weston with its X11 backend draws its output
into the Xvfb screen, so pictures come from Xvfb as on the X11 desktops and
xdotool's pointer reaches weston as a seat's pointer. Wayland windows are not
X windows: the pet's are found on the screen by their gradient."""

import os

from desktop import (DESKTOP_COLOUR, SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, eventually, holds_for,
                     wait_for)
from pet import (ABOUT_BUTTON, ABOUT_SIZE, BUTTONS, MAIN_SIZE, MENU_SIZE, MENU_SLOTS, TITLE, TRIANGLE, centre, gradient_green,
                 make_folder)
from xtool import Tools

SOCKET = "pukh-wayland"
WESTON_INI = f"""[core]
idle-time=0
[shell]
background-color=0xff{''.join(f'{c:02x}' for c in DESKTOP_COLOUR)}
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
"""


class WaylandDesktop(Desktop):
    """Xvfb with weston as its only client; programs started here are Wayland clients."""

    def __init__(self, workdir):
        super().__init__(workdir, tray=False)

    def _client_environment(self):
        env = super()._client_environment()
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET)
        return env

    def _start_window_manager(self):
        config = os.path.join(self.workdir, "weston.ini")
        with open(config, "w") as out:
            out.write(WESTON_INI)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET)
        # The software renderer keeps colours exact and needs no GPU.
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
                    f"--width={SCREEN_WIDTH}", f"--height={SCREEN_HEIGHT}", f"--config={config}"],
                   "weston.log")
        wait_for(lambda: os.path.exists(socket), 10, "weston's socket")


def spawn_pet(desktop, folder):
    """The pet as a Wayland client; the standard Pet finds X windows, so this one does not."""
    return desktop.spawn([os.path.join(folder, "pukhlyonysh")], "pet.log", cwd="/")


def _band(height):
    """Rows of the gradient's brightest band (green 255) in a window of the given height."""
    return [y for y in range(height) if abs(y - height // 2) < 3]


def find_windows(screen, size):
    """Screen origins of the pet's gradient windows of the given size: the left end of
    the band at the window's middle height, checked against the gradient's top row."""
    band = _band(size[1])
    picture = screen.grab()
    found = []
    for y in range(0, picture.height, len(band) - 1):
        row = picture.rows[y]
        for x in range(picture.width):
            if row[x] != (0, 255, 200) or (x > 0 and row[x - 1] == (0, 255, 200)):
                continue
            top = y
            while top > 0 and picture.rows[top - 1][x] == (0, 255, 200):
                top -= 1
            origin = (x, top - band[0])
            probe = (origin[0] + size[0] // 2, origin[1] + 2)
            if (origin not in found and 0 <= probe[1] < picture.height
                    and picture.pixel(*probe) == (0, gradient_green(2, size[1]), 200)):
                found.append(origin)
    return found


def wayland_desktop(app_dir, workdir, checks):
    desktop = WaylandDesktop(os.path.join(workdir, "desktop-wayland"))
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        folder = make_folder(app_dir, os.path.join(workdir, "pet-wayland"))
        process = spawn_pet(desktop, folder)
        windows = wait_for(lambda: find_windows(desktop.screen, MAIN_SIZE), 20,
                           "the main window on the Wayland desktop")
        checks.check(len(windows) == 1, "the pet starts on Wayland with one main window",
                     str(windows))
        origin = windows[0]
        corner = desktop.screen.pixel(origin[0] + 1, origin[1] + 1)
        checks.check(corner == DESKTOP_COLOUR, "a cut corner shows the desktop behind the window",
                     str(corner))
        middle = desktop.screen.pixel(origin[0] + 150, origin[1])
        checks.check(middle == (0, 0, 200), "the outline keeps its top edge's middle", str(middle))

        # Weston passes the pointer on only a moment after the window appears: the
        # first press is repeated until the menu opens.
        feed = centre(BUTTONS["Накормить"])

        def menu_opened():
            tools.click(origin[0] + feed[0], origin[1] + feed[1])
            tools.move_pointer(2, 2)
            return eventually(lambda: find_windows(desktop.screen, MENU_SIZE), 1)

        opened = eventually(menu_opened, 10, interval=0)
        checks.check(opened, "\"Накормить\" opens the menu")
        if opened:
            menu = find_windows(desktop.screen, MENU_SIZE)[0]
            choice = centre(MENU_SLOTS[0])
            tools.click(menu[0] + choice[0], menu[1] + choice[1])
            tools.move_pointer(2, 2)
            checks.check(eventually(lambda: not find_windows(desktop.screen, MENU_SIZE), 3),
                         "a choice closes the menu")

        author = centre(BUTTONS["Автор"])
        tools.click(origin[0] + author[0], origin[1] + author[1])
        tools.move_pointer(2, 2)
        about = eventually(lambda: find_windows(desktop.screen, ABOUT_SIZE), 5)
        checks.check(about, "\"Автор\" opens the About window")
        if about:
            at = find_windows(desktop.screen, ABOUT_SIZE)[0]
            close_button = centre(ABOUT_BUTTON)
            tools.click(at[0] + close_button[0], at[1] + close_button[1])
            tools.move_pointer(2, 2)
            checks.check(eventually(lambda: not find_windows(desktop.screen, ABOUT_SIZE), 3),
                         "its \"Выход\" closes it")

        title = centre(TITLE)
        tools.drag(origin[0] + title[0], origin[1] + title[1], 40, 30)
        tools.move_pointer(2, 2)
        moved = (origin[0] + 40, origin[1] + 30)
        checks.check(eventually(lambda: find_windows(desktop.screen, MAIN_SIZE) == [moved], 3),
                     "dragging the title moves the window",
                     f"at {find_windows(desktop.screen, MAIN_SIZE)}, expected {moved}")

        # With no tray nothing would bring a minimised window back.
        origin = moved
        triangle = centre(TRIANGLE)
        tools.click(origin[0] + triangle[0], origin[1] + triangle[1])
        tools.move_pointer(2, 2)
        checks.check(holds_for(lambda: find_windows(desktop.screen, MAIN_SIZE) == [origin], 1.5),
                     "without a tray the triangle leaves the window shown")
        checks.check(process.poll() is None, "the pet is still running")
        desktop.stop(process)
        with open(os.path.join(desktop.workdir, "pet.log"), errors="replace") as log:
            said = [line.rstrip() for line in log if line.strip()]
        checks.check(not said, "the pet says nothing on Wayland: no Qt warning",
                     " | ".join(said[:5]))
    finally:
        desktop.close()

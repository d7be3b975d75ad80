"""The pet as a user has it: its own folder with the program, pic/ and file.ini,
started on a desktop and looked at through the screen. Positions and sizes are
the windows' own, in client pixels, read from the file the build writes from
the program's own tables."""

import json
import os
import shutil

from desktop import wait_for

def _geometry_file():
    """Written by the build from the program's own tables; ctest says where."""
    default = os.path.join(os.path.dirname(__file__), "..", "..", "build", "default",
                           "window-geometry.json")
    return os.environ.get("PUKH_WINDOW_GEOMETRY", default)


def _movie_names_file():
    """Written by the build from the movies' own table; ctest says where."""
    default = os.path.join(os.path.dirname(__file__), "..", "..", "build", "default",
                           "movie-names.json")
    return os.environ.get("PUKH_MOVIE_NAMES", default)


with open(_geometry_file(), encoding="utf-8") as _source:
    _GEOMETRY = json.load(_source)
_MAIN, _MENU, _ABOUT = _GEOMETRY["main"], _GEOMETRY["menu"], _GEOMETRY["about"]
_CONTROLS = {c["name"]: c for c in _MAIN["controls"]}

MAIN_POSITION = tuple(_MAIN["position"])
MAIN_SIZE = tuple(_MAIN["size"])
MAIN_OUTLINE = [tuple(point) for point in _MAIN["outline"]]
MENU_SIZE = tuple(_MENU["size"])
ABOUT_SIZE = tuple(_ABOUT["size"])
ABOUT_POSITION = tuple(_ABOUT["position"])
MENU_OFFSET = _MENU["offset"]

# Main window controls: (left, top, width, height).
BUTTONS = {c["caption"]: tuple(c["box"]) for c in _MAIN["controls"] if "caption" in c}
TRIANGLE = tuple(_CONTROLS["Image8"]["box"])
TITLE = tuple(_CONTROLS["Label1"]["box"])
STAGE = tuple(_CONTROLS["ShockwaveFlash1"]["box"])
BARE_BACKGROUND = (250, 24)
_GAUGES = [tuple(c["box"]) for c in _MAIN["controls"] if c["kind"] == "gauge"]
GAUGE_LEFT, GAUGE_TOPS, GAUGE_SIZE = _GAUGES[0][0], tuple(g[1] for g in _GAUGES), _GAUGES[0][2:]
STATS = ("nastr", "med", "eat", "friend", "night", "gig", "tual")

# Action menu buttons, top to bottom, and the About window's button.
MENU_SLOTS = [tuple(slot) for slot in _MENU["slots"]]
MENU_GROUPS = {group["button"]: tuple(group["actions"]) for group in _MENU["groups"]}
ABOUT_BUTTON = tuple(_ABOUT["button"])

with open(_movie_names_file(), encoding="utf-8") as _source:
    MOVIES = tuple(json.load(_source))


def centre(box):
    left, top, width, height = box
    return left + width // 2, top + height // 2


def gradient_green(y, height):
    """Green of the background's row y in a window of the given height."""
    half = height // 2
    green = (510 * y) // height if y <= half else (-((510 * y) // height)) % 256
    return 255 if abs(y - half) < 3 else green


def gauge_columns(value):
    return 0 if value <= 0 else min(124, value * 124 // 100)


def write_ini(path, sections):
    with open(path, "w", newline="\r\n") as out:
        for name, keys in sections.items():
            out.write(f"[{name}]\n")
            for key, value in keys.items():
                out.write(f"{key}={value}\n")


def read_ini(path):
    sections, current = {}, None
    with open(path, encoding="latin-1") as source:
        for line in source:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current.setdefault(key.strip(), value.strip())
    return sections


def make_folder(app_dir, folder, ini=None, movies=None):
    """A fresh copy of the program, its sound module and pic/; movies maps a name to new
    bytes or None (absent)."""
    os.makedirs(folder)
    shutil.copy2(os.path.join(app_dir, "pukhlyonysh"), folder)
    if os.path.exists(os.path.join(app_dir, "pukh_audio.so")):
        shutil.copy2(os.path.join(app_dir, "pukh_audio.so"), folder)
    shutil.copytree(os.path.join(app_dir, "pic"), os.path.join(folder, "pic"))
    for name, content in (movies or {}).items():
        path = os.path.join(folder, "pic", name + ".swf")
        if content is None:
            os.remove(path)
        else:
            with open(path, "wb") as out:
                out.write(content)
    if ini is not None:
        write_ini(os.path.join(folder, "file.ini"), ini)
    return folder


class Pet:
    """One running copy of the program and its windows."""

    def __init__(self, desktop, tools, folder, program=None, ini=None, scale=1, **spawn):
        """program and ini default to the ones in folder; scale is the QT_SCALE_FACTOR the
        program runs at, which spawn's env sets; spawn goes to Desktop.spawn."""
        self.desktop, self.tools, self.folder = desktop, tools, folder
        self.main_size = (MAIN_SIZE[0] * scale, MAIN_SIZE[1] * scale)
        self.ini = ini or os.path.join(folder, "file.ini")
        self.process = desktop.spawn([program or os.path.join(folder, "pukhlyonysh")], "pet.log",
                                     cwd="/", **spawn)
        try:
            self._main = wait_for(lambda: self.window_sized(self.main_size), 20, "the main window")
        except TimeoutError as missing:
            report = self.start_report()
            self.stop()
            raise TimeoutError(f"{missing}; {report}") from None
        except BaseException:
            self.stop()
            raise

    def start_report(self):
        """What a start that showed no window left behind, for the failure message."""
        code = self.process.poll()
        if code is not None:
            return f"the program ended with code {code}"
        states = [(w, self.tools.info(w)) for w in self.windows(visible=False)]
        return "its windows: " + (", ".join(
            f"{w:#x} {i['width']}x{i['height']} {'mapped' if i['mapped'] else 'unmapped'}"
            for w, i in states if i) or "none")

    @property
    def main(self):
        """The main window; found again if the program has made its native window anew."""
        if self.tools.info(self._main) is None:
            self._main = self.window_sized(self.main_size, visible=False) or self._main
        return self._main

    @property
    def alive(self):
        return self.process.poll() is None

    def windows(self, visible=True):
        return self.tools.windows_of(self.process.pid, visible)

    def window_sized(self, size, visible=True):
        for window in self.windows(visible):
            info = self.tools.info(window)
            if info and (info["width"], info["height"]) == size and (info["mapped"] or not visible):
                return window
        return None

    def tray_icon(self):
        """The pet's window embedded in the current tray host, if any."""
        host = self.desktop.trayer
        if host is None:
            return None
        hosts = set(self.tools.windows_of(host.pid, visible=False))
        for window in self.windows(visible=False):
            if hosts & set(self.tools.ancestors(window)):
                info = self.tools.info(window)
                if info and info["mapped"]:
                    return window
        return None

    def origin(self):
        return self.origin_of(self.main)

    def origin_of(self, window):
        info = self.tools.info(window)
        return info["x"], info["y"]

    def mapped(self, window):
        info = self.tools.info(window)
        return bool(info and info["mapped"])

    def shown(self):
        return self.mapped(self.main)

    def at(self, x, y, window=None):
        """Screen position of a client point of the main window (or of another window)."""
        info = self.tools.info(window or self.main)
        return info["x"] + x, info["y"] + y

    def click(self, box, window=None, button=1):
        self.tools.click(*self.at(*centre(box), window=window), button=button)
        self.rest_pointer()

    def rest_pointer(self):
        """Moves the pointer to an empty corner so that it is not in the pictures."""
        self.tools.move_pointer(2, 2)

    def pixel(self, x, y, window=None):
        return self.desktop.screen.pixel(*self.at(x, y, window))

    def grab(self, box, window=None, origin=None):
        x, y = origin or self.at(0, 0, window)
        return self.desktop.screen.grab(x + box[0], y + box[1], box[2], box[3])

    def stage_pixel(self):
        return self.pixel(*centre(STAGE))

    def stage_drawn(self):
        """Share of the stage's pixels that are not the window's background."""
        picture = self.grab(STAGE)
        other = sum(1 for y, row in enumerate(picture.rows) for r, g, b in row
                    if r > 3 or abs(g - gradient_green(STAGE[1] + y, MAIN_SIZE[1])) > 3
                    or abs(b - 200) > 3)
        return other / (STAGE[2] * STAGE[3])

    def gauges(self):
        """Filled columns of the seven gauges, counted on each one's middle row."""
        origin = self.origin()
        readings = []
        for top in GAUGE_TOPS:
            row = self.grab((GAUGE_LEFT, top + 4, GAUGE_SIZE[0], 1), origin=origin).rows[0]
            filled = 0
            while filled < len(row) and max(row[filled]) > 8:
                filled += 1
            readings.append(filled)
        return readings

    def stop(self):
        self.desktop.stop(self.process)

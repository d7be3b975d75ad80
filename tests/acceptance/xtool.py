"""Windows seen and driven from outside, as a user's desktop sees them:
xdotool for the mouse and keyboard, xwininfo and xprop for what is on screen."""

import re
import subprocess
import time


class Tools:
    def __init__(self, desktop):
        self.env = desktop.env

    def run(self, *argv, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed: {result.stderr.strip()}")
        return result.stdout

    # What is on screen

    def windows_of(self, pid, visible=True):
        argv = ["xdotool", "search", "--all", "--pid", str(pid)]
        if visible:
            argv.insert(2, "--onlyvisible")
        out = self.run(*argv, check=False)
        return [int(w) for w in out.split()]

    def info(self, window):
        """Client position, size and map state of a window, or None when it is gone."""
        out = self.run("xwininfo", "-id", str(window), check=False)
        if "Absolute upper-left X" not in out:
            return None
        field = lambda name: re.search(name + r":\s+(-?\d+)", out).group(1)
        return {"x": int(field("Absolute upper-left X")), "y": int(field("Absolute upper-left Y")),
                "width": int(field("Width")), "height": int(field("Height")),
                "mapped": "IsViewable" in out}

    def parent(self, window):
        out = self.run("xwininfo", "-children", "-id", str(window), check=False)
        found = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
        return int(found.group(1), 16) if found else None

    def ancestors(self, window):
        chain = []
        parent = self.parent(window)
        while parent and parent not in chain:
            chain.append(parent)
            parent = self.parent(parent)
        return chain

    def descendant_sizes(self, window):
        """(width, height) of every window inside the given one."""
        out = self.run("xwininfo", "-tree", "-id", str(window), check=False)
        return [(int(w), int(h)) for w, h in re.findall(r"^\s+0x[0-9a-f]+ .*?(\d+)x(\d+)[+-]", out, re.M)]

    def prop(self, window, name):
        return self.run("xprop", "-id", str(window), name, check=False)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame, zeros without one."""
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.prop(window, "_NET_FRAME_EXTENTS"))
        return tuple(int(n) for n in found.groups()) if found else (0, 0, 0, 0)

    def wm_state(self, window):
        found = re.search(r"window state: (\w+)", self.prop(window, "WM_STATE"))
        return found.group(1) if found else "Withdrawn"

    def net_wm_state(self, window):
        return self.prop(window, "_NET_WM_STATE")

    def title(self, window):
        found = re.search(r'= "(.*)"', self.prop(window, "_NET_WM_NAME"))
        return found.group(1) if found else ""

    # Mouse and keyboard

    def move_pointer(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def drag(self, x, y, dx, dy, steps=8):
        """Presses the left button at (x, y), moves by (dx, dy) in steps and lets go."""
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1")
        for step in range(1, steps + 1):
            time.sleep(0.03)  # lets the window manager follow each motion, as a hand would
            self.run("xdotool", "mousemove", str(x + dx * step // steps),
                     str(y + dy * step // steps))
        time.sleep(0.05)
        self.run("xdotool", "mouseup", "1")

    def key(self, *keys):
        """Types keys into whatever window has the focus."""
        self.run("xdotool", "key", *keys)

    def activate(self, window):
        self.run("xdotool", "windowactivate", "--sync", str(window), check=False)

    def press_close_box(self, window):
        """Clicks the close box of the window's frame: openbox puts it at the title bar's right."""
        info = self.info(window)
        left, right, top, _ = self.frame_extents(window)
        self.click(info["x"] + info["width"] + right - 10, info["y"] - top // 2)

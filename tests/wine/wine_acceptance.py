#!/usr/bin/env python3
"""The Windows pet as a person uses it, under Wine in real windows: Xvfb,
openbox, trayer and xdotool, as on Linux.

    wine_acceptance.py portable RUNNER CMAKE BUILD_DIR
    wine_acceptance.py installer RUNNER SETUP_EXE   (exits 77 when it is not made)

portable: the folder cmake --install lays out (the zip's) gets a first start:
the window in place with its corners cut, porridge through the menu, Save
writing file.ini with CR LF beside the program, About, the triangle and the
tray icon, and "Выход"; then a copy whose first movie has a tone is heard on
a sound server of its own. installer: a silent install, the installed copy saving
under the user's application data, and a silent uninstall that leaves the
program's folder and Start-menu entry gone and file.ini where it was.
RUNNER is the build's Wine runner; each run has a Wine prefix of its own, and
the program finds no DLL but those of its own folder.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))

from checks import Checks, missing_tools  # noqa: E402
from desktop import DESKTOP_COLOUR, Desktop, eventually, wait_for  # noqa: E402
from sound import RATE, TONE, TONE_COLOUR, SoundServer, first_loud, frequency  # noqa: E402
from swfmarker import marker_movie  # noqa: E402
from pet import (ABOUT_BUTTON, ABOUT_SIZE, BUTTONS, MAIN_SIZE, MENU_GROUPS, MENU_SIZE,  # noqa: E402
                 MENU_SLOTS, TRIANGLE, Pet, read_ini)
from xtool import Tools  # noqa: E402

PROGRAM = "pukhlyonysh.exe"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pukhlyonysh"


class WineDesktop(Desktop):
    """A desktop whose programs run under Wine in a prefix of their own."""

    def __init__(self, workdir, runner):
        # The tray keeps one width, as a taskbar does: Wine does not follow a tray
        # that grows as an icon docks, and would aim presses on the icon beside it.
        super().__init__(workdir, tray=True, tray_width=64)
        self.runner = runner
        self.env = dict(self.env, WINEPREFIX=os.path.join(workdir, "prefix"), PUKH_WINE_BARE="1")
        self.env.pop("QT_QPA_PLATFORM")

    def wine(self, *argv, timeout=120):
        return subprocess.run([self.runner, *argv], env=self.env, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    def unix_path(self, windows_path):
        drive_c = os.path.join(self.env["WINEPREFIX"], "drive_c")
        return os.path.join(drive_c, windows_path[3:].replace("\\", "/"))

    def close(self):
        if hasattr(self, "runner"):
            subprocess.run(["wineserver", "-k"], env=self.env, check=False)
        super().close()


class WinePet(Pet):
    """The Windows program started through Wine; its windows are told by their class."""

    def __init__(self, desktop, tools, folder, ini=None, env=None):
        self.desktop, self.tools, self.folder = desktop, tools, folder
        self.ini = ini or os.path.join(folder, "file.ini")
        self.process = desktop.spawn([desktop.runner, os.path.join(folder, PROGRAM)], "pet.log",
                                     env=env, cwd="/")
        try:
            self._main = wait_for(lambda: self.window_sized(MAIN_SIZE), 90, "the main window")
        except BaseException:
            self.stop()
            raise

    def windows(self, visible=True):
        argv = ["xdotool", "search", "--all", "--classname", PROGRAM]
        if visible:
            argv.insert(2, "--onlyvisible")
        return [int(w) for w in self.tools.run(*argv, check=False).split()]

    def tray_icon(self):
        """The icon docked in trayer: Wine shows it from its desktop process, explorer.exe."""
        hosts = set(self.tools.windows_of(self.desktop.trayer.pid, visible=False))
        found = self.tools.run("xdotool", "search", "--classname", "explorer.exe", check=False)
        for window in (int(w) for w in found.split()):
            info = self.tools.info(window)
            if info and info["mapped"] and hosts & set(self.tools.ancestors(window)):
                return window
        return None


def save_with_retries(pet, timeout):
    """Presses "Записать" until file.ini appears: the button is locked while the pet eats."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pet.click(BUTTONS["Записать"])
        if eventually(lambda: os.path.exists(pet.ini) and os.path.getsize(pet.ini) > 0, 1.0):
            time.sleep(0.3)
            return True
    return False


def first_start(pet, checks):
    info = pet.tools.info(pet.main)
    checks.check((info["width"], info["height"]) == MAIN_SIZE, "the main window has its size")
    width, height = MAIN_SIZE
    corners = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
    wait_for(lambda: pet.pixel(150, 166) != DESKTOP_COLOUR, 10, "the first paint")
    checks.check(all(pet.pixel(x, y) == DESKTOP_COLOUR for x, y in corners),
                 "the four corners are cut off", str([pet.pixel(x, y) for x, y in corners]))
    checks.check(pet.pixel(150, 166) != DESKTOP_COLOUR, "the window is drawn")


def porridge_and_save(pet, checks):
    pet.click(BUTTONS["Накормить"])
    menu = wait_for(lambda: pet.window_sized(MENU_SIZE), 10, "the food menu")
    checks.check(True, "\"Накормить\" opens the food menu")
    time.sleep(0.5)
    slot = MENU_GROUPS["Накормить"].index("Каша")
    pet.click(MENU_SLOTS[slot], window=menu)
    checks.check(eventually(lambda: not pet.mapped(menu), 5), "\"Каша\" closes the menu")
    time.sleep(1.5)  # the action clock takes the porridge at its next tick, within a second
    checks.check(save_with_retries(pet, 25), "\"Записать\" writes file.ini beside the program")
    with open(pet.ini, "rb") as saved:
        text = saved.read()
    checks.check(b"\r\n" in text and text.count(b"\n") == text.count(b"\r\n"),
                 "file.ini has Windows line ends", repr(text[:40]))
    satiety = int(read_ini(pet.ini)["param"]["eat"])
    checks.check(satiety >= 75, "the porridge is in the saved satiety", f"eat={satiety}")


def about(pet, checks):
    pet.click(BUTTONS["Автор"])
    window = wait_for(lambda: pet.window_sized(ABOUT_SIZE), 10, "the About window")
    checks.check(True, "\"Автор\" opens the About window")
    time.sleep(0.5)
    pet.click(ABOUT_BUTTON, window=window)
    checks.check(eventually(lambda: not pet.mapped(window), 5), "its button closes it")


def tray(pet, checks):
    pet.click(TRIANGLE)
    checks.check(eventually(lambda: not pet.shown(), 5), "the triangle hides the window")
    icon = eventually(pet.tray_icon, 10) and pet.tray_icon()
    checks.check(bool(icon), "the tray icon is in the tray")
    if icon:
        # Wine's desktop process forwards a press on the icon once it has seen
        # the pointer come over it, as a hand's would; on a busy machine it
        # can still miss one.
        for _ in range(3):
            info = pet.tools.info(icon)
            x, y = info["x"] + info["width"] // 2, info["y"] + info["height"] // 2
            pet.tools.run("xdotool", "mousemove", "--sync", str(x), str(y))
            time.sleep(0.3)
            pet.tools.run("xdotool", "mousedown", "1")
            time.sleep(0.1)
            pet.tools.run("xdotool", "mouseup", "1")
            pet.rest_pointer()
            if eventually(pet.shown, 5):
                break
        checks.check(pet.shown(), "a press on the tray icon brings the window back")


def exit_ends(pet, checks):
    pet.click(BUTTONS["Выход"])
    checks.check(eventually(lambda: not pet.alive, 15), "\"Выход\" ends the program")


def tone(desktop, folder, workdir, checks):
    """Windows' wave output, through Wine to a PulseAudio null sink: the tone is heard."""
    sounding = folder + "-sound"
    shutil.copytree(folder, sounding)
    os.remove(os.path.join(sounding, "file.ini"))
    with open(os.path.join(sounding, "pic", "Default.swf"), "wb") as out:
        out.write(marker_movie(TONE_COLOUR, tone=TONE))
    server = SoundServer(workdir)
    try:
        env = dict(desktop.env, PULSE_SERVER=server.env["PULSE_SERVER"])
        pet = WinePet(desktop, Tools(desktop), sounding, env=env)
        try:
            loud = lambda: first_loud(server.left(0, server.recorded())) is not None
            checks.check(eventually(loud, 20), "the tone movie is heard under Wine")
            start = first_loud(server.left(0, server.recorded()))
            if start is not None:
                # Wine's audio drops a few hundredths of a second just after the stream
                # opens, so the pitch is taken from a quarter of a second on.
                settled = start + RATE // 4
                wait_for(lambda: server.recorded() > settled + RATE // 2, 5, "the recording")
                pitch = frequency(server.left(settled, settled + RATE // 2))
                checks.check(abs(pitch - TONE) < 5, f"what is heard is the movie's {TONE} Hz tone",
                             f"{pitch:.1f} Hz")
        finally:
            pet.stop()
    finally:
        server.close()


def portable(runner, cmake, build_dir, workdir, checks):
    folder = os.path.join(workdir, "Pukhlyonysh")
    subprocess.run([cmake, "--install", build_dir, "--prefix", folder], check=True,
                   stdout=subprocess.DEVNULL)
    desktop = WineDesktop(os.path.join(workdir, "desktop"), runner)
    checks.screen = desktop.screen
    try:
        pet = WinePet(desktop, Tools(desktop), folder)
        try:
            for scenario in (first_start, porridge_and_save, about, tray, exit_ends):
                scenario(pet, checks)
        finally:
            pet.stop()
        tone(desktop, folder, workdir, checks)
    finally:
        checks.screen = None
        desktop.close()


def installer(runner, setup, workdir, checks):
    desktop = WineDesktop(os.path.join(workdir, "desktop"), runner)
    checks.screen = desktop.screen
    try:
        checks.check(desktop.wine(setup, "/S") == 0, "the installer runs silently")
        programs = desktop.unix_path("C:\\Program Files\\Pukhlyonysh")
        exe = os.path.join(programs, PROGRAM)
        checks.check(os.path.exists(exe), "the program is installed under Program Files")
        menu = desktop.unix_path("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs")
        entries = [os.path.join(d, f) for d, _, files in os.walk(menu) for f in files
                   if "Pukhlyonysh" in os.path.join(d, f)]
        checks.check(entries, "the Start menu has its entry", str(entries))
        registered = lambda: desktop.wine("reg", "query", UNINSTALL_KEY) == 0
        checks.check(registered(), "the uninstaller is registered in Programs and Features")
        appdata = desktop.unix_path("C:\\users\\" + pwd.getpwuid(os.getuid()).pw_name +
                                    "\\AppData\\Roaming\\Pukhlyonysh\\file.ini")
        pet = WinePet(desktop, Tools(desktop), programs, ini=appdata)
        try:
            checks.check(save_with_retries(pet, 10), "the installed copy saves under AppData",
                         appdata)
            checks.check(not os.path.exists(os.path.join(programs, "file.ini")),
                         "and nothing beside the installed program")
            exit_ends(pet, checks)
        finally:
            pet.stop()
        uninstaller = os.path.join(programs, "Uninstall.exe")
        checks.check(desktop.wine(uninstaller, "/S") == 0, "the uninstaller runs silently")
        # The uninstaller copies itself away and works from there.
        checks.check(eventually(lambda: not os.path.exists(programs), 30),
                     "the uninstall leaves nothing of the program's folder",
                     str(os.listdir(programs)) if os.path.exists(programs) else "")
        checks.check(eventually(lambda: not any(os.path.exists(e) for e in entries), 10),
                     "nor its Start-menu entry")
        checks.check(not registered(), "nor its entry in Programs and Features")
        checks.check(os.path.exists(appdata), "the user's file.ini stays")
    finally:
        checks.screen = None
        desktop.close()


def main():
    if missing_tools(("Xvfb", "openbox", "trayer", "xdotool", "xwininfo", "wine", "pulseaudio",
                      "parec", "pactl")):
        return 1
    mode, runner = sys.argv[1], os.path.abspath(sys.argv[2])
    if mode == "installer" and not os.path.exists(sys.argv[3]):
        print(f"no installer at {sys.argv[3]}: cpack makes it")
        return 77
    workdir = tempfile.mkdtemp(prefix="pukh-wine-")
    checks = Checks(workdir, mode)
    try:
        if mode == "portable":
            portable(runner, sys.argv[3], sys.argv[4], workdir, checks)
        else:
            installer(runner, os.path.abspath(sys.argv[3]), workdir, checks)
    except Exception as error:  # noqa: BLE001 - reported as a failed check
        checks.stopped(error)
    passed = not checks.failures
    print(f"{mode}: {'passed' if passed else 'failed: ' + ', '.join(checks.failures)}")
    if passed:
        shutil.rmtree(workdir, ignore_errors=True)
    else:
        print(f"logs and screens kept in {workdir}")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The .deb package as a user gets it, and the folder install beside it.

    check_package.py CPACK CMAKE BUILD_DIR

Builds the package, checks what it holds and what it depends on, unpacks it
into a folder (dpkg-deb -x: the test never touches the machine's own /usr),
validates its desktop entry and AppStream metadata, and starts the unpacked
program in real windows as an ordinary user (nobody, when run as root) with a
home of its own: "Записать" writes ~/.local/share/pukhlyonysh/file.ini, and the
next start loads it. A folder install run the same way keeps its file.ini
beside the program."""

import os
import pwd
import struct
import subprocess
import sys
import tempfile

from checks import Checks, finish, missing_tools
from desktop import Desktop, eventually
from pet import BUTTONS, MOVIES, STATS, Pet, gauge_columns, read_ini, write_ini
from xtool import Tools

ICON_SIDES = (16, 22, 24, 32, 48, 64, 128, 256)
STORED = {"param": {"nastr": "33", "med": "66", "eat": "11", "friend": "99", "night": "44",
                    "gig": "55", "tual": "77"},
          "voz": {"g": "4", "g2": "5"}, "z": {"z": "400"}, "mine": {"keep": "this"}}
STORED_STATS = [33, 66, 11, 99, 44, 55, 77]


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def desktop_keys(path):
    with open(path, encoding="utf-8") as source:
        return dict(line.split("=", 1) for line in source.read().splitlines() if "=" in line)


def debian_copyright(path):
    """The fields of a machine-readable copyright file, the first of each name; {} without it."""
    try:
        with open(path, encoding="utf-8") as source:
            lines = source.read().splitlines()
    except OSError:
        return {}
    fields = {}
    for line in lines:
        if line and not line[0].isspace() and ":" in line:
            name, value = line.split(":", 1)
            fields.setdefault(name, value.strip())
    return fields


class User:
    """Who runs the pet: nobody when the test runs as root, else the test's own user. Its
    home is a fresh folder, so the test never reads or writes a real home."""

    def __init__(self, workdir, name):
        self.home = os.path.join(workdir, name, "home")
        runtime = os.path.join(workdir, name, "runtime")
        os.makedirs(self.home)
        os.makedirs(runtime, mode=0o700)
        self.runtime = runtime
        self.uid, self.spawn = os.geteuid(), {}
        if self.uid == 0:
            nobody = pwd.getpwnam("nobody")
            self.uid = nobody.pw_uid
            self.spawn = {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}
            self.own(self.home)
            self.own(runtime)

    def own(self, folder):
        """Gives a folder and what is in it to the user."""
        for parent, _, names in os.walk(folder):
            os.chown(parent, self.uid, -1)
            for name in names:
                os.chown(os.path.join(parent, name), self.uid, -1)

    def environment(self, desktop):
        env = {k: v for k, v in desktop.env.items() if not k.startswith("XDG_")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, USER="pet", LOGNAME="pet")
        return env

    @property
    def data_file(self):
        return os.path.join(self.home, ".local", "share", "pukhlyonysh", "file.ini")


def build_package(cpack, build, workdir, checks):
    out = os.path.join(workdir, "package")
    result = run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                  "-B", out])
    debs = [os.path.join(out, n) for n in os.listdir(out) if n.endswith(".deb")] \
        if os.path.isdir(out) else []
    checks.check(result.returncode == 0 and len(debs) == 1, "cpack builds one .deb",
                 result.stdout[-2000:] + result.stderr[-2000:])
    if debs:
        checks.note(f"package {os.path.basename(debs[0])}: {os.path.getsize(debs[0])} bytes")
    return debs[0] if debs else None


def check_contents(deb, root, checks):
    fields = {}
    for line in run(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if ": " in line and not line.startswith(" "):
            key, value = line.split(": ", 1)
            fields[key] = value
    checks.check(fields.get("Package") == "pukhlyonysh", "the package is named pukhlyonysh",
                 str(fields))
    depends = [d.split()[0] for d in fields.get("Depends", "").split(", ") if d]
    checks.check({"fonts-liberation2", "qt6-qpa-plugins", "libqt6widgets6", "libc6"} <=
                 set(depends), "it depends on the font, Qt's platform plugins and the libraries "
                 "shlibdeps found", fields.get("Depends", ""))

    contents = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    files = sorted(line.split()[-1][1:] for line in contents if not line.startswith("d"))
    expected = sorted(
        ["/usr/bin/pukhlyonysh", "/usr/lib/pukhlyonysh/pukh_audio.so",
         "/usr/share/applications/pukhlyonysh.desktop", "/usr/share/doc/pukhlyonysh/copyright"] +
        [f"/usr/share/pukhlyonysh/pic/{m}.swf" for m in MOVIES] +
        [f"/usr/share/icons/hicolor/{s}x{s}/apps/pukhlyonysh.png" for s in ICON_SIDES] +
        [f for f in files if f.startswith("/usr/share/metainfo/") and f.endswith(".metainfo.xml")])
    checks.check(files == expected and any("/metainfo/" in f for f in files),
                 "it holds the program, its sound module, the movies, the desktop entry, the "
                 "icons, the metadata and the copyright in the Linux layout, and nothing else",
                 "\n".join(files))
    checks.check(not any("example." in value for value in fields.values()),
                 "its control fields name no placeholder", str(fields))

    result = run(["dpkg-deb", "-x", deb, root])
    checks.check(result.returncode == 0, "dpkg-deb -x unpacks it", result.stderr)
    copyright_fields = debian_copyright(os.path.join(root, "usr/share/doc/pukhlyonysh/copyright"))
    checks.check(copyright_fields.get("Format", "").startswith(
        "https://www.debian.org/doc/packaging-manuals/copyright-format/")
        and {"Files", "Copyright", "License"} <= set(copyright_fields),
        "its copyright file is in the Debian format", str(copyright_fields))
    for side in ICON_SIDES:
        icon = os.path.join(root, f"usr/share/icons/hicolor/{side}x{side}/apps/pukhlyonysh.png")
        checks.check(png_size(icon) == (side, side), f"the {side}-pixel icon is that size",
                     str(png_size(icon)))


def check_desktop_files(root, checks):
    entry = os.path.join(root, "usr/share/applications/pukhlyonysh.desktop")
    result = run(["desktop-file-validate", entry])
    checks.check(result.returncode == 0 and not result.stdout.strip(),
                 "desktop-file-validate passes", result.stdout + result.stderr)
    keys = desktop_keys(entry) if os.path.exists(entry) else {}
    checks.check(keys.get("Icon") == "pukhlyonysh", "the entry names its icon by name",
                 keys.get("Icon", ""))
    checks.check(keys.get("StartupWMClass") == "Pukhlyonysh", "the entry has StartupWMClass",
                 str(keys))
    checks.check(keys.get("Exec", "").strip('"') == "/usr/bin/pukhlyonysh",
                 "the entry starts /usr/bin/pukhlyonysh", keys.get("Exec", ""))

    folder = os.path.join(root, "usr/share/metainfo")
    infos = [os.path.join(folder, n) for n in os.listdir(folder)] if os.path.isdir(folder) else []
    result = run(["appstreamcli", "validate", "--no-net"] + infos)
    checks.check(len(infos) == 1 and result.returncode == 0, "appstreamcli validate passes",
                 result.stdout + result.stderr)
    text = open(infos[0], encoding="utf-8").read() if infos else ""
    checks.check(bool(text) and "example." not in text and "<url" not in text
                 and "<screenshot" not in text,
                 "with no address given, the metadata names no link and no placeholder", text)
    checks.check(os.path.basename(infos[0]) == "ru.pukhlyonysh.Pukhlyonysh.metainfo.xml"
                 if infos else False, "the metadata file is named after its component ID",
                 str(infos))
    checks.check("<launchable type=\"desktop-id\">pukhlyonysh.desktop</launchable>" in text,
                 "the metadata launches the desktop entry")


def stats_saved(path):
    try:
        ini = read_ini(path)
    except OSError:
        return None
    values = [ini.get("param", {}).get(key) for key in STATS]
    return values if all(v is not None and v.lstrip("-").isdigit() for v in values) else None


def save_once(pet, checks, what):
    before = os.path.exists(pet.ini) and os.path.getmtime(pet.ini)
    pet.click(BUTTONS["Записать"])
    return checks.check(eventually(lambda: stats_saved(pet.ini) and
                                   os.path.getmtime(pet.ini) != before, 10), what)


def packaged_program(root, user, checks, workdir):
    desktop = Desktop(os.path.join(workdir, "desktop-package"), tray=False)
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        env = user.environment(desktop)
        program = os.path.join(root, "usr/bin/pukhlyonysh")
        pet = Pet(desktop, tools, root, program=program, ini=user.data_file, env=env,
                  **user.spawn)
        checks.check(eventually(lambda: pet.stage_drawn() > 0.2, 10),
                     "the unpacked program plays its movie from the share folder")
        checks.check(not os.path.exists(os.path.dirname(user.data_file)),
                     "starting creates no folder")
        save_once(pet, checks, "Записать writes ~/.local/share/pukhlyonysh/file.ini")
        data = os.path.dirname(user.data_file)
        if os.path.isdir(data):
            info = os.stat(data)
            checks.check(info.st_mode & 0o777 == 0o700, "the new folder is private to the user",
                         oct(info.st_mode))
            checks.check(os.stat(user.data_file).st_uid == user.uid,
                         "the file belongs to the user who ran the pet")
        checks.check(sorted(os.listdir(os.path.dirname(program))) == ["pukhlyonysh"],
                     "nothing is written beside the installed program")
        pet.stop()

        write_ini(user.data_file, STORED)
        pet = Pet(desktop, tools, root, program=program, ini=user.data_file, env=env,
                  **user.spawn)
        expected = [gauge_columns(v) for v in STORED_STATS]
        checks.check(eventually(lambda: pet.gauges() == expected, 10),
                     "the next start loads the pet from the data folder", str(pet.gauges()))
        pet.stop()
    finally:
        checks.screen = None
        desktop.close()


def portable_folder(cmake, build, user, checks, workdir):
    prefix = os.path.join(workdir, "portable", "Пухлёныш")
    result = run([cmake, "--install", build, "--prefix", prefix])
    checks.check(result.returncode == 0, "cmake --install into a folder succeeds", result.stderr)
    write_ini(os.path.join(prefix, "file.ini"), STORED)
    user.own(prefix)
    desktop = Desktop(os.path.join(workdir, "desktop-portable"), tray=False)
    try:
        checks.screen = desktop.screen
        tools = Tools(desktop)
        pet = Pet(desktop, tools, prefix, env=user.environment(desktop), **user.spawn)
        expected = [gauge_columns(v) for v in STORED_STATS]
        checks.check(eventually(lambda: pet.gauges() == expected, 10),
                     "the folder install loads file.ini beside the program", str(pet.gauges()))
        save_once(pet, checks, "Записать saves file.ini beside the program")
        checks.check(read_ini(pet.ini).get("mine") == {"keep": "this"},
                     "the saved file keeps its other sections")
        checks.check(not os.path.exists(os.path.join(user.home, ".local")),
                     "nothing is written into the home folder")
        pet.stop()
    finally:
        checks.screen = None
        desktop.close()


def main():
    cpack, cmake, build = sys.argv[1:4]
    if missing_tools(("dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli",
                       "file", "Xvfb", "openbox", "xdotool")):
        return 1
    workdir = tempfile.mkdtemp(prefix="pukh-package-")
    os.chmod(workdir, 0o755)  # the pet's user must reach the unpacked program
    checks = Checks(workdir, "package")
    try:
        deb = build_package(cpack, build, workdir, checks)
        if deb:
            root = os.path.join(workdir, "root")
            check_contents(deb, root, checks)
            check_desktop_files(root, checks)
            packaged_program(root, User(workdir, "packaged"), checks, workdir)
        portable_folder(cmake, build, User(workdir, "portable"), checks, workdir)
    except Exception as error:  # noqa: BLE001 - reported as a failed check
        checks.stopped(error)
    return finish([checks], workdir)


if __name__ == "__main__":
    sys.exit(main())

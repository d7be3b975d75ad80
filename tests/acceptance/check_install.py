#!/usr/bin/env python3
"""cmake --install into a fresh prefix gives a folder the pet runs from; the
default prefix gets the system layout instead.

    check_install.py CMAKE BUILD_DIR

The prefix has a space, a '%' and Cyrillic letters in it, so the desktop
entry's escaping is tried too."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from pet import MOVIES

failures = []


def check(ok, what, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (f": {detail}" if detail and not ok else ""))
    if not ok:
        failures.append(what)


def desktop_entry(path):
    values = {}
    with open(path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    check(lines[0] == "[Desktop Entry]", "the desktop entry starts with its group")
    for line in lines[1:]:
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            values[key] = value
    return values


def unescape_string(value):
    out, chars = "", iter(value)
    for c in chars:
        out += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(next(chars), "?") \
            if c == "\\" else c
    return out


def exec_arguments(value):
    """The Exec key's arguments, unquoted as a desktop environment does."""
    value = unescape_string(value).replace("%%", "\0")
    args, current, quoted, chars = [], None, False, iter(value)
    for c in chars:
        if quoted and c == "\\":
            current += next(chars)
        elif c == '"':
            quoted = not quoted
            current = current or ""
        elif c == " " and not quoted:
            if current is not None:
                args.append(current)
            current = None
        else:
            current = (current or "") + c
    if current is not None:
        args.append(current)
    return [a.replace("\0", "%") for a in args]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    root = tempfile.mkdtemp(prefix="pukh-install-")
    prefix = os.path.join(root, "Пухлёныш 100% дома")
    try:
        result = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                                capture_output=True, text=True)
        check(result.returncode == 0, "cmake --install succeeds", result.stdout + result.stderr)
        program = os.path.join(prefix, "pukhlyonysh")
        check(os.access(program, os.X_OK), "the program is installed and executable")
        pic = os.path.join(prefix, "pic")
        found = sorted(os.listdir(pic)) if os.path.isdir(pic) else []
        check(found == sorted(m + ".swf" for m in MOVIES), "pic/ holds the eleven movies", found)
        for name in found:
            with open(os.path.join(pic, name), "rb") as movie:
                check(movie.read(3) in (b"FWS", b"CWS"), f"pic/{name} is an SWF file")
        check(os.path.isfile(os.path.join(prefix, "pukh_audio.so")),
              "the sound module is beside the program")
        icon = os.path.join(prefix, "pukhlyonysh.png")
        check(png_size(icon) == (32, 32), "the icon is a 32 x 32 PNG", png_size(icon))

        entry_path = os.path.join(prefix, "pukhlyonysh.desktop")
        entry = desktop_entry(entry_path) if os.path.exists(entry_path) else {}
        check(entry.get("Type") == "Application" and entry.get("Name") == "Пухлёныш",
              "the desktop entry is an application named Пухлёныш", entry)
        check(exec_arguments(entry.get("Exec", "")) == [program],
              "its Exec starts the installed program", entry.get("Exec"))
        check(unescape_string(entry.get("Icon", "")) == icon, "its Icon is the installed icon",
              entry.get("Icon"))
        check(entry.get("StartupWMClass") == "Pukhlyonysh", "its StartupWMClass is the window's",
              entry.get("StartupWMClass"))
        check(not os.path.exists(os.path.join(prefix, "file.ini")), "no save file is installed")

        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        pet = subprocess.Popen([program], cwd=root, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        time.sleep(1.5)  # long enough to fail on a missing library or a crash at start
        check(pet.poll() is None, "the installed program starts", f"exit code {pet.returncode}")
        pet.kill()
        pet.wait()
        default_prefix(cmake, build, os.path.join(root, "staged"))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


def default_prefix(cmake, build, staged):
    """The default prefix, /usr/local, gets the system layout, not a folder's."""
    env = dict(os.environ, DESTDIR=staged)
    result = subprocess.run([cmake, "--install", build, "--prefix", "/usr/local"], env=env,
                            capture_output=True, text=True)
    check(result.returncode == 0, "cmake --install into /usr/local succeeds", result.stderr)
    local = os.path.join(staged, "usr", "local")
    found = sorted(os.listdir(local)) if os.path.isdir(local) else []
    check(found == ["bin", "lib", "share"], "/usr/local gets only bin/, lib/ and share/", found)
    check(os.path.isfile(os.path.join(local, "lib", "pukhlyonysh", "pukh_audio.so")),
          "the sound module is in /usr/local/lib/pukhlyonysh")
    check(os.access(os.path.join(local, "bin", "pukhlyonysh"), os.X_OK),
          "the program is in /usr/local/bin")
    movies = os.path.join(local, "share", "pukhlyonysh", "pic")
    check(os.path.isdir(movies) and len(os.listdir(movies)) == len(MOVIES),
          "the movies are in /usr/local/share/pukhlyonysh/pic")
    entry = os.path.join(local, "share", "applications", "pukhlyonysh.desktop")
    check(os.path.exists(entry) and desktop_entry(entry).get("Icon") == "pukhlyonysh",
          "the desktop entry names its icon from the theme")


if __name__ == "__main__":
    sys.exit(main())

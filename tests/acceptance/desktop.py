"""A desktop of its own for one run: Xvfb, the openbox window manager and, when
asked, the trayer tray host. Everything started here is stopped here."""

import errno
import os
import signal
import subprocess
import time

from framebuffer import Framebuffer
from x11 import Connection

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
DESKTOP_COLOUR = (255, 255, 255)  # Xvfb's white root window (-wr)


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition until it returns something true; returns that, or raises."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"waited {timeout:g} s for {what}")
        time.sleep(interval)


def eventually(condition, timeout, interval=0.05):
    """True as soon as condition holds, False when it has not within the time given."""
    try:
        wait_for(condition, timeout, "", interval)
        return True
    except TimeoutError:
        return False


def holds_for(condition, seconds, interval=0.1):
    """True when condition stays true for the whole time given."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return bool(condition())


class Desktop:
    def __init__(self, workdir, tray=True, tray_height=32, tray_width=None):
        self.workdir = workdir
        self.tray_height = tray_height
        self.tray_width = tray_width
        self._processes = []
        self.trayer = None
        self.x = self.screen = None
        os.makedirs(workdir, exist_ok=True)
        try:
            self.display = self._start_server()
            self.env = self._client_environment()
            self.x = Connection(self.display)
            self.screen = Framebuffer(os.path.join(workdir, "Xvfb_screen0"))
            self._start_window_manager()
            if tray:
                self.start_tray()
        except BaseException:
            self.close()
            raise

    def _start_server(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-dpi", "96", "-wr", "-nolisten", "tcp",
             "-fbdir", self.workdir],
            pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.workdir, "xvfb.log"), "w"))
        os.close(write_end)
        self._processes.append(server)
        number = b""
        with os.fdopen(read_end, "rb") as announced:
            while not number.endswith(b"\n"):
                byte = announced.read(1)
                if not byte:
                    raise RuntimeError("Xvfb did not start; see xvfb.log")
                number += byte
        return ":" + number.decode().strip()

    def _client_environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_SESSION"))}
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                   # No session bus: the pet then puts its icon into the X tray (XEmbed).
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(runtime, "no-bus"))
        env.pop("XAUTHORITY", None)
        return env

    def spawn(self, argv, log_name, env=None, **kwargs):
        log = open(os.path.join(self.workdir, log_name), "a")
        # A program file just copied can still be open for writing in a child
        # that another scenario's thread forked meanwhile; exec then fails
        # with ETXTBSY until that child has closed it.
        deadline = time.monotonic() + 5
        while True:
            try:
                process = subprocess.Popen(argv, env=env or self.env, stdout=log,
                                           stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                           **kwargs)
                break
            except OSError as error:
                if error.errno != errno.ETXTBSY or time.monotonic() >= deadline:
                    raise
                time.sleep(0.05)
        self._processes.append(process)
        return process

    def _start_window_manager(self):
        # Openbox owns WM_S0 before it manages new windows; a window mapped in
        # between may be left unmanaged and unmapped. The startup command runs
        # once it is ready.
        ready = os.path.join(self.workdir, "openbox.ready")
        self.spawn(["openbox", "--sm-disable", "--startup", f"touch '{ready}'"], "openbox.log")
        wait_for(lambda: os.path.exists(ready) and self.x.selection_owner("WM_S0"), 10, "openbox")

    def start_tray(self):
        """trayer at the bottom right: as wide as its icons ask, or of a fixed width."""
        width = (["--widthtype", "pixel", "--width", str(self.tray_width)] if self.tray_width
                 else ["--widthtype", "request"])
        self.trayer = self.spawn(
            ["trayer", "--edge", "bottom", "--align", "right", *width,
             "--height", str(self.tray_height), "--SetDockType", "true", "--SetPartialStrut", "true",
             "--transparent", "false"], "trayer.log")
        wait_for(lambda: self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), 10, "the tray host")

    def stop_tray(self):
        if self.trayer is not None:
            self.stop(self.trayer)
            self.trayer = None
            wait_for(lambda: not self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), 10,
                     "the tray host to go")

    def stop(self, process, timeout=5):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if process in self._processes:
            self._processes.remove(process)

    def close(self):
        if self.screen is not None:
            self.screen.close()
        if self.x is not None:
            self.x.close()
        for process in reversed(list(self._processes)):
            self.stop(process)

#!/usr/bin/env python3
"""The pet's sound on a sound server of its own: a PulseAudio server with a null sink whose
monitor is recorded while the pet plays a movie with a tone, then a silent one.

    sound.py APP_DIR [--keep]

It hears the tone, finds the stream under the program's name and icon in the server's
list, hears silence and sees no stream once the next movie plays, and says how long the
tone took from the movie's first frame on the screen to the sink."""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

from acceptance import EAT, is_colour, open_menu
from checks import Checks, missing_tools, run_scenarios
from desktop import Desktop, eventually, wait_for
from pet import MENU_SLOTS, Pet, make_folder
from swfmarker import marker_movie
from xtool import Tools

TONE_COLOUR, TONE = (0, 200, 0), 440
RATE, FRAME_BYTES = 44100, 4  # the monitor as recorded: 16-bit stereo


class SoundServer:
    """A PulseAudio server on a socket in workdir, its one sink a null sink named "pet",
    and a recording of that sink's monitor from the start."""

    def __init__(self, workdir):
        self.socket = os.path.join(workdir, "pulse", "native")
        home = os.path.join(workdir, "pulse-home")
        os.makedirs(os.path.dirname(self.socket), mode=0o700)
        os.makedirs(home)
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.dirname(self.socket),
                        PULSE_SERVER="unix:" + self.socket)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        log = open(os.path.join(workdir, "pulseaudio.log"), "w")
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit",
             "--disable-shm", "--load=module-null-sink sink_name=pet",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "--log-target=stderr"], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        wait_for(lambda: self.pactl("info").returncode == 0, 10, "the sound server")
        self.recording = os.path.join(workdir, "monitor.raw")
        self.recorder = subprocess.Popen(
            ["parec", "-d", "pet.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=2", "--latency-msec=10", self.recording], env=self.env)
        wait_for(lambda: self.recorded() > 0, 5, "the recording")

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True)

    def recorded(self):
        """Frames recorded so far."""
        return os.path.getsize(self.recording) // FRAME_BYTES if os.path.exists(
            self.recording) else 0

    def left(self, start, end):
        """The left side's samples of frames start to end."""
        with open(self.recording, "rb") as data:
            data.seek(start * FRAME_BYTES)
            frames = data.read((end - start) * FRAME_BYTES)
        return struct.unpack(f"<{len(frames) // 2}h", frames)[0::2]

    def streams(self):
        """Each playing stream's properties."""
        streams, current = [], None
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            if line.startswith("Sink Input #"):
                current = {}
                streams.append(current)
            elif current is not None and " = " in line:
                key, value = line.strip().split(" = ", 1)
                current[key] = value.strip('"')
        return streams

    def close(self):
        for process in (self.recorder, self.server):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def frequency(samples):
    """A tone's frequency from its upward swings through zero, well clear of noise."""
    swings, first, last, low = 0, 0, 0, False
    for i, sample in enumerate(samples):
        if sample < -2000:
            low = True
        elif sample > 2000 and low:
            low = False
            first = i if swings == 0 else first
            last, swings = i, swings + 1
    return (swings - 1) * RATE / (last - first) if swings > 1 else 0


def first_loud(samples, threshold=1000):
    return next((i for i, sample in enumerate(samples) if abs(sample) > threshold), None)


def tone_then_silence(app_dir, workdir, checks):
    server = SoundServer(workdir)
    desktop = None
    try:
        desktop = Desktop(os.path.join(workdir, "desktop-sound"))
        checks.screen = desktop.screen
        tools = Tools(desktop)
        movies = {"Default": marker_movie(TONE_COLOUR, tone=TONE), "Eat": marker_movie(EAT)}
        folder = make_folder(app_dir, os.path.join(workdir, "pet-sound"), None, movies)
        env = dict(desktop.env, PULSE_SERVER=server.env["PULSE_SERVER"])
        pet = Pet(desktop, tools, folder, env=env)
        pet.rest_pointer()
        wait_for(lambda: is_colour(pet.stage_pixel(), TONE_COLOUR), 10,
                 "the tone movie on the stage", interval=0.005)
        shown = server.recorded()
        time.sleep(1.5)
        heard = server.left(0, server.recorded())
        start = first_loud(heard)
        checks.check(start is not None, "the tone movie is heard on the sink")
        if start is not None:
            # The pointer rests on the stage until the window is up, so the first frame may
            # be seen a little after it was shown: a figure below zero is that lag.
            checks.note(f"      first sound on the sink {(start - shown) * 1000 / RATE:+.0f} ms "
                        "from the movie's first frame seen on the screen")
            tone = frequency(heard[start:start + RATE // 2])
            checks.check(abs(tone - TONE) < 5, f"what is heard is the movie's {TONE} Hz tone",
                         f"{tone:.1f} Hz")

        streams = server.streams()
        checks.check(len(streams) == 1, "the pet plays one stream", str(streams))
        if streams:
            stream = streams[0]
            checks.check(stream.get("application.name") == "Пухлёныш",
                         "the stream is the program's, named Пухлёныш", str(stream))
            checks.check(stream.get("application.icon_name") == "pukhlyonysh",
                         "with the desktop entry's icon", str(stream))
            checks.note(f"      the stream's own name: {stream.get('media.name')}")

        menu = open_menu(pet, "Накормить")
        pet.click(MENU_SLOTS[2], window=menu)
        pet.rest_pointer()
        wait_for(lambda: is_colour(pet.stage_pixel(), EAT), 5, "the next movie on the stage")
        changed = server.recorded()
        checks.check(eventually(lambda: not server.streams(), 2),
                     "with the next movie the stream is gone", str(server.streams()))
        time.sleep(1.5)
        # The sink's own buffer may still hold a moment of the tone.
        after = server.left(changed + RATE // 4, server.recorded())
        peak = max((abs(s) for s in after), default=0)
        checks.check(len(after) > RATE and peak < 50, "the next movie, a silent one, is silent",
                     f"peak {peak} over {len(after)} frames")
        pet.stop()
    finally:
        if desktop is not None:
            desktop.close()
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if missing_tools(("Xvfb", "openbox", "trayer", "xdotool", "pulseaudio", "parec", "pactl")):
        return 1
    workdir = tempfile.mkdtemp(prefix="pukh-sound-")
    return run_scenarios(os.path.abspath(args.app_dir), workdir,
                         [(tone_then_silence, Checks(workdir, "sound"))], args.keep)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""CPU of the pet playing a movie with an MP3 stream, beside the same movie without it.

    sound_cpu.py APP_DIR [--seconds 30]

Both movies are one coloured square over 120 frames at 19 frames a second; the one with
sound carries a 22 kHz mono MP3 stream, a block of two MPEG frames a frame (the MPEG frames
of tests/data/sound, over and over). Each plays as the pet's Default on an Xvfb desktop with
openbox and trayer, its sound going to a private PulseAudio server with a null sink. The
pet's CPU is measured over the given seconds after a settling pause, and the sound server's
beside it, in % of one core."""

import argparse
import os
import struct
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "acceptance"))

from budget import cpu_seconds  # noqa: E402
from desktop import Desktop  # noqa: E402
from pet import Pet, make_folder  # noqa: E402
from sound import SoundServer  # noqa: E402
from swfmarker import _rect, _tag, marker_movie  # noqa: E402
from xtool import Tools  # noqa: E402

MP3 = os.path.join(HERE, "..", "..", "tests", "data", "sound", "tone440-22k-mono.mp3")
FRAMES = 120
RATE = 19  # frames a second: about 1152 samples at 22050 Hz, two MPEG frames


def mpeg_frames(data):
    """The file's MPEG-2 layer III frames at 32 kbit/s and 22050 Hz: 104 bytes and a padding."""
    frames, at = [], 0
    while at + 4 <= len(data):
        size = 104 + ((data[at + 2] >> 1) & 1)
        frames.append(data[at:at + size])
        at += size
    return frames


def movie(with_stream):
    """The square, and with_stream the MP3 stream's head and one block a frame."""
    square = marker_movie((0, 160, 220))
    # The marker's tags after its header, less the ShowFrame and End that close them.
    header = 8 + len(_rect(100, 100)) + 4
    tags = square[header:-4]
    frames = mpeg_frames(open(MP3, "rb").read())
    body = tags
    if with_stream:
        body += _tag(45, bytes([0x0A, 0x2A]) + struct.pack("<Hh", 1152, 0))  # MP3 22 kHz mono
    for frame in range(FRAMES):
        if with_stream:
            pair = frames[(2 * frame) % len(frames)] + frames[(2 * frame + 1) % len(frames)]
            body += _tag(19, struct.pack("<Hh", 1152, 0) + pair)
        body += _tag(1, b"")
    body = _rect(100, 100) + struct.pack("<HH", RATE << 8, FRAMES) + body + _tag(0, b"")
    return b"FWS" + bytes([8]) + struct.pack("<I", 8 + len(body)) + body


def measure(app_dir, workdir, name, default, seconds, server):
    desktop = Desktop(os.path.join(workdir, "desktop-" + name))
    try:
        folder = make_folder(app_dir, os.path.join(workdir, "pet-" + name), None,
                             {"Default": default})
        pet = Pet(desktop, Tools(desktop), folder,
                  env=dict(desktop.env, PULSE_SERVER=server.env["PULSE_SERVER"]))
        time.sleep(3)  # start-up and the first pass through the frames
        pet_before, server_before = cpu_seconds(pet.process.pid), cpu_seconds(server.server.pid)
        time.sleep(seconds)
        pet_cpu = (cpu_seconds(pet.process.pid) - pet_before) / seconds * 100
        server_cpu = (cpu_seconds(server.server.pid) - server_before) / seconds * 100
        pet.stop()
        return pet_cpu, server_cpu
    finally:
        desktop.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_dir")
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="pukh-sound-cpu-")
    server = SoundServer(workdir)
    try:
        rows = [(name, *measure(os.path.abspath(args.app_dir), workdir, name, movie(stream),
                                args.seconds, server))
                for name, stream in (("silent", False), ("MP3 stream", True))]
    finally:
        server.close()
    print(f"\n{'':14}{'pet':>10}{'server':>10}   (% of one core over {args.seconds:g} s)")
    for name, pet_cpu, server_cpu in rows:
        print(f"{name:14}{pet_cpu:>9.2f}%{server_cpu:>9.2f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())

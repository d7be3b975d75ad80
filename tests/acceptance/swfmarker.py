"""Tiny SWF movies of one solid colour over the whole 100 x 100 stage.

Put in place of one of the pet's movies, such a movie tells from a single pixel
which movie the stage is showing. The file is a plain uncompressed SWF: a
background colour, one rectangle shape, one frame, and when asked a tone that
starts with the frame and plays on."""

import math
import struct

TWIPS = 20


class _Bits:
    def __init__(self):
        self.bits = []

    def unsigned(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def signed(self, value, count):
        self.unsigned(value & ((1 << count) - 1), count)

    def to_bytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def _rect(width, height):
    bits = _Bits()
    bits.unsigned(15, 5)
    for value in (0, width * TWIPS, 0, height * TWIPS):
        bits.signed(value, 15)
    return bits.to_bytes()


def _tag(code, body):
    if len(body) < 0x3F:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def _rectangle_records(width, height):
    bits = _Bits()
    bits.unsigned(1, 4)  # fill index bits
    bits.unsigned(0, 4)  # line index bits
    bits.unsigned(0b000101, 6)  # style change: fill style 1 and a move
    bits.unsigned(2, 5)
    bits.signed(0, 2)
    bits.signed(0, 2)
    bits.unsigned(1, 1)  # fill style 1 is the first fill
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        bits.unsigned(0b11, 2)  # straight edge
        bits.unsigned(13, 4)  # 15 bits per delta
        bits.unsigned(1, 1)  # general line
        bits.signed(dx * TWIPS, 15)
        bits.signed(dy * TWIPS, 15)
    bits.unsigned(0, 6)  # end of shape
    return bits.to_bytes()


def _tone_tags(frequency):
    """DefineSound of half a second of a sine at 22050 Hz, 16-bit mono, and a StartSound
    that loops it a thousand times; a whole number of periods fits in it when
    frequency is even."""
    rate, frames = 22050, 11025
    samples = b"".join(struct.pack("<h", round(12000 * math.sin(2 * math.pi * frequency * i / rate)))
                       for i in range(frames))
    define = struct.pack("<HBI", 2, 0x3A, frames) + samples  # PCM little-endian, 22 kHz, 16-bit
    start = struct.pack("<HBH", 2, 0x04, 1000)  # with loops
    return _tag(14, define) + _tag(15, start)


def marker_movie(colour, width=100, height=100, tone=None):
    rgb = bytes(colour)
    shape = (struct.pack("<H", 1) + _rect(width, height) + b"\x01\x00" + rgb + b"\x00"
             + _rectangle_records(width, height))
    tags = (_tag(9, rgb) + _tag(2, shape) + _tag(26, b"\x06" + struct.pack("<HH", 1, 1) + b"\x00")
            + (_tone_tags(tone) if tone else b"") + _tag(1, b"") + _tag(0, b""))
    body = _rect(width, height) + struct.pack("<HH", 12 << 8, 1) + tags
    return b"FWS" + bytes([8]) + struct.pack("<I", 8 + len(body)) + body

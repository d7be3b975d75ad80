"""Pixels of a running Xvfb screen, read from the file Xvfb keeps it in (-fbdir).

The file is an XWD image that Xvfb maps into memory and draws into, so reading
it shows the screen as it is now, without a round trip through the X server.
"""

import mmap
import struct
import zlib


class Image:
    """A picture: rows of (red, green, blue) tuples, or with alpha as a fourth value."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        return self.rows[y][x]

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        colour_type = 6 if self.rows and len(self.rows[0][0]) == 4 else 2  # RGBA or RGB
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, colour_type, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                      + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Framebuffer:
    def __init__(self, path):
        with open(path, "rb") as f:
            self._map = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        fields = struct.unpack(">25I", self._map[:100])
        header_size, depth, self.width, self.height = fields[0], fields[3], fields[4], fields[5]
        byte_order, bits_per_pixel, self._stride, ncolors = fields[7], fields[11], fields[12], fields[19]
        if bits_per_pixel != 32 or depth != 24:
            raise RuntimeError(f"screen of {bits_per_pixel} bits per pixel, depth {depth}: need 24/32")
        self._offset = header_size + ncolors * 12
        # 32-bit pixels 0x00RRGGBB; least significant byte first when byte_order is 0.
        self._order = (2, 1, 0) if byte_order == 0 else (1, 2, 3)

    def close(self):
        self._map.close()

    def pixel(self, x, y):
        at = self._offset + y * self._stride + x * 4
        p = self._map[at:at + 4]
        return (p[self._order[0]], p[self._order[1]], p[self._order[2]])

    def grab(self, x=0, y=0, width=None, height=None):
        width = self.width - x if width is None else width
        height = self.height - y if height is None else height
        r, g, b = self._order
        rows = []
        for row in range(y, y + height):
            at = self._offset + row * self._stride + x * 4
            line = self._map[at:at + width * 4]
            rows.append(list(zip(line[r::4], line[g::4], line[b::4])))
        return Image(width, height, rows)

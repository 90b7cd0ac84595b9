#!/usr/bin/env python3
"""Draws the interface's pictures into content/sprites as white shapes on a clear ground, so an
Image's colour tints them: the aim reticle, the fever ring and the
HUD's counting pips. They are made from circles here
(4 x 4 samples a pixel for smooth edges), so the game's pictures are its own and the same every
time; run it again after changing a shape and commit the PNGs.
    usage: scripts/make-sprites.py [FOLDER]   (default: content/sprites next to this script)
"""
import math
import pathlib
import struct
import sys
import zlib

SAMPLES = 4


def write_png(path, size, coverage):
    """An RGBA PNG of `size` x `size`: white, with the coverage (0..1, row by row from the top) as alpha."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            rows += bytes((255, 255, 255, round(255 * coverage(x, y))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    path.write_bytes(png + chunk(b"IEND", b""))


def supersampled(size, inside):
    """Coverage of each pixel by `inside(x, y)`, a test in coordinates centred on the picture."""
    centre = size / 2.0

    def coverage(px, py):
        hits = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = px + (sx + 0.5) / SAMPLES - centre
                y = centre - (py + (sy + 0.5) / SAMPLES)
                hits += inside(x, y)
        return hits / (SAMPLES * SAMPLES)

    return coverage


def reticle(x, y):
    """A thin ring with four ticks pointing in towards a dot at the centre."""
    r = math.hypot(x, y)
    ring = 23.0 <= r <= 27.5
    tick = (abs(x) < 1.75 or abs(y) < 1.75) and 10.0 <= r <= 19.0
    dot = r <= 3.0
    return ring or tick or dot


def fever_ring(x, y):
    """A thick ring: the radial fill sweeps round it like a clock hand."""
    return 44.0 <= math.hypot(x, y) <= 62.0


def pip(x, y):
    """A filled disc: the HUD's counting icons."""
    return math.hypot(x, y) <= 30.0


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "content" / "sprites"
    folder.mkdir(parents=True, exist_ok=True)
    write_png(folder / "Reticle.png", 64, supersampled(64, reticle))
    write_png(folder / "FeverRing.png", 128, supersampled(128, fever_ring))
    write_png(folder / "Pip.png", 64, supersampled(64, pip))


if __name__ == "__main__":
    main()

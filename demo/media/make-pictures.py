#!/usr/bin/env python3
"""Writes the demo menu's background picture (background.png, 580 x 440, the size of the
demo window): a dusk sky over the sea, with the glow of the setting sun behind the menu's
round "sun" shape. Standard library only; the generated file is committed, so the demo needs
nothing of this at run time. Run it again after changing a colour:

    python3 demo/media/make-pictures.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

WIDTH, HEIGHT = 580, 440
HORIZON = 300                # the sun shape of the menu sits on this line
SUN = (455, 299)             # centre of that shape
SKY_TOP, SKY_LOW = (16, 26, 44), (78, 58, 84)
SEA_HIGH, SEA_LOW = (30, 52, 72), (12, 22, 36)
GLOW = (255, 150, 70)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def pixel(x, y):
    if y < HORIZON:
        t = y / HORIZON
        base = mix(SKY_TOP, SKY_LOW, t * t)
        dx, dy = x - SUN[0], (y - SUN[1]) * 1.6
        glow = math.exp(-(dx * dx + dy * dy) / (2 * 120.0 ** 2)) * 0.55
    else:
        t = (y - HORIZON) / (HEIGHT - HORIZON)
        base = mix(SEA_HIGH, SEA_LOW, math.sqrt(t))
        # Long swells, and the sun's reflection as a column that narrows towards the shore.
        swell = 0.5 + 0.5 * math.sin(y * 0.9 + math.sin(x * 0.02 + y * 0.1) * 2.0)
        base = mix(base, (60, 86, 110), 0.18 * swell * (1 - t))
        spread = 40 + 60 * (1 - t)
        dx = x - SUN[0]
        glow = math.exp(-(dx * dx) / (2 * spread ** 2)) * 0.45 * (1 - t) * swell
    return tuple(max(0, min(255, round(c))) for c in mix(base, GLOW, glow))


def png(width, height, rows):
    """A true-colour PNG; each row takes the filter (none, sub or up) that leaves the
    smallest residue, which keeps smooth gradients small."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    previous = bytes(width * 3)
    for row in rows:
        line = bytes(c for p in row for c in p)
        sub = bytes((line[i] - (line[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(line)))
        up = bytes((line[i] - previous[i]) & 0xFF for i in range(len(line)))
        cost = lambda data: sum(min(b, 256 - b) for b in data)
        kind, data = min(((0, line), (1, sub), (2, up)), key=lambda c: cost(c[1]))
        raw.append(kind)
        raw += data
        previous = line
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(os.path.join(HERE, "background.png"), "wb") as out:
        out.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()

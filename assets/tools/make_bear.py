#!/usr/bin/env python3
"""Draws the smiling bear face (assets/bear.xpm, 80x80) that cheers on the
worksheets.

    python3 assets/tools/make_bear.py

The face is built from layered ellipses, sampled 4x4 times per pixel for
smooth edges, then every pixel is snapped to the small fixed palette below
(the base colours plus half-way blends of neighbouring ones).  The XPM it
writes is plain text and can be touched up by hand; running this script
again overwrites such edits.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixart import write_xpm  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SIZE = 80
SUB = 4  # samples per pixel along each axis

# Base colours, keyed by their XPM character.
BASE = {
    ".": (255, 255, 255),  # paper white, also the eye twinkles
    "o": (84, 42, 12),     # dark brown outline
    "O": (242, 140, 40),   # bear orange
    "h": (248, 162, 68),   # sunlit orange
    "d": (218, 108, 24),   # shaded orange
    "e": (252, 206, 160),  # inner ear
    "m": (255, 234, 204),  # muzzle
    "K": (20, 14, 10),     # eyes and nose
    "p": (255, 150, 160),  # cheeks
    "M": (128, 30, 30),    # inside of the mouth
    "r": (236, 84, 96),    # tongue
}
# Characters handed out to the blended in-between colours.
BLEND_KEYS = "abcfgijklnqstuvwxyzABCDEFGHIJLN"
MAX_COLOURS = 32

CX = 40.0


def ell(cx, cy, rx, ry):
    """Approximate signed distance (pixels) to an ellipse: < 0 inside."""
    def f(x, y):
        q = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (q - 1.0) * min(rx, ry)
    return f


def head_tone(x, y):
    # Light from the upper left: a sunny patch there, a darker band low down.
    v = ((x - 31) / 34.0) ** 2 + ((y - 29) / 30.0) ** 2
    if v < 0.12:
        return "h"
    if v > 0.95:
        return "d"
    return "O"


def layers():
    """Painter's list of (distance function, colour or colour function)."""
    out = []
    line = 1.7  # outline width
    head = ell(CX, 44.0, 34.0, 31.0)
    ears = [ell(CX - 25.0, 17.0, 11.0, 11.0), ell(CX + 25.0, 17.0, 11.0, 11.0)]
    inner = [ell(CX - 24.0, 18.5, 6.3, 6.3), ell(CX + 24.0, 18.5, 6.3, 6.3)]
    for ear, hole in zip(ears, inner):
        out.append((lambda x, y, e=ear: e(x, y) - line, "o"))
        out.append((ear, head_tone))
        out.append((hole, "e"))
    out.append((lambda x, y: head(x, y) - line, "o"))
    out.append((head, head_tone))
    # Cheeks, muzzle.
    for sx in (-1, 1):
        out.append((ell(CX + sx * 22.5, 53.0, 5.6, 3.6), "p"))
    out.append((ell(CX, 57.0, 14.5, 10.5), "m"))
    # Eyes with a twinkle each.
    for sx in (-1, 1):
        out.append((ell(CX + sx * 13.0, 40.0, 3.6, 4.4), "K"))
        out.append((ell(CX + sx * 13.0 - 1.2, 38.3, 1.35, 1.35), "."))
    # Open smile: a half disc under the nose with a tongue in it.
    mouth = ell(CX, 56.0, 7.2, 7.2)

    def smile(x, y):
        return max(mouth(x, y), 57.0 - y)
    out.append((lambda x, y: smile(x, y) - 1.1, "o"))
    out.append((smile, "M"))
    out.append((lambda x, y: max(ell(CX, 63.5, 4.6, 3.6)(x, y), smile(x, y)), "r"))
    # Line from the nose down to the mouth.
    out.append((lambda x, y: max(abs(x - CX) - 0.7, y - 57.0, 50.0 - y), "o"))
    # Nose with a small shine.
    out.append((ell(CX, 50.0, 5.6, 3.9), "K"))
    out.append((ell(CX - 2.0, 48.8, 1.6, 0.9), "."))
    return out


def colour_at(stack, x, y):
    key = "."
    for dist, col in stack:
        if dist(x, y) <= 0.0:
            key = col(x, y) if callable(col) else col
    return key


def render():
    stack = layers()
    keys = [[colour_at(stack, i + 0.5, j + 0.5) for i in range(SIZE)] for j in range(SIZE)]
    rgb = [[None] * SIZE for _ in range(SIZE)]
    for j in range(SIZE):
        for i in range(SIZE):
            acc = [0, 0, 0]
            for sj in range(SUB):
                for si in range(SUB):
                    k = colour_at(stack, i + (si + 0.5) / SUB, j + (sj + 0.5) / SUB)
                    for c in range(3):
                        acc[c] += BASE[k][c]
            rgb[j][i] = tuple(a / (SUB * SUB) for a in acc)
    return keys, rgb


def build_palette(keys):
    """Base colours plus 50% blends of the pairs that touch most often."""
    pairs = {}
    for j in range(SIZE):
        for i in range(SIZE):
            for di, dj in ((1, 0), (0, 1)):
                if i + di < SIZE and j + dj < SIZE:
                    a, b = keys[j][i], keys[j + dj][i + di]
                    if a != b:
                        p = tuple(sorted((a, b)))
                        pairs[p] = pairs.get(p, 0) + 1
    pal = dict(BASE)
    free = iter(BLEND_KEYS)
    for (a, b), _ in sorted(pairs.items(), key=lambda kv: (-kv[1], kv[0])):
        if len(pal) >= MAX_COLOURS:
            break
        pal[next(free)] = tuple((BASE[a][c] + BASE[b][c]) // 2 for c in range(3))
    return pal


def nearest(pal, colour):
    return min(pal, key=lambda k: sum((pal[k][c] - colour[c]) ** 2 for c in range(3)))


def main():
    keys, rgb = render()
    pal = build_palette(keys)
    cache = {}
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            c = tuple(round(v) for v in rgb[j][i])
            if c not in cache:
                cache[c] = nearest(pal, c)
            row.append(cache[c])
        rows.append("".join(row))
    colours = {k: "#%02X%02X%02X" % v for k, v in pal.items()}
    path = os.path.join(ASSETS, "bear.xpm")
    write_xpm(path, "bear_xpm", rows, colours, "Smiling bear face for the worksheets.")
    print("wrote", path)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Paints the menu background: a blue sky with fluffy white clouds.

    python3 assets/tools/make_sky.py [output.png]

Writes assets/sky.png (640x480, 8-bit palette, at most 256 colours).
Python 3 standard library only: the picture is computed in full colour,
reduced to 256 colours by median cut and written as a PNG with zlib.
The clouds come from a fixed seed, so every run gives the same file.

The menu prints its labels in black and dark colours over the left two
thirds of the picture (about x 8..533, y 100..450), so the big clouds sit
along the top and the right-hand side and only small, thin ones drift
across the text area.
"""

import math
import os
import random
import struct
import sys
import zlib

W, H = 640, 480
SEED = 20240401

SKY_TOP = (34, 98, 196)
SKY_BOTTOM = (170, 212, 246)
CLOUD_LIT = (255, 255, 255)
CLOUD_SHADE = (196, 208, 228)  # the grey-blue underside

# (centre x, flat base y, width, height, opacity)
CLOUDS = [
    (120, 78, 170, 58, 1.00),   # top left, above the labels
    (505, 92, 250, 84, 1.00),   # large one, top right
    (318, 40, 110, 34, 0.95),   # small, top middle
    (612, 300, 180, 74, 1.00),  # right edge, middle
    (560, 462, 230, 86, 1.00),  # bottom right
    (255, 238, 96, 30, 0.70),   # thin wisps over the text area
    (80, 398, 120, 34, 0.70),
    (430, 352, 84, 26, 0.65),
]


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def make_puffs(rng, cx, base, width, height):
    """Circles making up one cloud: a row along the base, a dome above."""
    puffs = []
    n = max(3, int(width / (height * 0.45)))
    for i in range(n):
        t = (i + 0.5) / n
        x = cx - width / 2 + t * width
        hump = math.sin(math.pi * t)  # taller in the middle
        r = height * (0.32 + 0.16 * hump) * rng.uniform(0.85, 1.15)
        puffs.append((x + rng.uniform(-3, 3), base - r * 0.8, r))
    for _ in range(n + 2):
        t = rng.uniform(0.15, 0.85)
        x = cx - width / 2 + t * width
        r = height * rng.uniform(0.2, 0.34)
        crest = base - height * (0.55 + 0.45 * math.sin(math.pi * t))
        puffs.append((x, crest + r, r))
    return puffs


def density(puffs, x, y):
    """Sum of soft blobs: about 1 near a puff's edge, more inside."""
    d = 0.0
    for qx, qy, r in puffs:
        q = ((x - qx) ** 2 + (y - qy) ** 2) / (1.25 * r) ** 2
        if q < 1.0:
            d += (1.0 - q) ** 2
    return d


def paint():
    rng = random.Random(SEED)
    img = []
    for y in range(H):
        c = lerp(SKY_TOP, SKY_BOTTOM, smoothstep(-0.15, 1.05, y / (H - 1)))
        img.append([c] * W)

    for cx, base, width, height, opacity in CLOUDS:
        puffs = make_puffs(rng, cx, base, width, height)
        reach = [1.25 * p[2] for p in puffs]
        x0 = max(0, int(min(p[0] - k for p, k in zip(puffs, reach))))
        x1 = min(W - 1, int(max(p[0] + k for p, k in zip(puffs, reach))) + 1)
        y0 = max(0, int(min(p[1] - k for p, k in zip(puffs, reach))))
        y1 = min(H - 1, int(base + 6))
        top = min(p[1] - p[2] for p in puffs)
        lift = height * 0.22  # how far up we look for cloud casting shade
        for y in range(y0, y1 + 1):
            row = img[y]
            py = y + 0.5
            flat = smoothstep(base + 5.0, base - 7.0, py)  # soft, flat base
            if flat <= 0.0:
                continue
            depth = smoothstep(0.3, 1.0, (py - top) / max(1.0, base - top))
            for x in range(x0, x1 + 1):
                px = x + 0.5
                a = smoothstep(0.12, 0.42, density(puffs, px, py)) * flat
                if a <= 0.0:
                    continue
                above = smoothstep(0.3, 1.2, density(puffs, px - lift * 0.4, py - lift))
                shade = min(1.0, 0.55 * depth + 0.5 * above * depth + 0.15 * above)
                cloud = lerp(CLOUD_LIT, CLOUD_SHADE, shade)
                row[x] = lerp(row[x], cloud, a * opacity)
    return [[tuple(int(round(v)) for v in c) for c in row] for row in img]


def median_cut(hist, n):
    """Split the colour histogram into n boxes; return palette and lookup."""
    boxes = [list(hist.items())]
    while len(boxes) < n:
        # split the box with the widest channel spread, weighted by pixels
        best, best_score, best_ch = None, -1, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                vals = [c[ch] for c, _ in box]
                spread = max(vals) - min(vals)
                score = spread * math.sqrt(sum(k for _, k in box))
                if score > best_score:
                    best, best_score, best_ch = i, score, ch
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda ck: ck[0][best_ch])
        total = sum(k for _, k in box)
        acc, cut = 0, 1
        for j, (_, k) in enumerate(box):
            acc += k
            if acc >= total / 2:
                cut = min(max(j + 1, 1), len(box) - 1)
                break
        boxes += [box[:cut], box[cut:]]
    palette, lookup = [], {}
    for idx, box in enumerate(boxes):
        total = sum(k for _, k in box)
        avg = tuple(int(round(sum(c[ch] * k for c, k in box) / total)) for ch in range(3))
        palette.append(avg)
        for c, _ in box:
            lookup[c] = idx
    return palette, lookup


def png_chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, palette, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 3, 0, 0, 0))
    out += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += png_chunk(b"IDAT", zlib.compress(raw, 9))
    out += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "sky.png")
    img = paint()
    hist = {}
    for row in img:
        for c in row:
            hist[c] = hist.get(c, 0) + 1
    palette, lookup = median_cut(hist, 256)
    rows = [[lookup[c] for c in row] for row in img]
    write_png(path, palette, rows)
    print("wrote %s (%d colours, %d bytes)" % (os.path.normpath(path), len(palette),
                                               os.path.getsize(path)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Makes the desktop icon, sansu.png (128 x 128, RGBA), from the worksheets' bear picture.

The white around the face (white reached from the picture's edge) becomes transparent; the
face is scaled with area averaging. Needs only the Python standard library.
Usage: packaging/make_icon.py [assets/bear.xpm] [packaging/sansu.png]
"""
import re
import struct
import sys
import zlib
from pathlib import Path

SIZE = 128


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', Path(path).read_text())
    width, height, colours, per = (int(v) for v in rows[0].split()[:4])
    palette = {}
    for line in rows[1:1 + colours]:
        key, spec = line[:per], line[per:].split()
        value = spec[spec.index("c") + 1]
        palette[key] = None if value.lower() == "none" else tuple(
            int(value[i:i + 2], 16) for i in (1, 3, 5))
    pixels = [[palette[row[x * per:(x + 1) * per]] for x in range(width)]
              for row in rows[1 + colours:1 + colours + height]]
    return width, height, pixels


def clear_outer_white(width, height, pixels):
    """White reached from the edge without crossing another colour is background."""
    stack = [(x, y) for x in range(width) for y in (0, height - 1)]
    stack += [(x, y) for y in range(height) for x in (0, width - 1)]
    while stack:
        x, y = stack.pop()
        if 0 <= x < width and 0 <= y < height and pixels[y][x] == (255, 255, 255):
            pixels[y][x] = None
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]


def scaled(width, height, pixels):
    """Each icon pixel averages the picture area it covers (premultiplied by coverage)."""
    out = []
    for j in range(SIZE):
        y0, y1 = j * height / SIZE, (j + 1) * height / SIZE
        row = []
        for i in range(SIZE):
            x0, x1 = i * width / SIZE, (i + 1) * width / SIZE
            r = g = b = a = total = 0.0
            for y in range(int(y0), min(height, int(y1) + 1)):
                wy = min(y + 1, y1) - max(y, y0)
                for x in range(int(x0), min(width, int(x1) + 1)):
                    w = wy * (min(x + 1, x1) - max(x, x0))
                    if w <= 0:
                        continue
                    total += w
                    p = pixels[y][x]
                    if p is not None:
                        r, g, b, a = r + p[0] * w, g + p[1] * w, b + p[2] * w, a + w
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / total)))
        out.append(row)
    return out


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = Path(__file__).resolve().parent.parent
    source = sys.argv[1] if len(sys.argv) > 1 else root / "assets" / "bear.xpm"
    target = sys.argv[2] if len(sys.argv) > 2 else root / "packaging" / "sansu.png"
    width, height, pixels = read_xpm(source)
    clear_outer_white(width, height, pixels)
    write_png(target, scaled(width, height, pixels))


if __name__ == "__main__":
    main()

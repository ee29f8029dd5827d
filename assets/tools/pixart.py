"""Tiny pixel-drawing helpers shared by the icon generators.

Standard library only.  A Canvas holds one palette key (a single XPM
character) per pixel; shapes are filled by testing pixel centres, so the
result is crisp, unsmoothed pixel art that stays easy to touch up by hand
in the written XPM file.
"""

import math

# The classic 16-colour VGA palette, keyed by the character used in the XPMs.
VGA = {
    "K": ("black", "#000000"),
    "N": ("navy", "#000080"),
    "G": ("green", "#008000"),
    "T": ("teal", "#008080"),
    "M": ("maroon", "#800000"),
    "P": ("purple", "#800080"),
    "O": ("olive", "#808000"),
    "S": ("silver", "#C0C0C0"),
    "D": ("gray", "#808080"),
    "B": ("blue", "#0000FF"),
    "L": ("lime", "#00FF00"),
    "C": ("cyan", "#00FFFF"),
    "R": ("red", "#FF0000"),
    "F": ("magenta", "#FF00FF"),
    "Y": ("yellow", "#FFFF00"),
    "W": ("white", "#FFFFFF"),
}

CLEAR = "."  # transparent pixel


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    # -- basic access -----------------------------------------------------
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return CLEAR

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill_where(self, inside, c):
        """Paint every pixel whose centre satisfies inside(x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = c

    # -- shapes (coordinates are continuous; pixel centres sit on .5) ------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle covering pixels x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        self.fill_where(
            lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, c
        )

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def polygon(self, pts, c):
        self.fill_where(lambda x, y: inside_polygon(pts, x, y), c)

    def line(self, x0, y0, x1, y1, c):
        """1-pixel line between pixel coordinates (Bresenham)."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, c, diagonal=False, only_over=(CLEAR,)):
        """Ring every drawn shape with colour c, one pixel outside it."""
        nbrs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nbrs += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] not in only_over:
                    continue
                for dx, dy in nbrs:
                    n = self.get(x + dx, y + dy)
                    if n not in only_over and n != CLEAR:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.px[y][x] = c

    def stamp(self, rows, x0, y0, mapping=None):
        """Copy a small character picture; spaces are left untouched."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != " ":
                    self.set(x0 + i, y0 + j, mapping.get(ch, ch) if mapping else ch)

    def rows(self):
        return ["".join(r) for r in self.px]


def inside_polygon(pts, x, y):
    """Even-odd rule point-in-polygon test."""
    hit = False
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            xc = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if x < xc:
                hit = not hit
    return hit


def rotate(pts, deg, cx, cy):
    """Rotate points about (cx, cy); positive degrees turn clockwise on screen."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in pts]


def write_xpm(path, name, rows, colours, comment=None):
    """Write an XPM3 file.  colours maps each key character to '#RRGGBB'/'None'."""
    used = sorted({ch for r in rows for ch in r}, key=lambda ch: list(colours).index(ch))
    h, w = len(rows), len(rows[0])
    out = ["/* XPM */"]
    if comment:
        for line in comment.strip().splitlines():
            out.append("/* " + line + " */")
    out.append("static const char *%s[] = {" % name)
    out.append("/* columns rows colours chars-per-pixel */")
    out.append('"%d %d %d 1",' % (w, h, len(used)))
    for ch in used:
        out.append('"%s c %s",' % (ch, colours[ch]))
    out.append("/* pixels */")
    for i, r in enumerate(rows):
        out.append('"%s"%s' % (r, "," if i < h - 1 else ""))
    out.append("};")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def vga_colours():
    cols = {CLEAR: "None"}
    for k, (_, hexv) in VGA.items():
        cols[k] = hexv
    return cols

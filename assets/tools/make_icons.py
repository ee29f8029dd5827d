#!/usr/bin/env python3
"""Draws the 32x32 pictures of the workbook as XPM files in assets/.

    python3 assets/tools/make_icons.py            # writes all of them
    python3 assets/tools/make_icons.py plane cars # only these

Each picture uses the 16 VGA colours (see pixart.VGA) plus '.' for a
transparent pixel.  The XPM files are the real product: small fixes are
easiest made by editing the characters in the .xpm directly.  Running this
script again overwrites such hand edits, so carry them back here first.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixart import Canvas, CLEAR, rotate, vga_colours, write_xpm  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# 3x5 digits and signs for the logo.
GLYPHS = {
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "+": ["...", ".#.", "###", ".#.", "..."],
    "=": ["...", "###", "...", "###", "..."],
}


def draw_text(cv, text, x, y, colours):
    for i, ch in enumerate(text):
        g = GLYPHS[ch]
        for j, row in enumerate(g):
            for k, p in enumerate(row):
                if p == "#":
                    cv.set(x + i * 4 + k, y + j, colours[i % len(colours)])


def splash_logo():
    """White card with playful shapes and a little sum.

    The logo is shown stretched to 121x159, so every source pixel ends up
    about 1.3 times taller than wide; the shapes are drawn that much wider
    than tall here so they look round and square on screen.
    """
    cv = Canvas(32, 32, "W")
    # Card edge and a soft shadow inside the bottom and right edge.
    cv.rect(0, 0, 31, 31, "K")
    cv.rect(1, 1, 30, 30, "W")
    cv.rect(2, 30, 30, 30, "S")
    cv.rect(30, 2, 30, 30, "S")

    # Top left: red ball.
    cv.ellipse(8.5, 7.0, 6.2, 4.8, "M")
    cv.ellipse(8.5, 7.0, 5.2, 3.9, "R")
    cv.set(6, 5, "W")
    cv.set(7, 5, "W")
    cv.set(6, 6, "W")

    # Top right: blue triangle.
    tri = [(23.0, 1.9), (29.6, 12.1), (16.4, 12.1)]
    cv.polygon(tri, "N")
    cv.polygon([(23.0, 3.6), (28.0, 11.1), (18.0, 11.1)], "B")

    # Middle: 1+2=3 in bright colours.
    draw_text(cv, "1+2=3", 6, 14, ["N", "R", "G", "P", "B"])

    # Bottom left: green square.
    cv.rect(3, 21, 14, 29, "G")
    cv.rect(4, 22, 13, 28, "L")
    cv.rect(4, 28, 13, 28, "G")
    cv.rect(13, 22, 13, 28, "G")

    # Bottom right: yellow star, five points, ringed in olive.
    cx, cy, ro, ri = 22.6, 25.7, 6.3, 2.8
    star = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = ro if i % 2 == 0 else ri
        star.append((cx + r * math.cos(a), cy + r * math.sin(a) / 1.25))
    cv.polygon(star, "Y")
    ring = [(x, y) for y in range(cv.h) for x in range(cv.w)
            if cv.get(x, y) == "W" and any(cv.get(x + dx, y + dy) == "Y"
                                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    for x, y in ring:
        cv.set(x, y, "O")
    return cv


def plane():
    """White aeroplane seen from above, flying down and to the right."""
    cv = Canvas(32, 32)
    # Drawn nose-right in a frame centred on (0, 0), then turned 45 degrees
    # clockwise and moved to the middle of the picture.
    def put(shape, colour):
        k = 0.9  # overall size
        cv.polygon(rotate([(16 + k * x, 16 + k * y) for x, y in shape], 45, 16, 16), colour)

    body = [(-18.5, -1.2), (-16, -1.8), (14, -1.8), (17, -1.3), (18.8, 0.0),
            (17, 1.3), (14, 1.8), (-16, 1.8), (-18.5, 1.2)]
    wing = [(3.5, 0), (-6.0, 14.0), (-9.0, 14.0), (-4.0, 0)]
    tail = [(-12.5, 0), (-17.0, 6.2), (-19.0, 6.2), (-17.5, 0)]
    for shape in (wing, tail):
        put(shape, "W")
        put([(x, -y) for x, y in shape], "W")
    put(body, "W")
    # Engines hanging in front of the wings.
    for side in (1, -1):
        put([(3.2, side * 5.0), (3.2, side * 7.0), (-1.5, side * 7.0), (-1.5, side * 5.0)], "S")
    # Cockpit window just behind the nose.
    put([(13.5, -1.0), (16.5, -1.0), (16.5, 1.0), (13.5, 1.0)], "B")
    cv.outline("D")
    return cv


def shuttle():
    """Space shuttle on the launch stack, nose up, two boosters beside it."""
    cv = Canvas(32, 32)
    # Boosters: white tubes with pointed tops and dark nozzles.
    for bx in (7, 25):
        cv.polygon([(bx - 2.0, 8.5), (bx - 0.5, 3.0), (bx + 2.0, 8.5)], "W")
        cv.rect(bx - 2, 8, bx + 1, 24, "W")
        cv.rect(bx - 2, 9, bx - 2, 23, "S")      # shade on the left side
        cv.rect(bx - 2, 11, bx + 1, 11, "S")     # seams
        cv.rect(bx - 2, 19, bx + 1, 19, "S")
        cv.rect(bx - 2, 25, bx + 1, 25, "D")     # nozzle
    # Big tank behind the orbiter: red and yellow in a checkerboard read as
    # orange at full size; its left edge is shaded maroon.
    cv.polygon([(12.0, 7.0), (15.0, 0.8), (17.0, 0.8), (20.0, 7.0)], "M")
    cv.rect(12, 7, 19, 24, "M")
    for y in range(cv.h):
        for x in range(13, 20):
            if cv.get(x, y) == "M" and cv.get(x - 1, y) != CLEAR:
                cv.set(x, y, "R" if (x + y) % 2 else "Y")
    # Orbiter: body, delta wings, tail fin.
    cv.polygon([(13.2, 11), (16.0, 6.5), (18.8, 11), (18.8, 25), (13.2, 25)], "W")
    cv.polygon([(13.1, 16), (10.1, 25.0), (21.9, 25.0), (18.9, 16)], "W")
    cv.rect(13, 23, 18, 24, "S")
    cv.rect(15, 8, 16, 9, "K")                   # nose cap / windows
    cv.rect(14, 10, 17, 10, "K")
    cv.rect(10, 24, 12, 24, "K")                 # black wing edges
    cv.rect(19, 24, 21, 24, "K")
    cv.rect(14, 25, 17, 25, "D")                 # main engines
    cv.outline("K")
    # Flames under every nozzle.
    for x0, x1 in ((5, 8), (23, 26), (14, 17)):
        cv.rect(x0, 26, x1, 27, "Y")
        cv.rect(x0 + 1, 28, x1 - 1, 29, "Y")
        cv.rect(x0, 27, x0, 27, "R")
        cv.rect(x1, 27, x1, 27, "R")
        cv.rect(x0 + 1, 29, x0 + 1, 30, "R")
        cv.rect(x1 - 1, 29, x1 - 1, 30, "R")
        cv.set((x0 + x1) // 2, 30, "R")
        cv.set((x0 + x1 + 1) // 2, 31, "R")
    return cv


def car(cv, y, body, dark):
    """One car facing right with its top-left corner at (0, y)."""
    # Lower body and the cabin on top.
    cv.polygon([(1.0, y + 6.0), (8.0, y + 5.2), (25.0, y + 5.2), (29.5, y + 6.5),
                (30.5, y + 8.0), (30.5, y + 11.0), (1.0, y + 11.0)], body)
    cv.polygon([(7.0, y + 5.5), (10.0, y + 1.0), (20.0, y + 1.0), (24.5, y + 5.5)], body)
    # Windows, split by a door pillar.
    cv.polygon([(9.0, y + 5.0), (11.0, y + 2.0), (15.0, y + 2.0), (15.0, y + 5.0)], "C")
    cv.polygon([(16.0, y + 5.0), (16.0, y + 2.0), (19.6, y + 2.0), (22.6, y + 5.0)], "C")
    cv.set(10, y + 4, "W")
    cv.set(17, y + 3, "W")
    # Door line, lights and bumper.
    cv.rect(15, y + 6, 15, y + 10, dark)
    cv.rect(29, y + 7, 30, y + 7, "Y")
    cv.rect(1, y + 7, 1, y + 8, "R" if body != "R" else "M")
    cv.rect(1, y + 10, 30, y + 10, dark)
    # Wheels with silver hubs.
    for wx in (8.0, 24.0):
        cv.circle(wx, y + 11.0, 3.0, "K")
        cv.circle(wx, y + 11.0, 1.1, "S")


def cars():
    """A red car above a green car, both facing right."""
    cv = Canvas(32, 32)
    car(cv, 1, "R", "M")
    car(cv, 17, "L", "G")
    cv.outline("K")
    return cv


def no_entry():
    """Round red no-entry sign with a white bar across the middle."""
    cv = Canvas(32, 32)
    cv.circle(16.0, 16.0, 15.6, "M")
    cv.circle(16.0, 16.0, 14.6, "R")
    cv.rect(6, 13, 25, 18, "W")
    return cv


PICTURES = {
    "splash_logo": (splash_logo, "The card shown while the workbook starts up."),
    "plane": (plane, "Aeroplane flying down and to the right over the sky."),
    "shuttle": (shuttle, "Space shuttle rising, nose up."),
    "cars": (cars, "Red car above green car, both facing right."),
    "no_entry": (no_entry, "No-entry road sign."),
}


def main(names):
    cols = vga_colours()
    for name in names or PICTURES:
        make, note = PICTURES[name]
        cv = make()
        path = os.path.join(ASSETS, name + ".xpm")
        write_xpm(path, name + "_xpm", cv.rows(), cols, note)
        print("wrote", path)


if __name__ == "__main__":
    main(sys.argv[1:])

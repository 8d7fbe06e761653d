#!/usr/bin/python3
"""Draws the glyph bitmaps of the bitmap library.

Each glyph is 16x16 on the transparent colour $FF00FF; two-state glyphs put a
greyed copy to the right (32x16). Run it to redraw bitmaps/*.bmp.
"""
import os
import struct

MASK = (255, 0, 255)
INK = (40, 60, 120)
GREEN = (30, 130, 60)
RED = (180, 40, 40)
GOLD = (200, 150, 30)


def canvas():
    return [[MASK] * 16 for _ in range(16)]


def rect(c, x0, y0, x1, y1, col):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c[y][x] = col


def frame(c, x0, y0, x1, y1, col):
    for x in range(x0, x1 + 1):
        c[y0][x] = c[y1][x] = col
    for y in range(y0, y1 + 1):
        c[y][x0] = c[y][x1] = col


def line(c, x0, y0, x1, y1, col):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        c[round(y0 + (y1 - y0) * i / n)][round(x0 + (x1 - x0) * i / n)] = col


def triangle(c, tip_x, left, col):
    # An arrow head pointing left (left=True) or right, 7 rows tall.
    for d in range(7):
        for y in range(8 - d, 8 + d + 1):
            x = tip_x + d if left else tip_x - d
            if 0 <= x < 16:
                c[y][x] = col


def bar(c, x, col):
    rect(c, x, 2, x + 1, 14, col)


def greyed(c):
    out = []
    for row in c:
        out.append([MASK if p == MASK else (150, 150, 150) for p in row])
    return out


GLYPHS = {
    # Image list of the data forms.
    1: lambda c: (triangle(c, 4, True, INK)),
    2: lambda c: (triangle(c, 11, False, INK)),
    3: lambda c: (rect(c, 7, 2, 8, 13, GREEN), rect(c, 2, 7, 13, 8, GREEN)),
    4: lambda c: rect(c, 2, 7, 13, 8, RED),
    5: lambda c: (frame(c, 2, 2, 13, 13, INK), line(c, 4, 8, 7, 11, GREEN), line(c, 7, 11, 12, 4, GREEN)),
    6: lambda c: (line(c, 3, 3, 12, 12, RED), line(c, 12, 3, 3, 12, RED)),
    7: lambda c: (frame(c, 1, 1, 9, 9, INK), line(c, 8, 8, 14, 14, INK)),
    8: lambda c: (rect(c, 2, 3, 13, 4, INK), rect(c, 4, 7, 11, 8, INK), rect(c, 6, 11, 9, 12, INK)),
    9: lambda c: (rect(c, 2, 2, 13, 3, INK), line(c, 2, 4, 7, 9, INK), line(c, 13, 4, 8, 9, INK), rect(c, 7, 9, 8, 14, INK)),
    10: lambda c: (frame(c, 2, 1, 13, 14, INK), rect(c, 4, 4, 11, 4, INK), rect(c, 4, 7, 11, 7, INK), rect(c, 4, 10, 9, 10, INK)),
    11: lambda c: (frame(c, 2, 2, 13, 13, INK), line(c, 4, 8, 7, 11, INK), line(c, 7, 11, 12, 4, INK)),
    12: lambda c: (frame(c, 2, 2, 13, 13, INK)),
    # Close button of the service form.
    53: lambda c: (frame(c, 3, 1, 10, 14, INK), rect(c, 8, 7, 8, 8, GOLD), triangle(c, 15, False, RED)),
    # Report button by output mode: show, send, save, e-mail.
    55: lambda c: (frame(c, 1, 2, 14, 13, INK), rect(c, 1, 2, 14, 4, INK), rect(c, 4, 7, 11, 10, GREEN)),
    64: lambda c: (frame(c, 1, 3, 14, 12, INK), line(c, 1, 3, 8, 9, INK), line(c, 14, 3, 8, 9, INK)),
    65: lambda c: (frame(c, 2, 2, 13, 13, INK), rect(c, 5, 2, 10, 6, INK), rect(c, 5, 9, 10, 13, GOLD)),
    66: lambda c: (frame(c, 1, 3, 14, 12, GOLD), line(c, 1, 3, 8, 9, GOLD), line(c, 14, 3, 8, 9, GOLD)),
    # Data navigator: first, prior, next, last, refresh, insert, edit, delete, post, cancel.
    101: lambda c: (bar(c, 3, INK), triangle(c, 6, True, INK)),
    102: lambda c: triangle(c, 5, True, INK),
    103: lambda c: triangle(c, 10, False, INK),
    104: lambda c: (triangle(c, 9, False, INK), bar(c, 11, INK)),
    105: lambda c: (frame(c, 3, 3, 12, 12, GREEN), rect(c, 10, 1, 13, 4, GREEN)),
    106: lambda c: (rect(c, 7, 2, 8, 13, GREEN), rect(c, 2, 7, 13, 8, GREEN)),
    107: lambda c: (line(c, 3, 12, 12, 3, INK), line(c, 4, 12, 13, 3, INK), rect(c, 2, 12, 4, 13, GOLD)),
    108: lambda c: rect(c, 2, 7, 13, 8, RED),
    109: lambda c: (line(c, 3, 8, 6, 11, GREEN), line(c, 6, 11, 12, 4, GREEN)),
    110: lambda c: (line(c, 3, 3, 12, 12, RED), line(c, 12, 3, 3, 12, RED)),
}
TWO_STATE = {53} | set(range(101, 111))


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):
        line_bytes = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line_bytes + b"\0" * (stride - len(line_bytes))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        f.write(header + pixels)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")
    os.makedirs(folder, exist_ok=True)
    for ident, draw in GLYPHS.items():
        c = canvas()
        draw(c)
        rows = [a + b for a, b in zip(c, greyed(c))] if ident in TWO_STATE else c
        write_bmp(os.path.join(folder, f"{ident}.bmp"), rows)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws the service icon ICON1: a fuel coupon, one 16x16 image of 32 bits per pixel."""
import os
import struct

CLEAR = (0, 0, 0, 0)
PAPER = (250, 236, 180, 255)
EDGE = (150, 100, 20, 255)
INK = (40, 60, 120, 255)


def draw():
    p = [[CLEAR] * 16 for _ in range(16)]
    for y in range(3, 13):
        for x in range(1, 15):
            p[y][x] = EDGE if y in (3, 12) or x in (1, 14) else PAPER
    for y in (5, 7, 9, 11):  # the tear-off perforation
        p[y][10] = EDGE
    for y in range(5, 11):  # a fuel drop
        half = (y - 5) // 2
        for x in range(5 - half, 6 + half):
            p[y][x] = INK
    return p


def main():
    pixels = draw()
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    and_mask = b"\0" * (4 * 16)  # rows of 32 bits; alpha decides transparency
    dib = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = dib + xor + and_mask
    header = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 22)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Kelvarin.ico")
    with open(path, "wb") as f:
        f.write(header + image)


if __name__ == "__main__":
    main()

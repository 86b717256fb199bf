#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes tolvarix.ico: the 32 x 32, 16-colour picture of a pocket calculator that is the
application icon MAINICON and the window's icon. The picture is the one of tolvarix.svg, drawn on
the 16-colour palette of Windows; run this again after changing either."""
import struct

PALETTE = [  # the 16 colours, as (red, green, blue)
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_GREY, LIGHT_GREY, WHITE, DARK_GREEN, RED, TEAL = 0, 8, 7, 15, 2, 9, 6

SIZE = 32
pixels = [[None] * SIZE for _ in range(SIZE)]  # None: transparent


def fill(left, top, right, bottom, colour):
    for y in range(top, bottom):
        for x in range(left, right):
            pixels[y][x] = colour


# The body with a black outline and cut corners.
fill(5, 1, 27, 31, BLACK)
fill(6, 2, 26, 30, DARK_GREY)
for x, y in [(5, 1), (26, 1), (5, 30), (26, 30)]:
    pixels[y][x] = None
# The display, with a few digits.
fill(8, 4, 24, 11, BLACK)
fill(9, 5, 23, 10, TEAL)
for x in (16, 17, 19, 20, 21):
    fill(x, 6, x + 1, 9, BLACK)
# Four rows of four keys; the last column holds the operators, the last key is red.
for row in range(4):
    for column in range(4):
        left, top = 8 + column * 4, 13 + row * 4
        colour = LIGHT_GREY if column < 3 else WHITE
        if row == 3 and column == 3:
            colour = RED
        fill(left, top, left + 3, top + 3, colour)
        fill(left + 1, top + 3, left + 3, top + 3, BLACK)

rows = b""
mask = b""
for y in reversed(range(SIZE)):  # bottom-up
    line = bytearray()
    bits = 0
    mask_line = bytearray()
    for x in range(0, SIZE, 2):
        a = pixels[y][x] if pixels[y][x] is not None else 0
        b = pixels[y][x + 1] if pixels[y][x + 1] is not None else 0
        line.append(a << 4 | b)
    for x in range(SIZE):
        bits = bits << 1 | (1 if pixels[y][x] is None else 0)
        if x % 8 == 7:
            mask_line.append(bits)
            bits = 0
    rows += bytes(line)
    mask += bytes(mask_line)

palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(rows) + len(mask), 0, 0,
                     16, 0)
image = header + palette + rows + mask
icon = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4,
                                                 len(image), 22) + image
with open(__file__.rsplit("/", 1)[0] + "/tolvarix.ico" if "/" in __file__ else "tolvarix.ico",
          "wb") as out:
    out.write(icon)

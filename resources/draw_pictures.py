#!/usr/bin/env python3
"""Draws the program icon and the hand cursor and writes them as .ico and .cur files.

Both pictures are ours, drawn here pixel by pixel; the files are written byte by byte so that no
image library is needed and both front-ends (Qt reads the .ico, Win32 uses both as resources) can
share them. Run from anywhere: the files land beside this script.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32

# The standard 16-colour palette, in index order, as (red, green, blue).
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


def blank():
    """A 32 x 32 grid; None is a transparent pixel."""
    return [[None] * SIZE for _ in range(SIZE)]


def rect(grid, left, top, right, bottom, colour):
    """Fills the rectangle with both corners included."""
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            grid[y][x] = colour


def frame(grid, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        grid[top][x] = grid[bottom][x] = colour
    for y in range(top, bottom + 1):
        grid[y][left] = grid[y][right] = colour


def line(grid, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        x = x0 + round((x1 - x0) * i / steps) if steps else x0
        y = y0 + round((y1 - y0) * i / steps) if steps else y0
        grid[y][x] = colour


def polygon(grid, points, fill, outline):
    """Fills a convex polygon by testing pixel centres, then draws its outline."""
    def inside(px, py):
        sign = 0
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
            if cross != 0:
                if sign == 0:
                    sign = 1 if cross > 0 else -1
                elif (cross > 0) != (sign > 0):
                    return False
        return True
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(x + 0.5, y + 0.5):
                grid[y][x] = fill
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        line(grid, ax, ay, bx, by, outline)


def draw_icon():
    """A computer with a blue screen on the left, an open cardboard box beside it on the right."""
    g = blank()
    # Monitor: silver case, black outline, blue screen with a navy edge and a light glint.
    rect(g, 0, 2, 17, 17, SILVER)
    frame(g, 0, 2, 17, 17, BLACK)
    line(g, 1, 3, 16, 3, WHITE)
    line(g, 1, 3, 1, 16, WHITE)
    line(g, 2, 16, 16, 16, GRAY)
    line(g, 16, 4, 16, 16, GRAY)
    rect(g, 3, 5, 14, 14, BLUE)
    frame(g, 3, 5, 14, 14, NAVY)
    line(g, 5, 7, 8, 7, AQUA)
    line(g, 5, 8, 6, 8, AQUA)
    g[15][13] = LIME  # power light
    # Neck and foot.
    rect(g, 6, 18, 11, 19, GRAY)
    line(g, 5, 18, 5, 19, BLACK)
    line(g, 12, 18, 12, 19, BLACK)
    rect(g, 2, 20, 15, 22, SILVER)
    frame(g, 2, 20, 15, 22, BLACK)
    # Keyboard in front.
    rect(g, 0, 25, 14, 29, SILVER)
    frame(g, 0, 25, 14, 29, BLACK)
    for x in range(2, 13, 2):
        g[27][x] = GRAY
    line(g, 4, 28, 10, 28, GRAY)

    # Box: yellow front, olive side, dark inside, the back and the left flap folded open.
    polygon(g, [(21, 18), (30, 18), (31, 12), (23, 12)], YELLOW, BLACK)        # back flap
    polygon(g, [(17, 21), (26, 21), (30, 18), (21, 18)], BLACK, BLACK)         # opening
    polygon(g, [(17, 21), (26, 21), (26, 30), (17, 30)], YELLOW, BLACK)        # front face
    polygon(g, [(26, 21), (30, 18), (30, 27), (26, 30)], OLIVE, BLACK)         # side face
    polygon(g, [(17, 21), (21, 18), (19, 14), (15, 17)], OLIVE, BLACK)         # left flap
    line(g, 19, 25, 24, 25, OLIVE)                                             # tape on the front
    return g


# The hand: X outline, o fill, . transparent. The tip of the raised finger is at x 5, y 0.
HAND = """
.....XX.........
....XooX........
....XooX........
....XooX........
....XooX........
....XooXXX......
....XooXooXXX...
....XooXooXooXX.
....XooXooXooXoX
.XX.XooXooXooXoX
XooXXooooooooooX
XoooXooooooooooX
.XooooooooooooX.
..XoooooooooooX.
..XoooooooooooX.
...XooooooooooX.
...XoooooooooX..
....XooooooooX..
....XooooooooX..
.....XoooooooX..
.....XXXXXXXXX..
"""
HOT_SPOT = (5, 0)


def bitmap_header(bits_per_pixel, colours):
    # Height is doubled: the colour bitmap and the AND mask follow each other, bottom row first.
    xor_size = SIZE * row_bytes(bits_per_pixel)
    and_size = SIZE * row_bytes(1)
    return struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, bits_per_pixel, 0,
                       xor_size + and_size, 0, 0, colours, 0)


def row_bytes(bits_per_pixel):
    return (SIZE * bits_per_pixel + 31) // 32 * 4


def pack_rows(values, bits_per_pixel):
    """Packs rows of small integers, bottom row first, each row padded to four bytes."""
    out = bytearray()
    for row in reversed(values):
        acc, count, data = 0, 0, bytearray()
        for value in row:
            acc = (acc << bits_per_pixel) | value
            count += bits_per_pixel
            if count == 8:
                data.append(acc)
                acc, count = 0, 0
        data.extend(b"\0" * (row_bytes(bits_per_pixel) - len(data)))
        out += data
    return bytes(out)


def palette_bytes(colours):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


def and_mask(grid):
    return [[1 if pixel is None else 0 for pixel in row] for row in grid]


def write_directory(path, kind, image, colour_count, field1, field2):
    # One-image directory; for icons field1/field2 are planes and bit count, for cursors the hot spot.
    header = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, colour_count, 0, field1, field2, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(header + entry + image)


def write_icon(path, grid):
    colours = [[0 if pixel is None else pixel for pixel in row] for row in grid]
    image = (bitmap_header(4, 16) + palette_bytes(PALETTE16) + pack_rows(colours, 4)
             + pack_rows(and_mask(grid), 1))
    write_directory(path, 1, image, 16, 1, 4)


def hand_grid():
    rows = [row for row in HAND.strip().splitlines()]
    grid = blank()
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            grid[y][x] = {"X": 0, "o": 1}.get(char)
    return grid


def write_cursor(path, grid):
    # Monochrome: XOR 0 with AND 0 is black, XOR 1 with AND 0 is white, AND 1 is transparent.
    xor = [[0 if pixel is None else pixel for pixel in row] for row in grid]
    image = (bitmap_header(1, 2) + palette_bytes([(0, 0, 0), (255, 255, 255)]) + pack_rows(xor, 1)
             + pack_rows(and_mask(grid), 1))
    write_directory(path, 2, image, 2, HOT_SPOT[0], HOT_SPOT[1])


def write_png(path, grid, colours):
    """The picture as 32-bit PNG, for toolkits that load pictures without an .ico reader."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for row in grid:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(colours[pixel]) + b"\xff" if pixel is not None else b"\0\0\0\0"
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    icon, hand = draw_icon(), hand_grid()
    write_icon(os.path.join(HERE, "icon.ico"), icon)
    write_cursor(os.path.join(HERE, "hand.cur"), hand)
    write_png(os.path.join(HERE, "icon.png"), icon, PALETTE16)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the English language file's flag (app/lng/English.png), a 16 x 11 Union flag.

Each pixel averages 8 x 8 samples of the flag's construction sheet (60 x 30 units), so
the thin crosses stay readable at icon size. Only the standard library is needed.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT, SAMPLES = 16, 11, 8
BLUE, WHITE, RED = (1, 33, 105), (255, 255, 255), (200, 16, 46)


def colour(x, y):
    """The flag's colour at (x, y) in units of the 60 x 30 sheet."""
    dx, dy = x - 30.0, y - 15.0
    if abs(dx) < 3 or abs(dy) < 3:
        return RED
    if abs(dx) < 5 or abs(dy) < 5:
        return WHITE
    # Distance from the two diagonals, measured across them.
    norm = (60.0 ** 2 + 30.0 ** 2) ** 0.5
    d1 = (30.0 * x - 60.0 * y) / norm
    d2 = (30.0 * x + 60.0 * y - 1800.0) / norm
    for d in (d1, d2):
        if abs(d) < 3:
            # The red diagonals are counterchanged: each lies on one side of the white one.
            left = x < 30
            upper = y < 15
            if d1 is d:
                on_red = (0 < d < 2) if left else (-2 < d < 0)
            else:
                on_red = (-2 < d < 0) if upper == left else (0 < d < 2)
            return RED if on_red else WHITE
    return BLUE


def pixels():
    rows = []
    for py in range(HEIGHT):
        row = bytearray([0])  # filter type: none
        for px in range(WIDTH):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * 60.0 / WIDTH
                    y = (py + (sy + 0.5) / SAMPLES) * 30.0 / HEIGHT
                    c = colour(x, y)
                    for i in range(3):
                        total[i] += c[i]
            n = SAMPLES * SAMPLES
            row += bytes(round(t / n) for t in total) + b"\xff"
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png():
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels(), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "app/lng/English.png"
    with open(target, "wb") as f:
        f.write(png())

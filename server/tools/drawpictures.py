#!/usr/bin/env python3
"""Draws the small pictures of the demo picture quiz as PNG files.

Run once by hand (python3 drawpictures.py OUTDIR); the pictures are committed,
so the build needs no Python. Only the standard library is used: each picture
is a 64 x 64 RGB canvas painted with a few filled shapes and written as a PNG
with zlib."""

import math
import struct
import sys
import zlib

SIZE = 64


def canvas(background):
    return [[background for _ in range(SIZE)] for _ in range(SIZE)]


def fill(img, inside, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(x + 0.5, y + 0.5):
                img[y][x] = colour


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        d1, d2, d3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)

    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def sun():
    img = canvas((135, 206, 250))
    for k in range(12):
        angle = k * math.pi / 6
        tip = (32 + 30 * math.cos(angle), 32 + 30 * math.sin(angle))
        left = (32 + 14 * math.cos(angle - 0.25), 32 + 14 * math.sin(angle - 0.25))
        right = (32 + 14 * math.cos(angle + 0.25), 32 + 14 * math.sin(angle + 0.25))
        fill(img, triangle(tip, left, right), (255, 200, 0))
    fill(img, circle(32, 32, 16), (255, 225, 40))
    return img


def house():
    img = canvas((200, 230, 255))
    fill(img, rect(0, 52, 64, 64), (80, 170, 60))
    fill(img, rect(14, 30, 50, 56), (230, 200, 150))
    fill(img, triangle((8, 32), (56, 32), (32, 8)), (180, 40, 30))
    fill(img, rect(28, 42, 36, 56), (110, 70, 30))
    fill(img, rect(18, 36, 25, 43), (90, 160, 230))
    return img


def tree():
    img = canvas((210, 240, 255))
    fill(img, rect(0, 56, 64, 64), (90, 170, 70))
    fill(img, rect(28, 38, 36, 58), (120, 80, 40))
    fill(img, circle(32, 26, 18), (40, 140, 50))
    return img


def fish():
    img = canvas((30, 110, 190))
    fill(img, triangle((12, 32), (2, 20), (2, 44)), (250, 140, 30))
    fill(img, ellipse(34, 32, 22, 13), (250, 160, 40))
    fill(img, circle(46, 29, 3), (255, 255, 255))
    fill(img, circle(47, 29, 1.5), (0, 0, 0))
    return img


def apple():
    img = canvas((255, 250, 235))
    fill(img, circle(25, 36, 16), (210, 30, 30))
    fill(img, circle(39, 36, 16), (210, 30, 30))
    fill(img, rect(31, 10, 34, 22), (100, 60, 20))
    fill(img, ellipse(41, 15, 8, 4), (60, 160, 50))
    return img


def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, draw in (("slunce", sun), ("dum", house), ("strom", tree), ("ryba", fish),
                       ("jablko", apple)):
        write_png(f"{out}/{name}.png", draw())

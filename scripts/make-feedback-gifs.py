#!/usr/bin/env python3
"""Draws the trainer's four feedback animations as small animated GIF files.

    make-feedback-gifs.py OUTPUT_FOLDER

yes.gif     a green tick drawn stroke by stroke (right answer)
no.gif      a red cross drawn stroke by stroke (wrong answer)
endyes.gif  a gold star growing out of a ring (test ended without errors)
endno.gif   a red ring with a cross that shakes (test ended with errors)

Only the standard library is used: the pictures are drawn on a palette grid
and written with a small LZW encoder of our own. Each animation plays once
and stays on its last frame.
"""

import math
import os
import struct
import sys

SIZE = 48
TRANSPARENT = 0
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (46, 160, 67),    # 1 green
    (200, 40, 40),    # 2 red
    (232, 185, 35),   # 3 gold
    (255, 255, 255),  # 4 white
    (30, 30, 30),     # 5 dark outline
    (120, 220, 130),  # 6 light green
    (255, 140, 140),  # 7 light red
]


def blank():
    return [[TRANSPARENT] * SIZE for _ in range(SIZE)]


def disc(grid, cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                grid[y][x] = colour


def ring(grid, cx, cy, r, width, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - width <= d <= r:
                grid[y][x] = colour


def line(grid, x0, y0, x1, y1, width, colour, fraction=1.0):
    """A thick line from (x0, y0) towards (x1, y1), drawn up to `fraction`."""
    x1 = x0 + (x1 - x0) * fraction
    y1 = y0 + (y1 - y0) * fraction
    steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
    for i in range(steps + 1):
        t = i / steps
        disc(grid, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)


def polygon(grid, points, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                grid[y][x] = colour


def star_points(cx, cy, outer, inner):
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def tick_frames():
    frames = []
    for step in range(1, 9):
        g = blank()
        disc(g, 24, 24, 22, 1)
        ring(g, 24, 24, 22, 2, 6)
        first = min(1.0, step / 3)
        line(g, 12, 25, 20, 33, 6, 4, first)
        if step > 3:
            line(g, 20, 33, 36, 15, 6, 4, min(1.0, (step - 3) / 5))
        frames.append(g)
    return frames


def cross_frames():
    frames = []
    for step in range(1, 9):
        g = blank()
        disc(g, 24, 24, 22, 2)
        ring(g, 24, 24, 22, 2, 7)
        line(g, 15, 15, 33, 33, 6, 4, min(1.0, step / 4))
        if step > 4:
            line(g, 33, 15, 15, 33, 6, 4, min(1.0, (step - 4) / 4))
        frames.append(g)
    return frames


def star_frames():
    frames = []
    for step in range(1, 11):
        g = blank()
        ring(g, 24, 24, 23, 3, 3)
        scale = min(1.0, step / 7)
        polygon(g, star_points(24, 25, 19 * scale, 8 * scale), 3)
        if step > 7:
            disc(g, 24, 25, 3, 4)
        frames.append(g)
    return frames


def shake_frames():
    frames = []
    for offset in (0, -3, 3, -2, 2, -1, 1, 0):
        g = blank()
        cx = 24 + offset
        ring(g, cx, 24, 22, 4, 2)
        line(g, cx - 9, 15, cx + 9, 33, 5, 2)
        line(g, cx + 9, 15, cx - 9, 33, 5, 2)
        frames.append(g)
    return frames


def lzw(indices, min_code_size):
    """GIF's variable-width LZW, packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = reset()
        current = (index,)
    if current:
        emit(table[current], width)
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def write_gif(path, frames, delay_cs=6, last_delay_cs=60):
    colour_bits = 3  # 8 palette entries
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | ((colour_bits - 1) << 4) | (colour_bits - 1), 0, 0)
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    for n, grid in enumerate(frames):
        delay = last_delay_cs if n == len(frames) - 1 else delay_cs
        # Graphic control: restore to background between frames, transparent index 0.
        out += b"\x21\xF9\x04" + bytes((0x09,)) + struct.pack("<H", delay) + bytes((TRANSPARENT, 0))
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        indices = [c for row in grid for c in row]
        min_code_size = max(2, colour_bits)
        out.append(min_code_size)
        out += sub_blocks(lzw(indices, min_code_size))
    out += b"\x3B"
    with open(path, "wb") as f:
        f.write(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    write_gif(os.path.join(folder, "yes.gif"), tick_frames())
    write_gif(os.path.join(folder, "no.gif"), cross_frames())
    write_gif(os.path.join(folder, "endyes.gif"), star_frames())
    write_gif(os.path.join(folder, "endno.gif"), shake_frames())


if __name__ == "__main__":
    main()

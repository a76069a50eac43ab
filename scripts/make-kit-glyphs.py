#!/usr/bin/env python3
"""Draws the kit's 36 grid glyphs as uncompressed palette bitmaps (BMP).

    make-kit-glyphs.py OUTPUT_FOLDER
    make-kit-glyphs.py --names

Writes one NAME.bmp a glyph into OUTPUT_FOLDER, at the glyph's size and
colour depth (4 or 8 bits per pixel). Every glyph but the two check boxes is
drawn on the key colour magenta in its bottom-left pixel, the colour the kit
leaves out when it draws a transparent bitmap.

The memo and picture glyphs come in three looks (1 coloured, 2 black,
3 grey), each empty and filled. --names prints the glyph names, one a line,
for the build to know the files it will get. Only the standard library is
used.
"""

import os
import struct
import sys

KEY = (255, 0, 255)

COLOURS = {
    ".": KEY,
    "k": (0, 0, 0),
    "d": (64, 64, 64),
    "g": (128, 128, 128),
    "s": (192, 192, 192),
    "l": (228, 228, 228),
    "w": (255, 255, 255),
    "n": (20, 40, 120),
    "b": (0, 90, 200),
    "B": (150, 195, 240),
    "r": (200, 30, 30),
    "G": (30, 150, 50),
    "y": (240, 200, 40),
    "o": (190, 110, 30),
}

# The three looks of the memo and picture glyphs: outline, text, sky, sun, hills.
LOOKS = [
    {"a": (20, 40, 120), "t": (0, 90, 200), "S": (190, 220, 250), "Y": (240, 200, 40), "H": (30, 150, 50)},
    {"a": (0, 0, 0), "t": (0, 0, 0), "S": (255, 255, 255), "Y": (64, 64, 64), "H": (0, 0, 0)},
    {"a": (128, 128, 128), "t": (128, 128, 128), "S": (255, 255, 255), "Y": (192, 192, 192), "H": (128, 128, 128)},
]

SORT_UP = """
...........
...........
...........
.....d.....
....ddd....
...ddddd...
..ddddddd..
.ddddddddd.
...........
...........
...........
"""

CHECK_EMPTY = """
ggggggggggg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
gwwwwwwwwwg
ggggggggggg
"""

CHECKED = """
ggggggggggg
gwwwwwwwwwg
gwwwwwwwkwg
gwwwwwwkkwg
gwkwwwkkkwg
gwkkwkkkwwg
gwkkkkkwwwg
gwwkkkwwwwg
gwwwkwwwwwg
gwwwwwwwwwg
ggggggggggg
"""

MEMO_EMPTY = """
................
....aaaaaaa.....
....awwwwwaa....
....awwwwwawa...
....awwwwwaaaa..
....awwwwwwwwa..
....awwwwwwwwa..
....awwwwwwwwa..
....awwwwwwwwa..
....aaaaaaaaaa..
................
"""

MEMO = """
................
....aaaaaaa.....
....awwwwwaa....
....atttwwawa...
....awwwwwaaaa..
....atttttttwa..
....awwwwwwwwa..
....attttttwwa..
....awwwwwwwwa..
....aaaaaaaaaa..
................
"""

PICTURE_EMPTY = """
................
.aaaaaaaaaaaaaa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.awwwwwwwwwwwwa.
.aaaaaaaaaaaaaa.
................
"""

PICTURE = """
................
.aaaaaaaaaaaaaa.
.aSSSSSSSSSSSSa.
.aSSSSSSSSSYYSa.
.aSSSSSSSSSYYSa.
.aSSSSSHSSSSSSa.
.aSSSSHHHSSSSSa.
.aSSSHHHHHSHSSa.
.aSSHHHHHHHHHSa.
.aaaaaaaaaaaaaa.
................
"""

TITLE_SUM = """
......
......
kkkkk.
k...k.
.k....
..k...
.k....
k...k.
kkkkk.
......
......
"""

TITLE_FILTERED = """
......
......
kkkkkk
kbbbbk
.kbbk.
..kk..
..kk..
..kk..
...k..
......
......
"""

INDIC_BROWSE = """
......
......
.k....
.kk...
.kkk..
.kkkk.
.kkk..
.kk...
.k....
......
......
"""

INDIC_EDIT = """
......
.kk.kk
...k..
...k..
...k..
...k..
...k..
...k..
...k..
.kk.kk
......
"""

INDIC_INSERT = """
......
......
......
..k...
k.k.k.
.kkk..
k.k.k.
..k...
......
......
......
"""

INDIC_READONLY = """
......
......
.kkk..
k...k.
k...k.
kkkkk.
kyyyk.
kykyk.
kyyyk.
kkkkk.
......
"""

INDIC_SELECTED = """
......
......
......
......
.bbbb.
.bbbb.
.bbbb.
.bbbb.
......
......
......
"""

INDIC_SELACTIVE = """
......
......
.b....
.bb...
.bbb..
.bbbb.
.bbb..
.bb...
.b....
......
......
"""

FILTER_BUTTON = """
............
kkkkkkkkkkk.
kwwwwwwwwwk.
.kwwwwwwwk..
..kwwwwwk...
...kwwwk....
....kwk.....
....kwk.....
....kwk.....
....kkk.....
"""

FILTER_BUTTON_ACTIVE = """
............
nnnnnnnnnnn.
nBBBBBBBBBn.
.nbbbbbbbn..
..nbbbbbn...
...nbbbn....
....nbn.....
....nbn.....
....nbn.....
....nnn.....
"""

FILTER_BAR = """
kkkkkkk.
kwwwwwk.
.kwwwk..
..kwk...
..kwk...
..kwk...
...k....
........
"""

FILTER_BAR_CLEAR = """
kkkkk...
kwwwk...
.kwk.r.r
.kwk..r.
.kwk.r.r
..k.....
........
........
"""

BUTTON_ADD = """
............
.....GG.....
.....GG.....
.....GG.....
.....GG.....
.GGGGGGGGGG.
.GGGGGGGGGG.
.....GG.....
.....GG.....
.....GG.....
.....GG.....
............
"""

BUTTON_INSERT = """
............
.......GG...
.......GG...
.....GGGGGG.
.....GGGGGG.
.......GG...
.......GG...
............
.kkkkkkkkkk.
.k........k.
.kkkkkkkkkk.
............
"""

BUTTON_FORMAT = """
............
.....kk.....
....k..k....
....k..k....
...kkkkkk...
...k....k...
..kk....kk..
............
.rrrrrrrrrr.
............
"""

BUTTON_EDIT_WINDOW = """
............
nnnnnnnnnnn.
nnnnnnnnnnn.
nwwwwwwwwwn.
nwkkkkkwwwn.
nwwwwwwwwwn.
nwkkkkkkkwn.
nwwwwwwwwwn.
nnnnnnnnnnn.
............
"""

BUTTON_SEEK = """
................
....dddddd......
...dBBBBBBd.....
..dBwwBBBBBd....
..dBwBBBBBBd....
..dBBBBBBBBd....
..dBBBBBBBBd....
..dBBBBBBBBd....
...dBBBBBBd.....
....dddddddo....
..........ooo...
...........ooo..
............ooo.
.............oo.
................
................
"""

BUTTON_ERASE = """
................
................
..rr........rr..
..rrr......rrr..
...rrr....rrr...
....rrr..rrr....
.....rrrrrr.....
......rrrr......
......rrrr......
.....rrrrrr.....
....rrr..rrr....
...rrr....rrr...
..rrr......rrr..
..rr........rr..
................
................
"""

LOOKUP_DETAIL = """
............
.nnnnnnnnnn.
.nBBBBBBBBn.
.nnnnnnnnnn.
.nwwwwwwwwn.
.nwkkkkkwwn.
.nwwwwwwwwn.
.nwkkkkkkwn.
.nwwwwwwwwn.
.nwkkkkwwwn.
.nnnnnnnnnn.
............
"""

LOOKUP_SELECT = """
............
............
............
............
..kkkkkkkk..
...kkkkkk...
....kkkk....
.....kk.....
............
............
............
............
"""


def rows(art):
    return [line for line in art.strip("\n").split("\n")]


def flipped(art):
    return "\n".join(reversed(rows(art)))


def look(n):
    return dict(COLOURS, **LOOKS[n])


# name: (art, width, height, bits per pixel, legend)
GLYPHS = {
    "VDBMARKUP": (SORT_UP, 11, 11, 4, COLOURS),
    "VDBMARKDOWN": (flipped(SORT_UP), 11, 11, 4, COLOURS),
    "VDBCHECKEMPTY": (CHECK_EMPTY, 11, 11, 4, COLOURS),
    "VDBCHECKED": (CHECKED, 11, 11, 4, COLOURS),
    "VDBTITLEEXSUM": (TITLE_SUM, 6, 11, 4, COLOURS),
    "VDBTITLEEXFILTERED": (TITLE_FILTERED, 6, 11, 4, COLOURS),
    "VDBINDICBROWSE": (INDIC_BROWSE, 6, 11, 4, COLOURS),
    "VDBINDICEDIT": (INDIC_EDIT, 6, 11, 4, COLOURS),
    "VDBINDICINSERT": (INDIC_INSERT, 6, 11, 4, COLOURS),
    "VDBINDICREADONLY": (INDIC_READONLY, 6, 11, 4, COLOURS),
    "VDBINDICSELECTED": (INDIC_SELECTED, 6, 11, 4, COLOURS),
    "VDBINDICSELACTIVE": (INDIC_SELACTIVE, 6, 11, 4, COLOURS),
    "VDBFILTERBTN": (FILTER_BUTTON, 12, 10, 8, COLOURS),
    "VDBFILTERBTNA": (FILTER_BUTTON_ACTIVE, 12, 10, 8, COLOURS),
    "VDBFILTERBAR": (FILTER_BAR, 8, 8, 8, COLOURS),
    "VDBFILTERBARC": (FILTER_BAR_CLEAR, 8, 8, 8, COLOURS),
    "VBTNCBADD12": (BUTTON_ADD, 12, 12, 4, COLOURS),
    "VBTNCBINS12": (BUTTON_INSERT, 12, 12, 4, COLOURS),
    "VBTNFORMAT10": (BUTTON_FORMAT, 12, 10, 4, COLOURS),
    "VBTNEDITWIN10": (BUTTON_EDIT_WINDOW, 12, 10, 4, COLOURS),
    "VBTNSEEK16": (BUTTON_SEEK, 16, 16, 8, COLOURS),
    "VBTNERASE16": (BUTTON_ERASE, 16, 16, 8, COLOURS),
    "VDBLOOKUPDETAIL12": (LOOKUP_DETAIL, 12, 12, 8, COLOURS),
    "VDBLOOKUPSELECT12": (LOOKUP_SELECT, 12, 12, 4, COLOURS),
}
for n in range(3):
    GLYPHS["VDBMEMOEMPTY%d" % (n + 1)] = (MEMO_EMPTY, 16, 11, 8, look(n))
    GLYPHS["VDBMEMO%d" % (n + 1)] = (MEMO, 16, 11, 8, look(n))
    GLYPHS["VDBPICTUREEMPTY%d" % (n + 1)] = (PICTURE_EMPTY, 16, 11, 8, look(n))
    GLYPHS["VDBPICTURE%d" % (n + 1)] = (PICTURE, 16, 11, 8, look(n))


def pixels(name, art, width, height, legend):
    grid = rows(art)
    if len(grid) != height or any(len(line) != width for line in grid):
        raise ValueError("%s: the drawing is not %d x %d" % (name, width, height))
    return [[legend[c] for c in line] for line in grid]


def bmp(grid, bits):
    """An uncompressed bottom-up palette bitmap of the grid's colours."""
    height, width = len(grid), len(grid[0])
    palette = [KEY]
    for line in grid:
        for colour in line:
            if colour not in palette:
                palette.append(colour)
    if len(palette) > 1 << bits:
        raise ValueError("%d colours do not fit %d bits" % (len(palette), bits))
    index = {colour: i for i, colour in enumerate(palette)}
    stride = (width * bits + 31) // 32 * 4
    data = bytearray()
    for line in reversed(grid):
        row = bytearray()
        if bits == 8:
            row.extend(index[c] for c in line)
        else:
            for x in range(0, width, 2):
                high = index[line[x]]
                low = index[line[x + 1]] if x + 1 < width else 0
                row.append(high << 4 | low)
        row.extend(b"\0" * (stride - len(row)))
        data.extend(row)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data),
                       2835, 2835, len(palette), 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + colours + bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if sys.argv[1] == "--names":
        print("\n".join(GLYPHS))
        return
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (art, width, height, bits, legend) in GLYPHS.items():
        with open(os.path.join(folder, name + ".bmp"), "wb") as f:
            f.write(bmp(pixels(name, art, width, height, legend), bits))


if __name__ == "__main__":
    main()

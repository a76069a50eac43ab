#pragma once

// The 16 x 16 glyphs of the kit's designed dialogs, drawn in code (32-bit
// with alpha): the button glyphs of the dialog base form and the zoom glyphs
// of the image editor.

#include <QImage>

// 0 green tick, 1 red cross, 2 arrow leaving a folder (close), 3 folder with
// a magnifier, 4 floppy disk, 5 two documents (copy), 6 scissors, 7 folder
// with a document, 8 calendar.
constexpr int DlgGlyphCount = 9;
QImage DlgGlyph(int index);

// 0 magnifier over a frame (fit), 1 magnifier with plus, 2 magnifier with
// minus, 3 picture with a pencil.
constexpr int ZoomGlyphCount = 4;
QImage ZoomGlyph(int index);

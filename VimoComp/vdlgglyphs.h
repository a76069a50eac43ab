#pragma once

// The pictures of the kit's dialogs, drawn in code (32-bit with alpha): the
// 16 x 16 button glyphs of the dialog base form and the zoom glyphs of the
// image editor; the 48 x 48 pictures of the message dialogs' kinds and their
// 24 x 24 button glyphs, drawn once and kept.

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

// 0 information (blue sign with a white i), 1 warning (yellow triangle with
// an exclamation mark), 2 question (blue speech bubble with a question
// mark), 3 error (red sign with a white cross); 48 x 48.
constexpr int DlgKindPictureCount = 4;
const QImage &DlgKindPicture(int index);

// 0 green tick (Ok, Yes), 1 red cross (Cancel), 2 red no-entry sign (No);
// 24 x 24.
constexpr int DlgButtonGlyphCount = 3;
const QImage &DlgButtonGlyph(int index);

#pragma once

// The kit's text drawing over QPainter and QFontMetrics: drawing and
// measuring text in a rectangle with alignment, word breaks, tabs and an
// accelerator character, one line of text from a corner, and font sizes in
// whole points.

#include "vcanvas.h"
#include "vcolor.h"
#include "vrect.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QPainter;

// Flags of KitDrawText.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

// What text is drawn with: a font, its colour, and a brush that, while solid,
// fills the background of the drawn text.
struct TTextCanvas
{
    QPainter *Painter = nullptr; // none while only measuring
    QFont Font;
    TColor FontColor = clWindowText;
    TBrush Brush { clBtnFace, TBrushStyle::bsClear };
    QPalette Palette;
};

// Draws the text in r, or with DT_CALCRECT only measures it: r's right edge
// becomes left + the text's width (for wrapped text, the widest line's) and
// its bottom top + its height. A carriage return, a line feed or both in a
// row end a line. Without DT_NOPREFIX an ampersand marks the
// next character as the accelerator ("&&" shows one). Drawing is clipped to r
// unless only measuring; DT_SINGLELINE with DT_VCENTER centres the line
// vertically.
void KitDrawText(TTextCanvas &canvas, const QString &text, TRect &r, unsigned flags);
// Draws one line of text (no tabs, no accelerator) from r's top left corner,
// its width, height and ascent in the canvas font given; the part outside r
// is clipped.
void KitDrawTextLine(const TTextCanvas &canvas, const QString &text, const TRect &r, int width,
    int height, int ascent);
// The width of the text on one line in the font, as KitDrawText measures it
// with DT_NOPREFIX.
int KitTextWidth(const QFont &font, const QString &text);

// The font's size in points, also for a font whose size was set in pixels.
double FontSizePoints(const QFont &font);
// Changes the font's size by the points given (a font sized in pixels stays
// sized in pixels, by the same amount at the screen's density).
void AddFontSizePoints(QFont &font, int points);
// Gives `to` the size of `from`, in the unit `from` was sized in.
void CopyFontSize(QFont &to, const QFont &from);

#pragma once

// The kit's drawing surface over QPainter: a brush and a pen that keep their
// colour between calls, a font, right-to-left orientation, and the block
// copies of bitmaps (plain, stretched, and with one colour left out or
// replaced by the brush) that the kit's drawing routines are written in.

#include "vbitmap.h"
#include "vcolor.h"
#include "vrect.h"

#include <QFont>
#include <QPainter>
#include <QPalette>

#include <memory>

class QPaintDevice;

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psDash, psDot, psClear };

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen
{
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
};

// Text drawing flags of TextRect.
enum TTextFormat : unsigned {
    tfLeft = 0,
    tfCenter = 1,
    tfRight = 2,
    tfVerticalCenter = 4,
    tfBottom = 8,
    tfWordBreak = 16,
    tfSingleLine = 32,
    tfCalcRect = 64,
};
using TTextFormats = unsigned;

class TCanvas
{
public:
    // Paints on the device for the canvas's lifetime; system colours come
    // from the palette given (the application's by default).
    explicit TCanvas(QPaintDevice *device, const QPalette &palette = QPalette());
    explicit TCanvas(TBitmap &bitmap)
        : TCanvas(&bitmap.Image())
    {
    }
    // Paints through a painter that somebody else owns (a widget's paint event).
    TCanvas(QPainter &painter, const QPalette &palette);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    QFont Font;
    TColor FontColor = clWindowText;
    // Right-to-left orientation: the drawing routines mirror their rectangles.
    bool RightToLeft = false;

    QPainter &Painter() { return *m_painter; }
    QColor Resolve(TColor c) const { return ColorToQColor(c, m_palette); }

    void FillRect(const TRect &r);
    // A one-pixel border in the brush's colour.
    void FrameRect(const TRect &r);
    // Outline with the pen, inside filled with the brush.
    void Rectangle(const TRect &r);
    // The focus rectangle: a dotted frame that inverts what lies beneath,
    // so drawing it twice removes it.
    void DrawFocusRect(const TRect &r);
    // Draws text in r; with tfCalcRect draws nothing and sets r's bottom
    // (and right, for single-line text) to the space the text needs.
    void TextRect(TRect &r, const QString &text, TTextFormats formats);

    // Draws the bitmap at (x, y); a transparent bitmap leaves out its
    // transparent colour.
    void Draw(int x, int y, const TBitmap &bitmap);
    void StretchDraw(const TRect &dst, const TBitmap &bitmap);
    // Copies the source part of the bitmap onto dst, stretched to fit.
    void CopyRect(const TRect &dst, const TBitmap &bitmap, const TRect &src);
    // As CopyRect, with the pixels of one colour replaced by the brush.
    void BrushCopy(const TRect &dst, const TBitmap &bitmap, const TRect &src, TColor color);

private:
    std::unique_ptr<QPainter> m_own;
    QPainter *m_painter;
    QPalette m_palette;
};

// The bitmap's image with every pixel of the colour made fully transparent.
QImage ImageWithoutColor(const QImage &image, TColor color);

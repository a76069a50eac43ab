/*
 * Wraps a QPainter as a canvas that either owns its painter on a device or borrows one from the
 * caller. The public Brush, Pen, Font and FontColor are read afresh by every call, and colours go
 * through Resolve against the palette. Rectangles treat Right and Bottom as exclusive, so 10..20
 * covers pixels 10 to 19. Calls that change painter settings save and restore them around their
 * work, which leaves the painter as it was found.
 */
#include "vcanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <vector>

TCanvas::TCanvas(QPaintDevice *device, const QPalette &palette)
    : m_own(std::make_unique<QPainter>(device))
    , m_painter(m_own.get())
    , m_palette(palette)
{
    Font = m_painter->font();
}

TCanvas::TCanvas(QPainter &painter, const QPalette &palette)
    : m_painter(&painter)
    , m_palette(palette)
{
    Font = m_painter->font();
}

TCanvas::~TCanvas() = default;

// A clear brush or an empty rectangle draws nothing.
void TCanvas::FillRect(const TRect &r)
{
    if (Brush.Style == TBrushStyle::bsClear || r.Width() <= 0 || r.Height() <= 0)
        return;
    m_painter->fillRect(r.toQRect(), Resolve(Brush.Color));
}

// Draws a one-pixel border in the brush colour, ignoring the brush style. Example: Left 10, Top
// 10, Right 20, Bottom 15 paints rows 10 and 14 and columns 10 and 19.
void TCanvas::FrameRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const QColor c = Resolve(Brush.Color);
    const int w = r.Width();
    const int h = r.Height();
    m_painter->fillRect(QRect(r.Left, r.Top, w, 1), c);
    m_painter->fillRect(QRect(r.Left, r.Bottom - 1, w, 1), c);
    m_painter->fillRect(QRect(r.Left, r.Top, 1, h), c);
    m_painter->fillRect(QRect(r.Right - 1, r.Top, 1, h), c);
}

// The rectangle shrinks by one pixel because a one-pixel pen on drawRect covers Left..Right;
// example: 0,0,10,10 outlines pixels 0 to 9. Pen styles other than dash and dot draw solid.
void TCanvas::Rectangle(const TRect &r)
{
    FillRect(r);
    if (Pen.Style == TPenStyle::psClear)
        return;
    QPen pen(Resolve(Pen.Color));
    pen.setCosmetic(true);
    pen.setWidth(1);
    switch (Pen.Style) {
    case TPenStyle::psDash:
        pen.setStyle(Qt::DashLine);
        break;
    case TPenStyle::psDot:
        pen.setStyle(Qt::DotLine);
        break;
    default:
        break;
    }
    m_painter->save();
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    m_painter->restore();
}

// Only pixels where x + y is even are drawn. The bottom and right edges are skipped when they
// coincide with the top or left edge, because a pixel XORed twice would vanish.
void TCanvas::DrawFocusRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // Every other pixel of the border, so the frame reads as dotted on any
    // background and a second call restores what was there.
    std::vector<QPoint> points;
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            points.emplace_back(x, y);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        if (r.Bottom - 1 > r.Top)
            dot(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left)
            dot(r.Right - 1, y);
    }
    m_painter->save();
    m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter->setPen(QPen(Qt::white, 1));
    m_painter->drawPoints(points.data(), static_cast<int>(points.size()));
    m_painter->restore();
}

// Horizontal alignment takes center over right over left, and vertical takes center over bottom
// over top. With tfCalcRect the call only measures: Bottom always fits the text, Right only when
// text is not wrapped to a fixed width, and nothing is drawn.
void TCanvas::TextRect(TRect &r, const QString &text, TTextFormats formats)
{
    int flags = 0;
    flags |= (formats & tfCenter) ? Qt::AlignHCenter
                                  : ((formats & tfRight) ? Qt::AlignRight : Qt::AlignLeft);
    flags |= (formats & tfVerticalCenter) ? Qt::AlignVCenter
                                          : ((formats & tfBottom) ? Qt::AlignBottom : Qt::AlignTop);
    if ((formats & tfWordBreak) && !(formats & tfSingleLine))
        flags |= Qt::TextWordWrap;
    if (formats & tfCalcRect) {
        const QFontMetrics fm(Font);
        const QRect bound = fm.boundingRect(r.toQRect(), flags, text);
        r.Bottom = r.Top + bound.height();
        if (!(formats & tfWordBreak))
            r.Right = r.Left + bound.width();
        return;
    }
    m_painter->save();
    m_painter->setFont(Font);
    m_painter->setPen(Resolve(FontColor));
    // Only a solid brush fills behind the text; drawing is clipped to r.
    if (Brush.Style == TBrushStyle::bsSolid)
        m_painter->fillRect(r.toQRect(), Resolve(Brush.Color));
    m_painter->setClipRect(r.toQRect(), Qt::IntersectClip);
    m_painter->drawText(r.toQRect(), flags, text);
    m_painter->restore();
}

QImage ImageWithoutColor(const QImage &image, TColor color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Reads the colour with red in the low byte, then green, then blue; example: 0x0000FF keys on
    // pure red.
    const QRgb key = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Matches on RGB alone, whatever the alpha, and makes matching pixels fully transparent.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap)
{
    StretchDraw(TRect::bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

// Draws the whole bitmap scaled to dst. A transparent bitmap is drawn from a copy without its
// transparent colour, built anew on each call.
void TCanvas::StretchDraw(const TRect &dst, const TBitmap &bitmap)
{
    if (bitmap.Empty())
        return;
    const QRect target = dst.toQRect();
    if (bitmap.Transparent())
        m_painter->drawImage(target, ImageWithoutColor(bitmap.Image(), bitmap.TransparentColor()));
    else
        m_painter->drawImage(target, bitmap.Image());
}

// Source composition replaces the destination pixels, alpha included, and ignores the bitmap's
// transparent flag.
void TCanvas::CopyRect(const TRect &dst, const TBitmap &bitmap, const TRect &src)
{
    if (bitmap.Empty())
        return;
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(dst.toQRect(), bitmap.Image(), src.toQRect());
    m_painter->restore();
}

// The destination is filled with the brush first, so the pixels of the removed colour show the
// brush, unless the brush is clear.
void TCanvas::BrushCopy(const TRect &dst, const TBitmap &bitmap, const TRect &src, TColor color)
{
    if (bitmap.Empty())
        return;
    FillRect(dst);
    m_painter->drawImage(dst.toQRect(), ImageWithoutColor(bitmap.Image(), color), src.toQRect());
}

#include "vtextdraw.h"

#include "arith.h"
#include "vscreen.h"
#include "vtool.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Room without limit for measuring: the text decides the extent.
constexpr int unbounded = INT_MAX / 4;

int qtTextFlags(unsigned flags)
{
    int q = 0;
    if (flags & DT_CENTER)
        q |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        q |= Qt::AlignRight;
    else
        q |= Qt::AlignLeft;
    if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
        q |= Qt::AlignVCenter;
    else
        q |= Qt::AlignTop;
    if (flags & DT_SINGLELINE)
        q |= Qt::TextSingleLine;
    else if (flags & DT_WORDBREAK)
        q |= Qt::TextWordWrap;
    if (flags & DT_EXPANDTABS)
        q |= Qt::TextExpandTabs;
    if (!(flags & DT_NOPREFIX))
        q |= Qt::TextShowMnemonic;
    return q;
}

// The text as it shows: with the accelerator marks taken out ("&&" shows
// one ampersand).
QString shownText(const QString &text, unsigned flags)
{
    if ((flags & DT_NOPREFIX) || !text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The extent of the text when drawn from r's top left corner. Unwrapped
// lines are as wide as their advance and as high as the font, the sizes the
// tag label adds up piece by piece, so both ways of drawing a label measure
// alike.
QSize measured(const QFont &font, const QString &text, const TRect &r, unsigned flags)
{
    if (text.isEmpty())
        return QSize(0, 0);
    const bool wrap = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE);
    const int q = (qtTextFlags(flags) & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask))
        | Qt::AlignLeft | Qt::AlignTop;
    const QFontMetrics fm(font);
    const QRect room(0, 0, wrap ? std::max(r.Width(), 1) : unbounded, unbounded);
    QSize size = fm.boundingRect(room, q, text).size();
    if (!wrap && !text.contains(QLatin1Char('\t'))) {
        const QStringList lines = shownText(text, flags).split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        size = QSize(widest, int(lines.size() - 1) * fm.lineSpacing() + fm.height());
    }
    return size;
}

int pixelsPerInch()
{
    const int ppi = Screen::PixelsPerInch();
    return ppi > 0 ? ppi : 96;
}

} // namespace

namespace {

// Lines end at a carriage return, a line feed or the pair of both, as the
// label's text separates its paragraphs with carriage returns.
QString withLineFeeds(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

void KitDrawText(TTextCanvas &canvas, const QString &givenText, TRect &r, unsigned flags)
{
    const QString text = withLineFeeds(givenText);
    if (flags & DT_CALCRECT) {
        const QSize size = measured(canvas.Font, text, r, flags);
        r.Right = r.Left + size.width();
        r.Bottom = r.Top + size.height();
        return;
    }
    QPainter *p = canvas.Painter;
    if (!p || text.isEmpty() || r.Width() <= 0 || r.Height() <= 0)
        return;
    const bool simpleLine = !(flags & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_WORDBREAK))
        && (flags & DT_NOPREFIX) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\t'));
    if (simpleLine) {
        const QFontMetrics fm(canvas.Font);
        KitDrawTextLine(canvas, text, r, fm.horizontalAdvance(text), fm.height(), fm.ascent());
        return;
    }
    p->save();
    p->setClipRect(r.toQRect(), Qt::IntersectClip);
    if (canvas.Brush.Style == TBrushStyle::bsSolid) {
        // The text's own cells get the brush, as an opaque text background.
        const QSize size = measured(canvas.Font, text, r, flags);
        QRect cells(QPoint(r.Left, r.Top), size);
        if (flags & DT_CENTER)
            cells.moveLeft(r.Left + (r.Width() - size.width()) / 2);
        else if (flags & DT_RIGHT)
            cells.moveRight(r.Right - 1);
        if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
            cells.moveTop(r.Top + (r.Height() - size.height()) / 2);
        p->fillRect(cells, ColorToQColor(canvas.Brush.Color, canvas.Palette));
    }
    p->setFont(canvas.Font);
    p->setPen(ColorToQColor(canvas.FontColor, canvas.Palette));
    p->drawText(r.toQRect(), qtTextFlags(flags), text);
    p->restore();
}

void KitDrawTextLine(const TTextCanvas &canvas, const QString &text, const TRect &r, int width,
    int height, int ascent)
{
    QPainter *p = canvas.Painter;
    if (!p || text.isEmpty() || r.Width() <= 0 || r.Height() <= 0)
        return;
    // Clipped only where it does not fit: a clip per piece costs more than
    // the drawing.
    const bool fits = width <= r.Width() && height <= r.Height();
    if (!fits) {
        p->save();
        p->setClipRect(r.toQRect(), Qt::IntersectClip);
    }
    if (canvas.Brush.Style == TBrushStyle::bsSolid)
        p->fillRect(QRect(r.Left, r.Top, std::min(width, r.Width()), std::min(height, r.Height())),
            ColorToQColor(canvas.Brush.Color, canvas.Palette));
    p->setFont(canvas.Font);
    p->setPen(ColorToQColor(canvas.FontColor, canvas.Palette));
    p->drawText(QPoint(r.Left, r.Top + ascent), text);
    if (!fits)
        p->restore();
}

int KitTextWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

double FontSizePoints(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / pixelsPerInch();
}

void AddFontSizePoints(QFont &font, int points)
{
    // The size counts in whole points: a font sized in pixels is first
    // taken to its points and back, so an 11 px font at 96 DPI (8 pt) two
    // points larger is 10 pt, 13 px.
    if (font.pointSizeF() > 0) {
        const int size = int(std::lround(font.pointSizeF()));
        font.setPointSize(std::max(1, size + points));
        return;
    }
    const int ppi = pixelsPerInch();
    const int size = platform::MulDiv(font.pixelSize(), 72, ppi);
    font.setPixelSize(std::max(1, platform::MulDiv(size + points, ppi, 72)));
}

void CopyFontSize(QFont &to, const QFont &from)
{
    if (from.pointSizeF() > 0)
        to.setPointSizeF(from.pointSizeF());
    else
        to.setPixelSize(from.pixelSize());
}

#include "vlabel.h"

#include "arith.h"
#include "vtool.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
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

TCustomLabel::TCustomLabel(QWidget *owner)
    : QWidget(owner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(65, 17);
}

void TCustomLabel::SetCaption(const QString &value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (value == m_wordWrap)
        return;
    m_wordWrap = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    update();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (value == m_layout)
        return;
    m_layout = value;
    update();
}

void TCustomLabel::SetTransparent(bool value)
{
    m_transparent = value;
    update();
}

void TCustomLabel::SetColor(TColor value)
{
    m_color = value;
    m_parentColor = false;
    update();
}

void TCustomLabel::SetParentColor(bool value)
{
    m_parentColor = value;
    update();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (value == m_showAccelChar)
        return;
    m_showAccelChar = value;
    AdjustBounds();
    update();
}

void TCustomLabel::SetCursor(TCursor value)
{
    m_cursor = value;
    if (value == crDefault)
        unsetCursor();
    else
        setCursor(CursorShapeOf(value));
}

QString TCustomLabel::GetLabelText()
{
    return m_caption;
}

void TCustomLabel::AdjustBounds()
{
    // Measuring may change the text's wrapping (a descendant's text can
    // switch it off), which adjusts the bounds again: one pass at a time.
    if (!m_autoSize || IsLoading() || m_adjusting)
        return;
    m_adjusting = true;
    TRect r;
    for (int pass = 0; pass < 2; ++pass) {
        const bool wrapped = m_wordWrap;
        r = { 0, 0, width(), height() };
        resetCanvas();
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wrapped ? DT_WORDBREAK : 0));
        // The text switched wrapping off: measured again without it.
        if (m_wordWrap == wrapped)
            break;
    }
    int left = x();
    if (m_alignment == TAlignment::taRightJustify)
        left += width() - r.Right;
    setGeometry(left, y(), std::max(r.Right, 0), std::max(r.Bottom, 0));
    m_adjusting = false;
}

void TCustomLabel::Loaded()
{
    TvComponent::Loaded();
    AdjustBounds();
}

TColor TCustomLabel::FontColorOf() const
{
    return QColorToColor(palette().color(QPalette::Active, QPalette::WindowText));
}

void TCustomLabel::resetCanvas()
{
    m_canvas.Painter = nullptr;
    m_canvas.Font = font();
    m_canvas.FontColor = FontColorOf();
    m_canvas.Brush = TBrush { m_color, TBrushStyle::bsClear };
    m_canvas.Palette = palette();
}

void TCustomLabel::DoDrawText(TRect &r, unsigned flags)
{
    QString text = GetLabelText();
    // An empty label measures one line high.
    if ((flags & DT_CALCRECT)
        && (text.isEmpty() || (m_showAccelChar && text == QLatin1String("&"))))
        text += QLatin1Char(' ');
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    DrawLabelText(text, r, flags);
}

void TCustomLabel::DrawLabelText(const QString &text, TRect &r, unsigned flags)
{
    TTextCanvas &c = Canvas();
    if (isEnabled() || (flags & DT_CALCRECT)) {
        KitDrawText(c, text, r, flags);
        return;
    }
    // Disabled: a highlight copy one pixel right and down under the text in
    // the shadow colour.
    TRect moved { r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1 };
    c.FontColor = clBtnHighlight;
    KitDrawText(c, text, moved, flags);
    c.FontColor = clBtnShadow;
    KitDrawText(c, text, r, flags);
}

void TCustomLabel::Paint()
{
    QPainter painter(this);
    if (!m_transparent && !m_parentColor)
        painter.fillRect(rect(), ColorToQColor(m_color, palette()));
    unsigned flags = DT_EXPANDTABS | (m_wordWrap ? DT_WORDBREAK : 0);
    if (m_alignment == TAlignment::taCenter)
        flags |= DT_CENTER;
    else if (m_alignment == TAlignment::taRightJustify)
        flags |= DT_RIGHT;
    TRect r { 0, 0, width(), height() };
    if (m_layout != TTextLayout::tlTop) {
        TRect calc = r;
        resetCanvas();
        DoDrawText(calc, flags | DT_CALCRECT);
        const int dy = m_layout == TTextLayout::tlBottom ? height() - calc.Bottom
                                                         : (height() - calc.Bottom) / 2;
        r.Top += dy;
        r.Bottom += dy;
    }
    resetCanvas();
    m_canvas.Painter = &painter;
    DoDrawText(r, flags);
    m_canvas.Painter = nullptr;
}

void TCustomLabel::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomLabel::paintEvent(QPaintEvent *event)
{
    m_paintArea = event->rect();
    Paint();
    m_paintArea = QRect();
}

void TCustomLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        AdjustBounds();
        update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void TCustomLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TCustomLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Click();
}

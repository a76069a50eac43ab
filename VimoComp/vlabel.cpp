/*
 * Setters store a value; those that change the text's extent call AdjustBounds, which measures by
 * running DoDrawText with DT_CALCRECT on a canvas that has no painter. Paint measures the same way
 * to place the text vertically, then draws with a painter set only for that call. A click is
 * tracked from a left-button press to a release inside the label.
 */
#include "vlabel.h"

#include "vtool.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TCustomLabel::TCustomLabel(QWidget *owner)
    : QWidget(owner)
{
    setFocusPolicy(Qt::NoFocus);
    // The starting size holds until AutoSize measures the text.
    resize(65, 17);
}

void TCustomLabel::SetCaption(const QString &value)
{
    // Equal values return early, avoiding a needless remeasure and repaint.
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
    // Giving a colour drops ParentColor, so Paint fills with it unless Transparent is set.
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
    // crDefault unsets the widget's own cursor, so Qt shows the parent's.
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
        // The canvas has no painter here, so DoDrawText only measures.
        resetCanvas();
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wrapped ? DT_WORDBREAK : 0));
        // The text switched wrapping off: measured again without it.
        if (m_wordWrap == wrapped)
            break;
    }
    int left = x();
    // A label at x 100, 80 wide, whose text measures 50 moves to x 130, keeping its right edge at
    // 180.
    if (m_alignment == TAlignment::taRightJustify)
        left += width() - r.Right;
    setGeometry(left, y(), std::max(r.Right, 0), std::max(r.Bottom, 0));
    m_adjusting = false;
}

void TCustomLabel::Loaded()
{
    // AdjustBounds does nothing while IsLoading, so the size skipped during loading is worked out
    // here.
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
    // Without ShowAccelChar, DT_NOPREFIX draws "&" literally instead of underlining the next
    // character.
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    DrawLabelText(text, r, flags);
}

void TCustomLabel::DrawLabelText(const QString &text, TRect &r, unsigned flags)
{
    TTextCanvas &c = Canvas();
    // Measuring ignores the enabled state, so the one-pixel embossed copy never changes the
    // label's size.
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
    // With a height of 40 and text 16 high, tlCenter moves the text down 12 pixels and tlBottom
    // 24.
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
    // The painter is local to this call, so the canvas must not keep it.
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
    // Only a font change alters the extent; enabled and palette changes just repaint.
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
    // The press flag is cleared and the base handler runs before Click, so a handler starts from a
    // released state.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Click();
}

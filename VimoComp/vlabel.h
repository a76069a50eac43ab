#pragma once

// The label base of the kit's labels: a caption drawn by the label itself,
// sized to its text while AutoSize is on, aligned horizontally (Alignment)
// and vertically (Layout), optionally wrapped at words, with an accelerator
// character, and drawn embossed while disabled. Painting and measuring both
// run through the virtual DoDrawText, so a descendant that draws its text
// differently sizes itself by the same rules. Text is drawn and measured by
// KitDrawText, the kit's text routine over QPainter and QFontMetrics.

#include "VimoCompGlobalCfg.h"
#include "vcanvas.h"
#include "vcolor.h"
#include "vcomponent.h"
#include "vrect.h"
#include "vscreen.h"
#include "vtextdraw.h"

#include <QWidget>

#include <functional>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public QWidget, public TvComponent
{
    Q_OBJECT
public:
    explicit TCustomLabel(QWidget *owner = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    bool AutoSize() const { return m_autoSize; }
    virtual void SetAutoSize(bool value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout value);
    // Without Transparent a label with a colour of its own fills its area
    // with it; a label that takes its parent's colour shows the parent.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &value) { setToolTip(value); }
    // The label's own mouse cursor.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor value);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int value) { move(value, y()); }
    void SetTop(int value) { move(x(), value); }
    void SetWidth(int value) { resize(value, height()); }
    void SetHeight(int value) { resize(width(), value); }

    // The text that is drawn and measured.
    virtual QString GetLabelText();
    // Sizes the label to its text while AutoSize is on (not while loading);
    // a right-aligned label keeps its right edge.
    void AdjustBounds();
    void Loaded() override;

    // Raised by a click: left button pressed and released over the label.
    TNotifyEvent OnClick;

protected:
    // Draws the text in r, or with DT_CALCRECT measures it and leaves the
    // extent in r. The canvas is the label's: its painter is set while
    // painting and empty while measuring.
    virtual void DoDrawText(TRect &r, unsigned flags);
    // Draws or measures the text in the canvas's font and colour; a disabled
    // label is drawn embossed.
    void DrawLabelText(const QString &text, TRect &r, unsigned flags);
    virtual void Paint();
    virtual void Click();

    // The canvas of the current drawing or measuring.
    TTextCanvas &Canvas() { return m_canvas; }
    // The part of the label being painted (empty outside painting): what
    // lies outside it need not be drawn.
    QRect PaintArea() const { return m_paintArea; }
    // The label's font colour, resolved through the style.
    TColor FontColorOf() const;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void resetCanvas();

    QString m_caption;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    TTextLayout m_layout = TTextLayout::tlTop;
    bool m_transparent = false;
    TColor m_color = clBtnFace;
    bool m_parentColor = true;
    bool m_showAccelChar = true;
    TCursor m_cursor = crDefault;
    bool m_pressed = false;
    bool m_adjusting = false;
    TTextCanvas m_canvas;
    QRect m_paintArea;
};

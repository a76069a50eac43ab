/*
 * A label that draws text with simple tags (bold, italic, underline, size, colours, links, tabs,
 * indents), and a hand-cursor label that opens a command. TvHTMLLabel prepares its text in
 * GetLabelText, and DoDrawText sends untagged text through the base label and tagged text through
 * drawTagged. drawTagged gets a layout from layoutOf, which is cached and rebuilt only when one of
 * its inputs changes: paragraphs split into tokens, then measured into lines of items. The drawing
 * passes replay those items on the canvas and rebuild FAnchorInfoList, which mouseMoveEvent and
 * Click use to find the hovered link. TvURLLabel underlines its caption, switches to its hot
 * colour while hovered, and opens FURLCommand on click.
 */
#include "vHTMLLabel.h"

#include "seams.h"
#include "trim.h"
#include "vtool.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

// The paragraph separator that layoutOf splits on; a line feed does not start a paragraph.
const QString CR = QStringLiteral("\r");

} // namespace

// ---- TvHTMLLabel

// The working state of one drawing or measuring of a tagged text.
struct TvHTMLLabel::Drawing
{
    // Measuring builds the layout; Shadow draws the offset copy; Main draws the text and is the
    // only pass that records link rectangles.
    enum Pass { Measuring, Shadow, Main };

    Pass pass = Measuring;
    // While off, colour tags change nothing and links keep the current colour, so the shadow and
    // the measuring passes stay in one colour.
    bool colorEnabled = true;
    // The brush that a closing background tag restores.
    TBrush originalBrush;
    // The font and colour from before the open link.
    std::optional<std::pair<QFont, TColor>> beforeAnchorFont;
    // The link tag that is open, -1 for none.
    int openAnchor = -1;
    // Set while the main pass is inside a link, so DrawTextPart extends that link's rectangle.
    bool isAnchorDraw = false;
    // The record that drawn pieces of the open link extend, -1 for none.
    int anchorRecord = -1;
    // False until the first piece of the current link record is drawn; that piece sets the
    // rectangle instead of widening it.
    bool anchorRecordHasPiece = false;
    // Where lines of the paragraph start. indentCandidate holds what an indent tag marks, and
    // measureParagraph takes it over for the following lines when the text is left-aligned.
    int indent = 0;
    int indentCandidate = 0;
    // The line's width so far while measuring, starting at the indent.
    int x = 0;
    // The tallest piece of the line and the largest ascent, from measuring;
    // the drawing passes place every piece on that baseline.
    int lineHeight = 0;
    int lineAscent = 0;
    // The same for the line's last blank piece, for a line without text.
    int blankHeight = 0;
    int blankAscent = 0;
    // The current line's ascent during drawing; pieces in smaller fonts are lowered by the
    // difference.
    int drawAscent = 0;
};

// Mouse tracking delivers mouseMoveEvent without a pressed button, which hovering over links and
// the close button needs.
TvHTMLLabel::TvHTMLLabel(QWidget *owner)
    : TCustomLabel(owner)
{
    setMouseTracking(true);
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

// adjust is for properties that change the text's size; they resize the label before the repaint.
void TvHTMLLabel::propertyChanged(bool adjust)
{
    if (adjust)
        AdjustBounds();
    update();
}

void TvHTMLLabel::SetCaptionStrings(const QStringList &lines)
{
    FCaptionStrings = lines;
    SetCaption(QString());
    propertyChanged(true);
}

void TvHTMLLabel::SetCaptionSkipEnter(bool value)
{
    FCaptionSkipEnter = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetCaptionSimpleText(bool value)
{
    FCaptionSimpleText = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetFontColor(TColor value)
{
    FFontColor = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetShowText3D(bool value)
{
    FShowText3D = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetShadowColor(TColor value)
{
    FShadowColor = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetAnchorColor(TColor value)
{
    FAnchorColor = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetShadowSize(int value)
{
    FShadowSize = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetShowBeveled(bool value)
{
    FShowBeveled = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetShowCloseButton(bool value)
{
    FShowCloseButton = value;
    propertyChanged(false);
}

void TvHTMLLabel::SetInnerSpace(std::uint8_t value)
{
    FInnerSpace = value;
    propertyChanged(true);
}

void TvHTMLLabel::SetTabGridWidth(std::uint8_t value)
{
    // Values below 1 become 1, so the tab grid always has a positive width.
    FTabGridWidth = std::max<std::uint8_t>(value, 1);
    propertyChanged(true);
}

// Switches to literal mode: caption lines are dropped, only simple-text tags count, and
// GetLabelText returns the caption without line feeds.
void TvHTMLLabel::SetLiteralText(const QString &text)
{
    FLiteral = true;
    FCaptionSimpleText = true;
    // Every character as it stands: an ampersand marks no accelerator.
    SetShowAccelChar(false);
    FCaptionStrings.clear();
    SetCaption(text);
    propertyChanged(true);
}

QString TvHTMLLabel::GetLabelText()
{
    if (FLiteral) {
        // Shown as it stands: paragraphs at line breaks, tabs as tab stops.
        QString t = Caption();
        // Removing line feeds makes a CR LF pair a single paragraph break at its carriage return.
        t.remove(QLatin1Char('\n'));
        return WithoutEmptyParagraphs(t);
    }
    // Resolves a parameter for PrepareLabelText. At design time it shows the name in brackets; at
    // run time OnGetParameter gets the name as an in-out value; with no handler the parameter is
    // empty.
    const auto parameter = [this](const QString &name) {
        if (IsDesigning())
            return QStringLiteral("[") + name + QStringLiteral("]");
        QString value = name;
        if (!OnGetParameter)
            return QString();
        OnGetParameter(this, value);
        return value;
    };
    TPreparedText prepared = PrepareLabelText(
        FCaptionStrings, Caption(), FCaptionSkipEnter, FCaptionSimpleText, parameter);
    if (prepared.NoWordWrap && WordWrap()) {
        SetWordWrap(false);
        // The call that switches wrapping off draws its text through the
        // tagged path once, as the label always has (a simple-text label
        // shows the tag as text).
        prepared.Text += QStringLiteral("<B>");
    }
    return prepared.Text;
}

void TvHTMLLabel::Loaded()
{
    TCustomLabel::Loaded();
    // A label stored without a hint takes its hint from the caption; drawPlain then sets or clears
    // it according to the text's width.
    FCaptionAsHint = Hint().isEmpty();
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

// An explicit FFontColor wins; clNone gives the style's label colour for the font's colour.
TColor TvHTMLLabel::labelTextColor() const
{
    const TColor own = StyleLabelColor(FontColorOf());
    return FFontColor != clNone ? FFontColor : own;
}

// True when the tagged path is needed. Only that path draws 3D text, an explicit font colour and
// the close button, so any of these sends even untagged text through it.
bool TvHTMLLabel::isTagged(const QString &text) const
{
    return FShowText3D || FFontColor != clNone || FShowCloseButton
        || FindFirstHTMLTag(text, FCaptionSimpleText) > 0;
}

void TvHTMLLabel::DoDrawText(TRect &r, unsigned flags)
{
    const QString text = GetLabelText();
    if (text.isEmpty())
        return;
    // DT_CALCRECT asks only for the size: nothing is painted and only the rectangle changes.
    const bool painting = !(flags & DT_CALCRECT);
    QPainter *painter = Canvas().Painter;
    // The bevel is drawn before the text, so the text lies over it: shadow colour along the left
    // and top edges, highlight along the right and bottom. The painter can be null, and then no
    // bevel is drawn.
    if (painting && FShowBeveled && painter) {
        painter->save();
        painter->setPen(ColorToQColor(clBtnShadow, palette()));
        const QPoint shadow[] = { { 0, Height() - 1 }, { 0, 0 }, { Width() - 1, 0 } };
        painter->drawPolyline(shadow, 3);
        painter->setPen(ColorToQColor(clBtnHighlight, palette()));
        const QPoint light[]
            = { { Width() - 1, 0 }, { Width() - 1, Height() - 1 }, { 0, Height() - 1 } };
        painter->drawPolyline(light, 3);
        painter->restore();
    }
    if (isTagged(text))
        drawTagged(r, flags, text);
    else
        drawPlain(r, flags, text);
}

// The base label draws inside the inner space; the rectangle is widened back afterwards, so
// callers get the outer bounds.
void TvHTMLLabel::drawPlain(TRect &r, unsigned flags, const QString &text)
{
    const int inner = FInnerSpace;
    r = { r.Left + inner, r.Top + inner, r.Right - inner, r.Bottom - inner };
    TCustomLabel::DoDrawText(r, flags);
    r = { r.Left - inner, r.Top - inner, r.Right + inner, r.Bottom + inner };
    // The hint holds the whole text only while the text is more than 3 pixels wider than the
    // label, and is cleared otherwise. For example, with Width 100 a 104-pixel text sets it and a
    // 103-pixel text clears it.
    if (!IsDesigning() && FCaptionAsHint && !AutoSize())
        SetHint(KitTextWidth(font(), text) > Width() + 3 ? text : QString());
}

// Lays out the text through the cache. When painting, it draws each line at its aligned x (shadow
// first), then the close button. In both modes it sets rect to the text's extent plus the inner
// space.
void TvHTMLLabel::drawTagged(TRect &rect, unsigned flags, const QString &text)
{
    TTextCanvas &c = Canvas();
    const bool painting = !(flags & DT_CALCRECT);
    const int inner = FInnerSpace;
    const TRect R { rect.Left + inner, rect.Top + inner, rect.Right - inner, rect.Bottom - inner };

    c.Font = font();
    c.FontColor = labelTextColor();
    // The main pass below rebuilds the links; a measuring call leaves the list empty.
    FAnchorInfoList.clear();
    const Layout &layout = layoutOf(text);

    if (painting) {
        Drawing d;
        d.originalBrush = c.Brush;
        // Lines outside the area being painted only keep the state and the
        // links going; they draw nothing.
        const QRect area = PaintArea();
        TRect D = R;
        int total = 0;
        for (const Line &line : layout.lines) {
            int X;
            // Left: the line starts after its indent. Right: the measured width, indent included,
            // ends 1 pixel inside. Centre: centred, but never left of where a left-aligned line
            // would start. For example, with R from 0 to 200, line.x 120 and indent 0, centre
            // gives X = max(40, 1) = 40.
            switch (Alignment()) {
            case TAlignment::taLeftJustify:
                X = R.Left + 1 + line.indent;
                break;
            case TAlignment::taRightJustify:
                X = R.Right - line.x - 1;
                break;
            case TAlignment::taCenter:
            default:
                X = std::max(R.Left + (R.Right - R.Left - line.x) / 2, R.Left + 1 + line.indent);
                break;
            }
            D.Left = X;
            d.drawAscent = line.ascent;
            // A line counts as visible when it touches the paint area, widened by the shadow
            // offset; an empty area means every line is visible.
            const bool visible = area.isEmpty()
                || (D.Top <= area.bottom() + std::abs(FShadowSize)
                    && D.Top + line.height + std::abs(FShadowSize) >= area.top());
            // A disabled label gets an embossed look: a highlight-coloured offset copy, then the
            // text in the shadow colour. 3D text uses FShadowColor for the copy instead.
            if (visible && (!isEnabled() || FShowText3D)) {
                d.colorEnabled = false;
                d.pass = Drawing::Shadow;
                // Font, colour and brush are saved around the shadow pass because its tags change
                // them.
                const QFont shadowFont = c.Font;
                const TColor shadowColor = c.FontColor;
                const TBrush shadowBrush = c.Brush;
                TRect S { D.Left + FShadowSize, D.Top + FShadowSize, D.Right + FShadowSize,
                    D.Bottom + FShadowSize };
                c.FontColor = isEnabled() ? FShadowColor : clBtnHighlight;
                c.Brush.Style = TBrushStyle::bsClear;
                DrawTagLine(d, layout, line, S, true);
                c.Font = shadowFont;
                c.FontColor = shadowColor;
                c.Brush = shadowBrush;
                if (!isEnabled())
                    c.FontColor = clBtnShadow;
            }
            d.colorEnabled = isEnabled();
            d.pass = Drawing::Main;
            TRect M = D;
            DrawTagLine(d, layout, line, M, visible);
            total += line.height;
            D.Top = R.Top + total;
        }
        if (d.beforeAnchorFont)
            endAnchor(d, false);
        // Background tags may have left a solid brush, so the label's own brush is put back before
        // the close button is drawn.
        c.Brush = d.originalBrush;
        if (FShowCloseButton)
            DrawCloseButton(R);
    }

    rect.Left = R.Left;
    rect.Top = R.Top;
    if (!WordWrap())
        rect.Right = R.Left + layout.widest + 2 + inner;
    rect.Bottom = R.Top + layout.total + 2 + inner;
}

// Returns the cached layout while every input that affects measuring is unchanged; any change
// rebuilds paragraphs, tokens, items and lines. The returned reference is valid until the next
// rebuild.
const TvHTMLLabel::Layout &TvHTMLLabel::layoutOf(const QString &text)
{
    Layout &L = FLayout;
    const bool left = Alignment() == TAlignment::taLeftJustify;
    if (L.valid && L.text == text && L.font == font() && L.width == Width()
        && L.wordWrap == WordWrap() && L.inner == FInnerSpace && L.tabGrid == FTabGridWidth
        && L.leftAligned == left && L.simpleText == FCaptionSimpleText)
        return L;
    L = Layout();
    L.text = text;
    L.font = font();
    L.width = Width();
    L.wordWrap = WordWrap();
    L.inner = FInnerSpace;
    L.tabGrid = FTabGridWidth;
    L.leftAligned = left;
    L.simpleText = FCaptionSimpleText;
    L.valid = true;

    // Measured on the canvas, which is put back afterwards.
    TTextCanvas &c = Canvas();
    const QFont savedFont = c.Font;
    const TColor savedColor = c.FontColor;
    const TBrush savedBrush = c.Brush;
    Drawing d;
    d.originalBrush = c.Brush;
    // Measuring ignores colour tags, which change no width.
    d.colorEnabled = false;

    // Paragraphs: every stretch between carriage returns, up to the first
    // empty one; a text of blanks alone has none.
    if (!platform::Trim(text).isEmpty()) {
        for (const QString &paragraph : text.split(CR)) {
            if (paragraph.isEmpty())
                break;
            L.paragraphs.append(paragraph);
        }
    }
    for (int p = 0; p < L.paragraphs.size(); ++p) {
        L.tokens.push_back(tokenize(L.paragraphs[p]));
        measureParagraph(d, L, p);
    }
    if (d.beforeAnchorFont)
        endAnchor(d, true);
    c.Font = savedFont;
    c.FontColor = savedColor;
    c.Brush = savedBrush;
    return L;
}

// Splits a paragraph into text tokens and tag tokens that cover it in order without gaps. Simple
// text looks only for tabs, other text for '<'; a '<' that starts no known tag stays part of the
// text. The link and colour tags extend to the next '>', whose inside becomes the parameter;
// without a '>' such a tag keeps its own length and gets no parameter.
std::vector<TvHTMLLabel::Token> TvHTMLLabel::tokenize(const QString &paragraph) const
{
    std::vector<Token> tokens;
    const qsizetype n = paragraph.size();
    // The next ">" at or after a position, found once for all the tags that
    // look for it.
    qsizetype gtFrom = 0;
    qsizetype gtAt = paragraph.indexOf(QLatin1Char('>'));
    // Because the search starts only grow, a found '>' at or after the start is still the next
    // one, and a failed search stays failed for later starts. So the paragraph is not searched
    // again for every tag.
    const auto nextGt = [&](qsizetype from) {
        if (gtAt >= from || (gtAt < 0 && from >= gtFrom))
            return gtAt;
        gtFrom = from;
        gtAt = paragraph.indexOf(QLatin1Char('>'), from);
        return gtAt;
    };
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype k = pos;
        THTMLTag tag = htNone;
        for (;; ++k) {
            k = paragraph.indexOf(FCaptionSimpleText ? QLatin1Char('\t') : QLatin1Char('<'), k);
            if (k < 0)
                break;
            // MatchHTMLTag sees at most the next 12 characters.
            tag = MatchHTMLTag(paragraph.mid(k, 12), FCaptionSimpleText);
            if (tag != htNone)
                break;
        }
        if (k < 0) {
            tokens.push_back({ int(pos), int(n - pos) });
            break;
        }
        if (k > pos)
            tokens.push_back({ int(pos), int(k - pos) });
        Token t { int(k), HTMLTagLength(tag, FCaptionSimpleText), tag };
        if (tag == htAnchor || tag == htColor || tag == htFontColor || tag == htBgColor) {
            const qsizetype close = nextGt(k + t.length);
            if (close >= 0) {
                t.paramStart = t.start + t.length;
                t.paramLength = int(close) - t.paramStart;
                t.length = int(close) + 1 - t.start;
            }
        }
        tokens.push_back(t);
        pos = t.start + t.length;
    }
    return tokens;
}

// Breaks one paragraph into lines and appends their items and lines to the layout. A line takes
// tokens until the break search finds a text piece that does not fit; that token continues on the
// next line from off. Tags are applied while measuring so that widths use the right font, and they
// are stored as zero-width items for the drawing passes to apply again.
void TvHTMLLabel::measureParagraph(Drawing &d, Layout &L, int p)
{
    TTextCanvas &c = Canvas();
    const QString &paragraph = L.paragraphs[p];
    const std::vector<Token> &tokens = L.tokens[p];
    const int inner = FInnerSpace;
    d.indent = 0;
    d.indentCandidate = 0;
    std::size_t ti = 0;
    int off = 0;
    // The link token that was open when the previous line broke; it is reopened at the start of
    // the next line so the link's font carries on.
    int reopen = -1;
    bool wrap = WordWrap();
    while (ti < tokens.size()) {
        Line line;
        line.paragraph = p;
        line.firstItem = int(L.items.size());
        line.reopen = reopen;
        line.indent = d.indent;
        const std::size_t startTi = ti;
        const int startOff = off;
        d.x = d.indent;
        int left = d.indent;
        d.lineHeight = 0;
        d.lineAscent = 0;
        // A line without text takes its height from the font at its start, unless a blank piece
        // sets it.
        const QFontMetrics &start = measuredFont(c.Font).metrics;
        d.blankHeight = start.height();
        d.blankAscent = start.ascent();
        if (reopen >= 0)
            beginAnchor(d, paragraph, tokens, reopen, true);

        // Measures what shows of a piece and notes its height. The pieces
        // of lines are measured as they are; only the chunks the break
        // search measures (words, mostly) are kept for reuse.
        const auto measure = [&](const QString &shown) {
            MeasuredFont &m = measuredFont(c.Font);
            const int width = m.metrics.horizontalAdvance(shown);
            if (platform::Trim(shown).isEmpty()) {
                d.blankHeight = m.metrics.height();
                d.blankAscent = m.metrics.ascent();
            } else {
                d.lineHeight = std::max(d.lineHeight, m.metrics.height());
                d.lineAscent = std::max(d.lineAscent, m.metrics.ascent());
            }
            d.x += width;
            left += width;
            return width;
        };
        // Where the piece must break to fit the room left on the line, or -1 when it fits or
        // wrapping is off. The room is the label width less the used width, 2 pixels and both
        // inner spaces: for Width 200, inner 2 and left 50 that is 144.
        const auto breakAt = [&](QStringView piece) {
            if (!wrap)
                return -1;
            MeasuredFont &m = measuredFont(c.Font);
            return BreakPosition(piece, Width() - left - 2 - 2 * inner,
                left <= inner + 1 + d.indent, [&m](const QString &s) { return pieceWidth(m, s); });
        };
        // Stores a text item with its width; a token of -1 is the blank at the line's end. The
        // width measured for the break is reused when the stored piece is the same text.
        const auto addText = [&](int token, int from, int length, const QString &measured,
                                 int measuredWidth) {
            MeasuredFont &m = measuredFont(c.Font);
            const QString piece = token < 0 ? QStringLiteral(" ") : paragraph.mid(from, length);
            const int width
                = piece == measured ? measuredWidth : m.metrics.horizontalAdvance(piece);
            L.items.push_back({ token, from, length, width });
        };

        bool broke = false;
        bool endsWithText = false;
        while (ti < tokens.size()) {
            const Token &t = tokens[ti];
            if (t.tag != htNone) {
                ApplyTag(d, paragraph, tokens, int(ti), true);
                L.items.push_back({ int(ti), t.start, t.length, 0 });
                // A tab moves to the next stop of the tab grid. An indent tag marks the current
                // position, less 1 because drawing adds 1 to the left edge, as the start of later
                // lines.
                if (t.tag == htTab) {
                    left = NextTabStop(left, FTabGridWidth);
                    d.x = left;
                } else if (t.tag == htIndent) {
                    d.indentCandidate = left - 1;
                }
                endsWithText = false;
                ++ti;
                continue;
            }
            const QStringView piece = QStringView(paragraph).mid(t.start + off, t.length - off);
            const int b = breakAt(piece);
            if (b < 0) {
                const QString shown = piece.toString();
                addText(int(ti), t.start + off, int(piece.size()), shown, measure(shown));
                endsWithText = true;
                ++ti;
                off = 0;
                continue;
            }
            // The part before the break is trimmed and measured; the rest stays for the next line,
            // with off pointing at it.
            const QString shown = platform::Trim(piece.left(b).toString());
            const int width = measure(shown);
            if (b > 0)
                addText(int(ti), t.start + off, b, shown, width);
            endsWithText = b > 0;
            off += b;
            broke = true;
            break;
        }
        if (!endsWithText) {
            // A line that ends in a tag shows a blank after it.
            if (!broke) {
                const QString blank = QStringLiteral(" ");
                // The blank is measured only if it still fits; otherwise the empty string sets the
                // blank height without adding width.
                measure(breakAt(blank) < 0 ? blank : QString());
            }
            addText(-1, 0, 1, QString(), 0);
        }
        if (d.openAnchor >= 0) {
            // A link open at the line's end goes on on the next line.
            reopen = broke ? d.openAnchor : -1;
            // Closing the link here restores the font from before it; the next line reopens the
            // link.
            endAnchor(d, true);
        } else {
            reopen = -1;
        }
        // wrap stays off for the next attempt, so that line cannot break again and the loop cannot
        // stall.
        if (broke && ti == startTi && off == startOff) {
            // A line that would take nothing shows the rest whole, clipped.
            L.items.resize(line.firstItem);
            ti = startTi;
            off = startOff;
            reopen = line.reopen;
            wrap = false;
            continue;
        }
        wrap = WordWrap();
        line.endItem = int(L.items.size());
        // A line of tags and blanks alone takes the blank's height.
        if (d.lineHeight == 0) {
            d.lineHeight = d.blankHeight;
            d.lineAscent = d.blankAscent;
        }
        line.x = d.x;
        line.height = d.lineHeight;
        line.ascent = d.lineAscent;
        L.lines.push_back(line);
        L.widest = std::max(L.widest, d.x);
        L.total += d.lineHeight;
        // Only left-aligned text carries an indent over to the following lines.
        if (L.leftAligned)
            d.indent = d.indentCandidate;
    }
}

// Replays one line's items. Tags change the canvas as they did while measuring, and text items
// draw at r.Left, which each piece moves on. A link carried over from the previous line is
// reopened first and any open link is closed at the end, matching measureParagraph.
void TvHTMLLabel::DrawTagLine(Drawing &d, const Layout &L, const Line &line, TRect &r, bool visible)
{
    const QString &paragraph = L.paragraphs[line.paragraph];
    const std::vector<Token> &tokens = L.tokens[line.paragraph];
    if (line.reopen >= 0)
        beginAnchor(d, paragraph, tokens, line.reopen, false);
    for (int i = line.firstItem; i < line.endItem; ++i) {
        const Item &item = L.items[i];
        if (item.token >= 0 && tokens[item.token].tag != htNone) {
            const Token &t = tokens[item.token];
            ApplyTag(d, paragraph, tokens, item.token, false);
            if (t.tag == htTab)
                r.Left = NextTabStop(r.Left, FTabGridWidth);
            continue;
        }
        DrawTextPart(d, paragraph, item, r, visible);
    }
    if (d.openAnchor >= 0)
        endAnchor(d, false);
}

// Draws the piece at its measured width, lowered by the difference between the line's ascent and
// the font's, so all pieces share one baseline. For example, with a line ascent of 15 and a small
// font's ascent of 11, the piece starts 4 pixels lower.
void TvHTMLLabel::DrawTextPart(
    Drawing &d, const QString &paragraph, const Item &item, TRect &r, bool visible)
{
    TTextCanvas &c = Canvas();
    const int width = item.width;
    const QFontMetrics &fm = measuredFont(c.Font).metrics;
    TRect cell = r;
    cell.Top = r.Top + std::max(0, d.drawAscent - fm.ascent());
    if (visible) {
        const QString piece
            = item.token < 0 ? QStringLiteral(" ") : paragraph.mid(item.from, item.length);
        KitDrawTextLine(c, piece, cell, width, fm.height(), fm.ascent());
    }
    if (d.isAnchorDraw && d.anchorRecord >= 0 && d.anchorRecord < FAnchorInfoList.size()) {
        // A link of several pieces on one line covers all of them.
        TRect area { r.Left, cell.Top, r.Left + width, cell.Top + fm.height() };
        TRect &rec = FAnchorInfoList[d.anchorRecord].Rect;
        if (!d.anchorRecordHasPiece) {
            rec = area;
            d.anchorRecordHasPiece = true;
        } else {
            rec = { std::min(rec.Left, area.Left), std::min(rec.Top, area.Top),
                std::max(rec.Right, area.Right), std::max(rec.Bottom, area.Bottom) };
        }
    }
    r.Left += width;
}

// Finds or adds the metrics and width table for a font. Fonts are compared by value, so each
// combination of tags gets one entry.
TvHTMLLabel::MeasuredFont &TvHTMLLabel::measuredFont(const QFont &font)
{
    for (MeasuredFont &m : FFonts) {
        if (m.font == font)
            return m;
    }
    FFonts.push_back({ font, QFontMetrics(font), {} });
    return FFonts.back();
}

// Widths are cached per font and text; past 20000 entries the table is emptied whole rather than
// trimmed.
int TvHTMLLabel::pieceWidth(MeasuredFont &font, const QString &piece)
{
    if (const auto it = font.widths.constFind(piece); it != font.widths.constEnd())
        return *it;
    // Texts that come and go would fill the table for ever.
    if (font.widths.size() > 20000)
        font.widths.clear();
    const int width = font.metrics.horizontalAdvance(piece);
    font.widths.insert(piece, width);
    return width;
}

void TvHTMLLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        FFonts.clear();
        FLayout.valid = false;
    }
    TCustomLabel::changeEvent(event);
}

// Changes the canvas for one tag; measure is passed on to the link handling. Closing a big or
// small tag returns to the label's font size rather than going back one step, so nested size tags
// do not unwind one by one. A colour parameter that TagColor cannot read changes nothing.
void TvHTMLLabel::ApplyTag(
    Drawing &d, const QString &paragraph, const std::vector<Token> &tokens, int index, bool measure)
{
    TTextCanvas &c = Canvas();
    const Token &t = tokens[index];
    switch (t.tag) {
    case htBold:
    case htBoldEnd:
        c.Font.setBold(t.tag == htBold);
        break;
    case htItalic:
    case htItalicEnd:
        c.Font.setItalic(t.tag == htItalic);
        break;
    case htUnderline:
    case htUnderlineEnd:
        c.Font.setUnderline(t.tag == htUnderline);
        break;
    case htBig:
        AddFontSizePoints(c.Font, 2);
        break;
    case htSmall:
        AddFontSizePoints(c.Font, -2);
        break;
    case htBigEnd:
    case htSmallEnd:
        CopyFontSize(c.Font, font());
        break;
    case htAnchor:
        beginAnchor(d, paragraph, tokens, index, measure);
        break;
    case htAnchorEnd:
        endAnchor(d, measure);
        break;
    case htColor:
    case htFontColor:
    case htBgColor: {
        if (!d.colorEnabled)
            break;
        const QString param
            = t.paramStart < 0 ? QString() : paragraph.mid(t.paramStart, t.paramLength);
        if (const std::optional<TColor> color = TagColor(param)) {
            if (t.tag == htBgColor) {
                c.Brush.Color = *color;
                c.Brush.Style = TBrushStyle::bsSolid;
            } else {
                c.FontColor = *color;
            }
        }
        break;
    }
    // Closing a colour returns to the label's colour, not to the colour before the tag.
    case htColorEnd:
    case htFontEnd:
        if (d.colorEnabled)
            c.FontColor = labelTextColor();
        break;
    case htBgColorEnd:
        c.Brush = d.originalBrush;
        break;
    case htTab:
    case htIndent:
    case htNone:
        break;
    }
}

// A new link first closes any open one. The font from before the link is kept for endAnchor, and
// the link is underlined. With colours on it is coloured hot when its record index (the list size
// before the append) equals FActAnchorItem, and FAnchorColor overrides both colours.
void TvHTMLLabel::beginAnchor(
    Drawing &d, const QString &paragraph, const std::vector<Token> &tokens, int index, bool measure)
{
    TTextCanvas &c = Canvas();
    const Token &t = tokens[index];
    if (d.openAnchor >= 0 || d.beforeAnchorFont)
        endAnchor(d, measure);
    // Without a ">" no link opens.
    if (t.paramStart < 0)
        return;
    d.openAnchor = index;
    const QString param = paragraph.mid(t.paramStart, t.paramLength);
    d.beforeAnchorFont = std::make_pair(c.Font, c.FontColor);
    c.Font.setUnderline(true);
    if (d.colorEnabled) {
        c.FontColor = FAnchorInfoList.size() == FActAnchorItem ? clHotLight : clHighlight;
        if (FAnchorColor != clNone)
            c.FontColor = FAnchorColor;
    }
    // Only the main pass adds a record. A link that spans lines is reopened on each line, so it
    // gets one record per line.
    if (d.pass == Drawing::Main) {
        d.isAnchorDraw = true;
        FAnchorInfoList.append(AnchorFromParam(param));
        d.anchorRecord = int(FAnchorInfoList.size()) - 1;
        d.anchorRecordHasPiece = false;
    }
}

// Clears the open link and restores the font; outside measuring it also stops extending the link
// record.
void TvHTMLLabel::endAnchor(Drawing &d, bool measure)
{
    TTextCanvas &c = Canvas();
    d.openAnchor = -1;
    if (d.beforeAnchorFont) {
        c.Font = d.beforeAnchorFont->first;
        c.FontColor = d.beforeAnchorFont->second;
        d.beforeAnchorFont.reset();
    }
    if (!measure) {
        d.isAnchorDraw = false;
        d.anchorRecord = -1;
    }
}

// Measures a multiplication sign in the label font and places the button in the top-right corner
// of the inner area, 8 pixels wider and 2 pixels taller than the sign; IsOverCloseButton tests
// that rectangle.
void TvHTMLLabel::DrawCloseButton(const TRect &r)
{
    TTextCanvas &c = Canvas();
    c.Font = font();
    c.FontColor = FontColorOf();
    c.Brush.Style = TBrushStyle::bsClear;
    const QString cross(QChar(0x00D7));
    TRect size = r;
    KitDrawText(c, cross, size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    FActCloseBtnRect = r;
    FActCloseBtnRect.Left = r.Right - (size.Width() + 8);
    FActCloseBtnRect.Bottom = r.Top + size.Height() + 2;
    // Bold while hovered, else regular: the label's other styles stay off.
    c.Font.setBold(FActCloseBtnSel);
    c.Font.setItalic(false);
    c.Font.setUnderline(false);
    c.Font.setStrikeOut(false);
    TRect button = FActCloseBtnRect;
    KitDrawText(c, cross, button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool TvHTMLLabel::IsOverCloseButton(int x, int y) const
{
    return FShowCloseButton && FActCloseBtnRect.Left <= x && x < FActCloseBtnRect.Right
        && FActCloseBtnRect.Top <= y && y < FActCloseBtnRect.Bottom;
}

// Hover changes repaint only the rectangles involved: the close button when its state flips, and
// the old and new links.
void TvHTMLLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool oldSel = FActCloseBtnSel;
    FActCloseBtnSel = IsOverCloseButton(pos.x(), pos.y());
    if (oldSel != FActCloseBtnSel)
        update(FActCloseBtnRect.toQRect());

    const int old = FActAnchorItem;
    FActAnchorItem = AnchorAt(FAnchorInfoList, pos.x(), pos.y());
    // The hand shows over a link; elsewhere the label's own cursor.
    if (FActAnchorItem != -1)
        setCursor(Qt::PointingHandCursor);
    else
        SetCursor(Cursor());
    if (FActAnchorItem != old) {
        // The old index is checked against the list, which may have been rebuilt shorter since it
        // was stored.
        if (old != -1 && old < FAnchorInfoList.size())
            update(FAnchorInfoList[old].Rect.toQRect());
        if (FActAnchorItem != -1)
            update(FAnchorInfoList[FActAnchorItem].Rect.toQRect());
    }
    TCustomLabel::mouseMoveEvent(event);
}

void TvHTMLLabel::leaveEvent(QEvent *event)
{
    SetCursor(Cursor());
    // Leaving clears both hovers and repaints the whole label at once, so no link or button stays
    // hot.
    if (FActCloseBtnSel || FActAnchorItem != -1) {
        FActCloseBtnSel = false;
        FActAnchorItem = -1;
        repaint();
    }
    TCustomLabel::leaveEvent(event);
}

void TvHTMLLabel::Click()
{
    // With no OnCloseButtonClick handler, the close button hides the label.
    if (FActCloseBtnSel) {
        if (OnCloseButtonClick)
            OnCloseButtonClick(this);
        else
            hide();
    }
    // The list may have been rebuilt shorter since the mouse last moved:
    // then the remembered index names no link and the click opens nothing.
    if (FActAnchorItem != -1 && FActAnchorItem < FAnchorInfoList.size()) {
        SetCursor(Cursor());
        const TAnchorInfo link = FAnchorInfoList[FActAnchorItem];
        // HREF links go to the platform shell; other link types go to OnAnchorClick with the link
        // name.
        if (link.LinkType == QLatin1String("HREF")) {
            // Only web and mail addresses open; a file or program never runs.
            if (IsOpenableLink(link.LinkName))
                platform::seams().shellOpen(link.LinkName, QString());
        } else if (OnAnchorClick) {
            OnAnchorClick(this, link.LinkName);
        }
    }
    TCustomLabel::Click();
}

// ---- TvURLLabel

TvURLLabel::TvURLLabel(QWidget *owner)
    : TCustomLabel(owner)
{
    // A hand cursor, and ampersands shown as they are.
    SetCursor(crHandPoint);
    SetShowAccelChar(false);
}

void TvURLLabel::SetFontColor(TColor value)
{
    FFontColor = value;
    update();
}

void TvURLLabel::SetHotColor(TColor value)
{
    FHotColor = value;
    update();
}

void TvURLLabel::SetURLCommand(const QString &value)
{
    // A hint that still shows the old command follows the new one; a hint set any other way is
    // kept.
    if (Hint() == FURLCommand)
        SetHint(value);
    FURLCommand = value;
}

void TvURLLabel::Loaded()
{
    TCustomLabel::Loaded();
    if (!IsDesigning() && Hint().isEmpty())
        SetHint(FURLCommand);
    // The parent's font, whatever font the label was stored with.
    setFont(QFont());
}

void TvURLLabel::DoDrawText(TRect &r, unsigned flags)
{
    QString text = GetLabelText();
    // While measuring, an empty text measures as a blank, so the label keeps one line's height.
    if ((flags & DT_CALCRECT) && text.isEmpty())
        text = QStringLiteral(" ");
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    TTextCanvas &c = Canvas();
    c.Font = font();
    c.Font.setUnderline(true);
    // FMouseOver is set by enterEvent and cleared by leaveEvent.
    c.FontColor = FMouseOver ? FHotColor : FFontColor;
    DrawLabelText(text, r, flags);
}

void TvURLLabel::Click()
{
    TCustomLabel::Click();
    // The base click runs first; then the command, when set, opens through the platform shell.
    if (!FURLCommand.isEmpty())
        platform::seams().shellOpen(FURLCommand, QString());
}

void TvURLLabel::enterEvent(QEnterEvent *event)
{
    TCustomLabel::enterEvent(event);
    FMouseOver = true;
    update();
}

void TvURLLabel::leaveEvent(QEvent *event)
{
    TCustomLabel::leaveEvent(event);
    FMouseOver = false;
    update();
}

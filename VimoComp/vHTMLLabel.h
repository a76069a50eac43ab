#pragma once

// Two labels of the kit.
//
// TvHTMLLabel shows its text with a small tag language: bold, italic,
// underline, bigger and smaller type, font and background colours, tab
// stops, a hanging indent and links; named parameters whose values the owner
// supplies; a shadow copy of the text, a sunken bevel, an inner margin and a
// close button. Text without tags goes through the label base's ordinary
// drawing. The kit's message and input dialogs show every line as one.
//
// TvURLLabel is a hyperlink label: underlined, in a colour that changes under
// the mouse, with the hand cursor; a click opens its command.
//
// The rules (text preparation, tag scanning, colours, wrapping, tab stops,
// the link hit test) are plain functions below, used by the label.

#include "VimoCompGlobalCfg.h"
#include "vlabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// ---- rules

// The numbers of the tags, in the order they are tried.
enum THTMLTag {
    htNone = 0,
    htBold = 1,
    htBoldEnd,
    htItalic,
    htItalicEnd,
    htUnderline,
    htUnderlineEnd,
    htBig,
    htBigEnd,
    htSmall,
    htSmallEnd,
    htAnchor, // "<A", with a parameter
    htAnchorEnd,
    htColor, // with a parameter
    htColorEnd,
    htFontColor, // with a parameter
    htFontEnd,
    htBgColor, // with a parameter
    htBgColorEnd,
    htTab,
    htIndent,
};

// The tag texts, indexed by tag number (index 0 is empty).
const QStringList &HTMLTagList();

// Position (1-based) of the first tag in s, 0 for none. A simple-text label
// interprets no tags; its tab characters still act as tab stops.
int FindFirstHTMLTag(const QString &s, bool simpleText);
// The tag that s begins with (letter case ignored), htNone for none.
THTMLTag MatchHTMLTag(const QString &s, bool simpleText);
// The length of the tag's text at the front of s.
int HTMLTagLength(THTMLTag tag, bool simpleText);

// Takes the parameter of a tag whose text (tagLength characters) begins s:
// the text up to the first ">" after it, which is cut out of s together with
// the ">". Without a ">" the parameter is empty and s stays.
QString TakeTagParam(QString &s, int tagLength);

// The colour a colour tag names: "#" and up to six hexadecimal digits RRGGBB
// (anything else after "#" is black), else the colour whose identifier is
// "cl" + the parameter (named, system and web colours, letter case ignored).
// None when the name is unknown; the parameter is taken as it stands.
std::optional<TColor> TagColor(const QString &param);

// The link record of a drawn link piece.
class TAnchorInfo
{
public:
    QString LinkType; // before the first "=", trimmed and upper-cased
    QString LinkName; // after it, trimmed (the whole parameter without "=")
    TRect Rect;
};
// A link record from a link tag's parameter.
TAnchorInfo AnchorFromParam(const QString &param);
// Whether the point lies strictly inside the rectangle.
bool PointInLink(const TRect &r, int x, int y);
// The index of the first record whose area holds the point, -1 for none.
int AnchorAt(const QList<TAnchorInfo> &anchors, int x, int y);
// Whether a link's target may be opened on the desktop: only web and mail
// addresses are, never files, programs or other schemes.
bool IsOpenableLink(const QString &target);

// The next tab stop strictly right of x.
int NextTabStop(int x, int tabGridWidth);

// Whether a character ends a piece that may be broken after it.
bool IsBreakChar(QChar c);
// Where a piece that starts at `left` breaks, given a width function and the
// room left: the number of characters that stay on the line (the piece
// itself, trimmed, is what stays), or -1 when the piece fits or must not be
// broken. atLineStart: the piece begins the line, so a word too long for the
// line is cut rather than moved to the next line.
struct TPieceBreak
{
    QString Shown; // what stays on this line
    QString Rest; // what goes on to the next line
};
TPieceBreak BreakPiece(const QString &piece, int room, bool atLineStart,
    const std::function<int(const QString &)> &width);
// The same as a position: how many characters of the piece stay on this
// line (what shows is them, trimmed), -1 when the piece fits or is shown
// whole. Costs about what the line holds, however long the piece is.
int BreakPosition(QStringView piece, int room, bool atLineStart,
    const std::function<int(const QString &)> &width);

// The text a label shows, prepared from its lines or caption: parameters
// filled in, "<NOWORDWRAP>" removed (NoWordWrap tells it was there), tabs as
// tab tags, line feeds dropped, "<BR>" as a paragraph break, no empty
// paragraph. Carriage returns separate the paragraphs of the result.
struct TPreparedText
{
    QString Text;
    bool NoWordWrap = false;
};
TPreparedText PrepareLabelText(const QStringList &captionStrings, const QString &caption,
    bool skipEnter, bool simpleText, const std::function<QString(const QString &name)> &parameter);

// The paragraphs (between carriage returns) of the text, none of them
// empty: a text that begins with a break, or two breaks in a row, get a
// paragraph of one space.
QString WithoutEmptyParagraphs(QString text);

// ---- the tag label

// Supplies a parameter's value: name on entry, value on return.
using TGetParameter = std::function<void(QObject *sender, QString &paramStr)>;

class TvHTMLLabel : public TCustomLabel
{
    Q_OBJECT
public:
    explicit TvHTMLLabel(QWidget *owner = nullptr);

    // Multi-line text, used instead of Caption while it holds more than blanks.
    const QStringList &CaptionStrings() const { return m_captionStrings; }
    // Takes the lines and empties Caption.
    void SetCaptionStrings(const QStringList &lines);
    // Line breaks of the text become spaces; only "<BR>" breaks a line.
    bool CaptionSkipEnter() const { return FCaptionSkipEnter; }
    void SetCaptionSkipEnter(bool value);
    // Tags are shown as text, not interpreted.
    bool CaptionSimpleText() const { return FCaptionSimpleText; }
    void SetCaptionSimpleText(bool value);
    // Text colour instead of the font's; clNone: the font's.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    bool ShowText3D() const { return FShowText3D; }
    void SetShowText3D(bool value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    // Colour of every link; clNone: the hover-dependent colours.
    TColor AnchorColor() const { return FAnchorColor; }
    void SetAnchorColor(TColor value);
    int ShadowSize() const { return FShadowSize; }
    void SetShadowSize(int value);
    bool ShowBeveled() const { return FShowBeveled; }
    void SetShowBeveled(bool value);
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool value);
    // Margin in pixels inside the label's edges.
    std::uint8_t InnerSpace() const { return FInnerSpace; }
    void SetInnerSpace(std::uint8_t value);
    // Distance between tab stops; 0 is stored as 1.
    std::uint8_t TabGridWidth() const { return FTabGridWidth; }
    void SetTabGridWidth(std::uint8_t value);

    // A link whose type is not HREF was clicked.
    TAnchorClickEvent OnAnchorClick;
    TGetParameter OnGetParameter;
    // The close button was clicked; unassigned: the label hides itself.
    TNotifyEvent OnCloseButtonClick;

    QString GetLabelText() override;
    void Loaded() override;

    // The links of the last painting, in drawing order.
    const QList<TAnchorInfo> &Anchors() const { return m_anchors; }
    // The index of the link under the mouse, -1 for none.
    int HoveredAnchor() const { return actAnchorItem; }
    bool CloseButtonHovered() const { return actCloseBtnSel; }
    TRect CloseButtonRect() const { return actCloseBtnRect; }

    // A text that came from outside the program is shown as it stands: no
    // tag, parameter or line-break code in it acts. Not a stored property.
    void SetLiteralText(const QString &text);

protected:
    void DoDrawText(TRect &r, unsigned flags) override;
    void Click() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Drawing;
    // A font the text was measured in, with the widths of the pieces
    // measured in it: measuring and painting measure the same pieces.
    struct MeasuredFont
    {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> widths;
    };
    MeasuredFont &measuredFont(const QFont &font);
    static int pieceWidth(MeasuredFont &font, const QString &piece);
    // Whether the text takes the tagged path.
    bool isTagged(const QString &text) const;
    void drawPlain(TRect &r, unsigned flags, const QString &text);
    void drawTagged(TRect &r, unsigned flags, const QString &text);

    // A paragraph is split once into text and tags; a tag with a parameter
    // spans up to its ">" (paramStart -1: it has none).
    struct Token
    {
        int start = 0;
        int length = 0;
        THTMLTag tag = htNone;
        int paramStart = -1;
        int paramLength = 0;
    };
    // What a visual line holds, in order: tags, and pieces of text with
    // their widths (token -1: the blank after a line that ends in a tag).
    struct Item
    {
        int token;
        int from;
        int length;
        int width;
    };
    struct Line
    {
        int paragraph = 0;
        int firstItem = 0;
        int endItem = 0;
        int reopen = -1; // the link tag that continues from the line before
        int x = 0; // width
        int height = 0;
        int ascent = 0;
        int indent = 0;
    };
    // The visual lines of a text, kept until the text, the font, the width
    // or a setting of the layout changes: painting again (a link under the
    // mouse) only draws.
    struct Layout
    {
        bool valid = false;
        QString text;
        QFont font;
        int width = -1;
        bool wordWrap = false;
        int inner = 0;
        int tabGrid = 0;
        bool leftAligned = true;
        bool simpleText = false;
        QStringList paragraphs;
        std::vector<std::vector<Token>> tokens;
        std::vector<Item> items;
        std::vector<Line> lines;
        int widest = 0;
        int total = 0;
    };
    const Layout &layoutOf(const QString &text);
    std::vector<Token> tokenize(const QString &paragraph) const;
    void measureParagraph(Drawing &d, Layout &layout, int paragraph);
    void drawLine(Drawing &d, const Layout &layout, const Line &line, TRect &r, bool visible);
    void applyToken(Drawing &d, const QString &paragraph, const std::vector<Token> &tokens,
        int index, bool measure);
    void beginAnchor(Drawing &d, const QString &paragraph, const std::vector<Token> &tokens,
        int index, bool measure);
    void endAnchor(Drawing &d, bool measure);
    void drawCloseButton(const TRect &r);
    bool isOverCloseButton(int x, int y) const;
    TColor labelTextColor() const;
    void propertyChanged(bool adjust);

    QStringList m_captionStrings;
    bool FCaptionSkipEnter = false;
    bool FCaptionSimpleText = false;
    TColor FFontColor = clNone;
    bool FShowText3D = false;
    TColor FShadowColor = clBtnShadow;
    TColor FAnchorColor = clNone;
    int FShadowSize = 1;
    bool FShowBeveled = false;
    bool FShowCloseButton = false;
    std::uint8_t FInnerSpace = 0;
    std::uint8_t FTabGridWidth = 30;

    bool ACaptionAsHint = false;
    bool m_literal = false;
    QList<TAnchorInfo> m_anchors;
    std::vector<MeasuredFont> m_fonts;
    Layout m_layout;
    int actAnchorItem = -1;
    TRect actCloseBtnRect;
    bool actCloseBtnSel = false;
};

// ---- the link label

class TvURLLabel : public TCustomLabel
{
    Q_OBJECT
public:
    explicit TvURLLabel(QWidget *owner = nullptr);

    // Colour while the mouse is not over the label.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    // Colour while the mouse is over it.
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor value);
    // What a click opens (an address or a file); empty: nothing.
    QString URLCommand() const { return FURLCommand; }
    // The hint follows the command as long as it equals the previous one.
    void SetURLCommand(const QString &value);
    bool MouseOver() const { return m_mouseOver; }

    // The hint becomes the command when it is empty; the label takes its
    // parent's font.
    void Loaded() override;

protected:
    void DoDrawText(TRect &r, unsigned flags) override;
    // OnClick first, then the command opens.
    void Click() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TColor FFontColor = clHighlight;
    TColor FHotColor = clHotLight;
    QString FURLCommand;
    bool m_mouseOver = false;
};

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
// the link hit test) are plain functions of vhtmltags, used by the label.

#include "VimoCompGlobalCfg.h"
#include "vhtmltags.h"
#include "vlabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// ---- the tag label

// Supplies a parameter's value: name on entry, value on return.
using TGetParameter = std::function<void(QObject *sender, QString &paramStr)>;

class TvHTMLLabel : public TCustomLabel
{
    Q_OBJECT
public:
    explicit TvHTMLLabel(QWidget *owner = nullptr);

    // Multi-line text, used instead of Caption while it holds more than blanks.
    const QStringList &CaptionStrings() const { return FCaptionStrings; }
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
    const QList<TAnchorInfo> &Anchors() const { return FAnchorInfoList; }
    // The index of the link under the mouse, -1 for none.
    int HoveredAnchor() const { return FActAnchorItem; }
    bool CloseButtonHovered() const { return FActCloseBtnSel; }
    TRect CloseButtonRect() const { return FActCloseBtnRect; }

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
    // One drawing pass (shadow or main) over a measured line; `visible`
    // false only keeps the state and the links going.
    void DrawTagLine(Drawing &d, const Layout &layout, const Line &line, TRect &r, bool visible);
    // Draws one piece of text without tags at r's left edge, extends the
    // open link's area by it and moves r's left edge past it.
    void DrawTextPart(
        Drawing &d, const QString &paragraph, const Item &item, TRect &r, bool visible);
    // Carries out a tag's effect on the drawing state.
    void ApplyTag(Drawing &d, const QString &paragraph, const std::vector<Token> &tokens,
        int index, bool measure);
    void beginAnchor(Drawing &d, const QString &paragraph, const std::vector<Token> &tokens,
        int index, bool measure);
    void endAnchor(Drawing &d, bool measure);
    void DrawCloseButton(const TRect &r);
    bool IsOverCloseButton(int x, int y) const;
    TColor labelTextColor() const;
    void propertyChanged(bool adjust);

    QStringList FCaptionStrings;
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

    bool FCaptionAsHint = false;
    bool FLiteral = false;
    QList<TAnchorInfo> FAnchorInfoList;
    std::vector<MeasuredFont> FFonts;
    Layout FLayout;
    int FActAnchorItem = -1;
    TRect FActCloseBtnRect;
    bool FActCloseBtnSel = false;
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
    bool MouseOver() const { return FMouseOver; }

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
    bool FMouseOver = false;
};

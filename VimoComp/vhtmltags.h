#pragma once

// The rules of the tag label's language as plain functions: preparing a
// label's text (parameters, line breaks, tabs), finding and matching tags,
// tag parameters and colours, link records and their hit test, tab stops and
// where a piece of text breaks at the end of a line.

#include "vcolor.h"
#include "vrect.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

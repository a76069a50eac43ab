#include "vhtmltags.h"

#include "trim.h"
#include "vtool.h"

#include <QUrl>

#include <algorithm>

namespace {

const QString CR = QStringLiteral("\r");

QString upper(const QString &s)
{
    return platform::UpperSameLength(s);
}

// Every occurrence of an upper-case pattern, found without regard to case,
// left to right and without overlap, replaced: one pass over the text.
QString replaceNoCase(const QString &text, const QString &pattern, const QString &with)
{
    const QString hay = upper(text);
    qsizetype k = hay.indexOf(pattern);
    if (k < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (; k >= 0; k = hay.indexOf(pattern, from)) {
        result += QStringView(text).mid(from, k - from);
        result += with;
        from = k + pattern.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace

const QStringList &HTMLTagList()
{
    static const QStringList tags {
        QString(),
        QStringLiteral("<B>"),
        QStringLiteral("</B>"),
        QStringLiteral("<I>"),
        QStringLiteral("</I>"),
        QStringLiteral("<U>"),
        QStringLiteral("</U>"),
        QStringLiteral("<BIG>"),
        QStringLiteral("</BIG>"),
        QStringLiteral("<SMALL>"),
        QStringLiteral("</SMALL>"),
        QStringLiteral("<A"),
        QStringLiteral("</A>"),
        QStringLiteral("<COLOR="),
        QStringLiteral("</COLOR>"),
        QStringLiteral("<FONT COLOR="),
        QStringLiteral("</FONT>"),
        QStringLiteral("<BGCOLOR="),
        QStringLiteral("</BGCOLOR>"),
        QStringLiteral("<TAB>"),
        QStringLiteral("<INDENT>"),
    };
    return tags;
}

int FindFirstHTMLTag(const QString &s, bool simpleText)
{
    if (simpleText) {
        const qsizetype k = s.indexOf(QLatin1Char('\t'));
        return k < 0 ? 0 : int(k) + 1;
    }
    // Every tag begins with "<" and is at most 12 characters long: only
    // those places need a look, and only that much of them.
    for (qsizetype k = s.indexOf(QLatin1Char('<')); k >= 0;
         k = s.indexOf(QLatin1Char('<'), k + 1)) {
        if (MatchHTMLTag(s.mid(k, 12), false) != htNone)
            return int(k) + 1;
    }
    return 0;
}

THTMLTag MatchHTMLTag(const QString &s, bool simpleText)
{
    if (simpleText)
        return s.startsWith(QLatin1Char('\t')) ? htTab : htNone;
    if (!s.startsWith(QLatin1Char('<')))
        return htNone;
    // The longest tag text is 12 characters.
    const QString head = upper(s.left(12));
    const QStringList &tags = HTMLTagList();
    for (int i = htBold; i <= htIndent; ++i) {
        if (head.startsWith(tags[i]))
            return THTMLTag(i);
    }
    return htNone;
}

int HTMLTagLength(THTMLTag tag, bool simpleText)
{
    if (tag <= htNone || tag > htIndent)
        return 0;
    return simpleText ? 1 : int(HTMLTagList()[tag].size());
}

QString TakeTagParam(QString &s, int tagLength)
{
    const qsizetype close = s.indexOf(QLatin1Char('>'), tagLength);
    if (close < 0)
        return QString();
    const QString param = s.mid(tagLength, close - tagLength);
    s.remove(tagLength, close - tagLength + 1);
    return param;
}

std::optional<TColor> TagColor(const QString &param)
{
    if (param.startsWith(QLatin1Char('#'))) {
        // Hexadecimal digits only: no blank, sign or "0x" before them.
        const QString digits = param.mid(1, 6);
        const bool hex
            = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                  return c.isDigit()
                      || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'));
              });
        bool ok = false;
        const uint v = hex ? digits.toUInt(&ok, 16) : 0;
        if (!ok)
            return clBlack;
        return RGBColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    TColor c;
    if (IdentToColor(QStringLiteral("cl") + param, c))
        return c;
    return std::nullopt;
}

TAnchorInfo AnchorFromParam(const QString &param)
{
    TAnchorInfo a;
    const qsizetype eq = param.indexOf(QLatin1Char('='));
    if (eq < 0) {
        a.LinkName = platform::Trim(param);
    } else {
        a.LinkType = upper(platform::Trim(param.left(eq)));
        a.LinkName = platform::Trim(param.mid(eq + 1));
    }
    return a;
}

bool PointInLink(const TRect &r, int x, int y)
{
    return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}

int AnchorAt(const QList<TAnchorInfo> &anchors, int x, int y)
{
    for (qsizetype i = 0; i < anchors.size(); ++i) {
        if (PointInLink(anchors[i].Rect, x, y))
            return int(i);
    }
    return -1;
}

bool IsOpenableLink(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

int NextTabStop(int x, int tabGridWidth)
{
    const int grid = std::max(tabGridWidth, 1);
    // Division toward zero: a stop left of 0 still moves right.
    return (x / grid + 1) * grid;
}

bool IsBreakChar(QChar c)
{
    static const QString breakChars = QStringLiteral(" ._-/\\@#$&|");
    return breakChars.contains(c);
}

int BreakPosition(
    QStringView piece, int room, bool atLineStart, const std::function<int(const QString &)> &width)
{
    // The piece is walked in chunks that end after a break character (at
    // most 64 characters each), adding their widths, so a line costs about
    // what it shows, however long the piece is. Only the chunk where the
    // room runs out is searched character by character.
    constexpr qsizetype chunkMax = 64;
    const qsizetype n = piece.size();
    int x = 0;
    int b = -1; // 1-based position of the last break character seen
    for (qsizetype pos = 0; pos < n;) {
        qsizetype end = pos;
        while (end < n && end - pos < chunkMax) {
            if (IsBreakChar(piece[end++]))
                break;
        }
        const int w = width(piece.mid(pos, end - pos).toString());
        if (x + w <= room) {
            if (IsBreakChar(piece[end - 1]))
                b = int(end);
            x += w;
            pos = end;
            continue;
        }
        // i: the first character (1-based) that does not fit; prefix widths
        // grow with their length, so a binary search finds it.
        qsizetype low = 1;
        qsizetype high = end - pos;
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            if (x + width(piece.mid(pos, mid).toString()) > room)
                high = mid;
            else
                low = mid + 1;
        }
        const int i = int(pos + low);
        if (IsBreakChar(piece[i - 1]))
            b = i;
        // A first character that does not fit at the line's start is shown
        // whole: nothing smaller could go on the line.
        if (i == 1 && atLineStart)
            return -1;
        if (b == -1)
            b = atLineStart ? i - 1 : 0;
        return b;
    }
    return -1;
}

TPieceBreak BreakPiece(const QString &piece, int room, bool atLineStart,
    const std::function<int(const QString &)> &width)
{
    const int b = BreakPosition(piece, room, atLineStart, width);
    if (b < 0)
        return { piece, QString() };
    return { platform::Trim(piece.left(b)), piece.mid(b) };
}

TPreparedText PrepareLabelText(const QStringList &captionStrings, const QString &caption,
    bool skipEnter, bool simpleText, const std::function<QString(const QString &name)> &parameter)
{
    TPreparedText result;
    QString t = platform::trimControlRight(captionStrings.join(QStringLiteral("\r\n"))).toString();
    if (t.isEmpty())
        t = caption;

    const QString var = QStringLiteral("<VAR>");
    const QString varEnd = QStringLiteral("</VAR>");
    for (int from = 1;;) {
        const int open = PosFrom(var, t, from, false);
        if (open == 0)
            break;
        const int close = PosFrom(varEnd, t, open + int(var.size()), false);
        if (close == 0)
            break;
        const QString name = t.mid(open - 1 + var.size(), close - open - var.size());
        // A value cannot start another substitution: the search goes on
        // behind it, so a value that rebuilds a tag once its own tags are
        // gone shows that tag as text.
        const QString value = DeleteAll(varEnd, DeleteAll(var, parameter(name), false), false);
        t.replace(open - 1, close - open + varEnd.size(), value);
        from = open + int(value.size());
    }

    const QString noWrap = QStringLiteral("<NOWORDWRAP>");
    const QString unwrapped = replaceNoCase(t, noWrap, QString());
    result.NoWordWrap = unwrapped.size() != t.size();
    t = unwrapped;

    // A simple-text label keeps its tabs: they are its only tab stops.
    if (!simpleText)
        t.replace(QLatin1Char('\t'), QStringLiteral("<TAB>"));
    t.remove(QLatin1Char('\n'));
    const QString br = QStringLiteral("<BR>");
    if (skipEnter) {
        t = replaceNoCase(t, br + CR, br);
        t.replace(CR, QStringLiteral(" "));
    }
    result.Text = WithoutEmptyParagraphs(replaceNoCase(t, br, CR));
    return result;
}

QString WithoutEmptyParagraphs(QString text)
{
    if (text.startsWith(CR))
        text.prepend(QLatin1Char(' '));
    while (text.contains(QStringLiteral("\r\r")))
        text.replace(QStringLiteral("\r\r"), QStringLiteral("\r \r"));
    return text;
}

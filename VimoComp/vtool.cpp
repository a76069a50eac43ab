/*
 * Answers style questions about the running application, scales pixel sizes by screen density, and
 * provides 1-based text search, token and replacement routines, plus menu item, cursor and folder
 * helpers. The style routines yield a null style, or the caller's own colour, when the application
 * object is not a QApplication, so a non-GUI core application can call them. PosFrom is the single
 * search step: the token, between and replace routines call it and convert its 1-based result to
 * QString's 0-based offsets. Case-insensitive search runs on folded copies, and positions found
 * there are used to index the original string, so folding must keep the length.
 */
#include "vtool.h"

#include "arith.h"
#include "seams.h"
#include "trim.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>

#include <stdexcept>

// qobject_cast fails for a plain QCoreApplication or when no application exists, and
// QApplication::style() is only asked in the GUI case.
QStyle *StyleSvc()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style()
                                                                      : nullptr;
}

bool StyleSvcEnabled()
{
    return StyleSvc() != nullptr;
}

// Only a non-empty application-wide style sheet counts as a custom style; a style sheet set on
// single widgets is not seen here.
bool IsCustomStyleActive()
{
    return StyleSvcEnabled() && !qApp->styleSheet().isEmpty();
}

// Without a custom style the caller's colour comes back unchanged. Otherwise the application
// palette decides: a disabled label gets the disabled WindowText colour, button text gets
// ButtonText, and every other element gets WindowText.
TColor StyleColorForFont(TColor color, TStyleFont element)
{
    if (!IsCustomStyleActive())
        return color;
    const QPalette pal = QApplication::palette();
    switch (element) {
    case TStyleFont::sfTextLabelDisabled:
        return QColorToColor(pal.color(QPalette::Disabled, QPalette::WindowText));
    case TStyleFont::sfButtonTextNormal:
        return QColorToColor(pal.color(QPalette::ButtonText));
    case TStyleFont::sfTextLabelNormal:
    case TStyleFont::sfWindowTextNormal:
    case TStyleFont::sfPanelTextNormal:
        break;
    }
    return QColorToColor(pal.color(QPalette::WindowText));
}

TColor StyleLabelColor(TColor color)
{
    return StyleColorForFont(color, TStyleFont::sfTextLabelNormal);
}

// For example, at 144 pixels per inch, 11 becomes 1584 / 96 = 16.5, which rounds to 16; at 120
// pixels per inch it is 13.75, which rounds to 14.
int ScaleByPPI(int x)
{
    // The product is taken in 64 bits so a large size cannot wrap.
    return platform::roundHalfEven(
        static_cast<long double>(static_cast<std::int64_t>(x) * Screen::PixelsPerInch()) / 96);
}

// At 96 pixels per inch this sets 11 px. At 144 pixels per inch -11 scales to -16.5, which rounds
// to -16, giving a 16 px font.
void SetDlgFontHeight(QFont &font)
{
    // A negative height is the character height without internal leading:
    // the font's pixel size.
    font.setPixelSize(-ScaleByPPI(-11));
}

namespace {

QString folded(const QString &s, bool caseSensitive)
{
    return caseSensitive ? s : platform::UpperSameLength(s);
}

} // namespace

// A start below 1 is treated as 1, and an empty sub or a start past the end gives 0. For example,
// PosFrom("b", "abcb", 3, true) searches from offset 2, finds offset 3 and returns 4.
int PosFrom(const QString &sub, const QString &s, int start, bool caseSensitive)
{
    if (start < 1)
        start = 1;
    if (sub.isEmpty() || start > s.size())
        return 0;
    const qsizetype k = folded(s, caseSensitive).indexOf(folded(sub, caseSensitive), start - 1);
    return k < 0 ? 0 : static_cast<int>(k) + 1;
}

// Token 1 is the text up to the first separator; a number of 0 also gives the first token, because
// the loop does not run. For example, GetToken("a,b,c", ",", 2, true) moves start to 3, finds the
// next "," at 4 and returns "b". A token number past the last separator returns empty, and so does
// any text that platform::Trim leaves empty.
QString GetToken(
    const QString &s, const QString &separator, std::uint8_t number, bool caseSensitive)
{
    if (platform::Trim(s).isEmpty())
        return QString();
    int start = 1;
    for (int i = 2; i <= number; ++i) {
        const int k = PosFrom(separator, s, start, caseSensitive);
        if (k == 0)
            return QString();
        start = k + static_cast<int>(separator.size());
    }
    int end = PosFrom(separator, s, start, caseSensitive);
    if (end == 0)
        end = static_cast<int>(s.size()) + 1;
    return s.mid(start - 1, end - start);
}

// An empty or missing separator hands back the whole text and leaves s empty. For example, "a;b;c"
// with ";" returns "a" and leaves "b;c".
QString CutToken(QString &s, const QString &separator, bool caseSensitive)
{
    const int k = PosFrom(separator, s, 1, caseSensitive);
    if (k == 0) {
        QString all = s;
        s.clear();
        return all;
    }
    const QString token = s.left(k - 1);
    s = s.mid(k - 1 + separator.size());
    return token;
}

// The end marker is searched only behind the start marker, so the two cannot overlap. For example,
// "<" and ">" in "x<ab>y" give "<ab", or "ab" with stripStart; the end marker itself is never
// included.
QString GetBetween(const QString &startMarker, const QString &endMarker, const QString &s,
    bool caseSensitive, bool stripStart)
{
    const int k1 = PosFrom(startMarker, s, 1, caseSensitive);
    if (k1 == 0)
        return QString();
    const int k2 = PosFrom(endMarker, s, k1 + static_cast<int>(startMarker.size()), caseSensitive);
    if (k2 == 0)
        return QString();
    QString part = s.mid(k1 - 1, k2 - k1);
    if (stripStart)
        part = part.mid(startMarker.size());
    return part;
}

// Matches are removed left to right without overlapping: deleting "aa" from "aaa" leaves "a". An
// empty sub returns the text unchanged.
QString DeleteAll(const QString &sub, const QString &s, bool caseSensitive)
{
    if (sub.isEmpty())
        return s;
    const QString hay = folded(s, caseSensitive);
    const QString needle = folded(sub, caseSensitive);
    QString result;
    result.reserve(s.size());
    qsizetype from = 0;
    for (qsizetype k = hay.indexOf(needle, from); k >= 0; k = hay.indexOf(needle, from)) {
        result += QStringView(s).mid(from, k - from);
        from = k + needle.size();
    }
    result += QStringView(s).mid(from);
    return result;
}

// An empty oldText never matches, because PosFrom returns 0 for it, so the text comes back
// unchanged.
QString ReplaceSubStr(const QString &oldText, const QString &newText, const QString &s,
    bool replaceAll, bool caseSensitive)
{
    QString r = s;
    int start = 1;
    for (;;) {
        const int k = PosFrom(oldText, r, start, caseSensitive);
        if (k == 0)
            break;
        r.replace(k - 1, oldText.size(), newText);
        if (!replaceAll)
            break;
        // Go on behind the inserted text, so a new text holding the old one
        // cannot loop.
        start = k + static_cast<int>(newText.size());
    }
    return r;
}

// The span runs from the start marker up to the end marker, and includes the end marker when
// includeEnd is set. For example, "[" and "]" with "Y" in "a[x]b" give "aYb" with includeEnd and
// "aY]b" without it. If either marker is missing the loop stops, and everything replaced so far
// stays replaced.
QString ReplaceBetween(const QString &startMarker, const QString &endMarker, const QString &newText,
    const QString &s, bool includeEnd, bool replaceAll, bool caseSensitive)
{
    QString r = s;
    int start = 1;
    for (;;) {
        const int k1 = PosFrom(startMarker, r, start, caseSensitive);
        if (k1 == 0)
            break;
        int k2 = PosFrom(endMarker, r, k1 + static_cast<int>(startMarker.size()), caseSensitive);
        if (k2 == 0)
            break;
        if (includeEnd)
            k2 += static_cast<int>(endMarker.size());
        r.replace(k1 - 1, k2 - k1, newText);
        if (!replaceAll)
            break;
        // The next search begins behind the inserted text, so a replacement that contains a marker
        // is not matched again.
        start = k1 + static_cast<int>(newText.size());
    }
    return r;
}

// Without a QApplication there is no active window to ask, so the application object becomes the
// owner.
QObject *DlgOwnerForm()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (QWidget *active = QApplication::activeWindow())
            return active;
    }
    return QCoreApplication::instance();
}

// The caption doubles as the hint; the item gets no shortcut, image index -1 and no linked action.
QAction *NewMenuItem(QObject *owner, const QString &caption, int tag, TMenuClick onClick)
{
    return NewMenuItemEx(owner, caption, caption, 0, tag, -1, std::move(onClick), nullptr);
}

// The item is a child of owner, so it is deleted together with owner.
QAction *NewMenuItemEx(QObject *owner, const QString &caption, const QString &hint, int shortcut,
    int tag, int imageIndex, TMenuClick onClick, QAction *action)
{
    auto *item = new QAction(owner);
    item->setText(caption);
    item->setSeparator(caption == QLatin1String("-"));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    // A shortcut of 0 leaves the item without one instead of setting an empty key sequence.
    if (shortcut != 0)
        item->setShortcut(QKeySequence(shortcut));
    item->setData(tag);
    item->setProperty("ImageIndex", imageIndex);
    // The connection uses the item as its context, so it ends when the item is destroyed.
    if (onClick)
        QObject::connect(item, &QAction::triggered, item, [item, onClick] { onClick(item); });
    // The separator flag was set from caption before this point; the action's text then replaces
    // the caption. When both onClick and action are given, a click runs both.
    if (action) {
        // The item stands for the action: its caption, and a click runs it.
        item->setText(action->text());
        QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    }
    return item;
}

// A null item gives 0, as does data that QVariant::toInt cannot convert.
int MenuItemTag(const QAction *item)
{
    return item ? item->data().toInt() : 0;
}

// Passing the returned cursor back in restores the earlier state, which lets CursorHourGlass and
// CursorDefault calls be undone in pairs.
TCursor SetScreenCursor(TCursor cursor)
{
    const TCursor previous = Screen::Cursor();
    Screen::SetCursor(cursor);
    return previous;
}

TCursor CursorHourGlass()
{
    return SetScreenCursor(crHourGlass);
}

TCursor CursorDefault()
{
    return SetScreenCursor(crDefault);
}

// The desktop and the desktop directory share one location. Both an unknown id and an empty
// writable location throw the same std::runtime_error.
QString GetSpecialFolder(int csidl)
{
    QStandardPaths::StandardLocation location;
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        location = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_PERSONAL:
        location = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_MYMUSIC:
        location = QStandardPaths::MusicLocation;
        break;
    case CSIDL_MYVIDEO:
        location = QStandardPaths::MoviesLocation;
        break;
    case CSIDL_FONTS:
        location = QStandardPaths::FontsLocation;
        break;
    case CSIDL_APPDATA:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case CSIDL_LOCAL_APPDATA:
        location = QStandardPaths::GenericDataLocation;
        break;
    case CSIDL_INTERNET_CACHE:
        location = QStandardPaths::GenericCacheLocation;
        break;
    case CSIDL_MYPICTURES:
        location = QStandardPaths::PicturesLocation;
        break;
    case CSIDL_PROFILE:
        location = QStandardPaths::HomeLocation;
        break;
    default:
        throw std::runtime_error("SHGetPathFromIDList failed : invalid ppidl");
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        throw std::runtime_error("SHGetPathFromIDList failed : invalid ppidl");
    return AddBackslash(path);
}

QString GetAppDir()
{
    // Linux file names are case-sensitive: the folder keeps its real case,
    // or a path built from it would name a folder that does not exist.
    return AddBackslash(platform::programFolder());
}

QString AddBackslash(const QString &s)
{
    if (s.isEmpty() || s.endsWith(QLatin1Char('/')))
        return s;
    return s + QLatin1Char('/');
}

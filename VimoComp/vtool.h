#pragma once

// The kit's shared routines: the current visual style, scaling from 96 DPI
// to the screen, search, token and replacement routines on texts (positions
// 1-based, 0 meaning not found), the owner of new dialogs, menu items, the
// screen cursor, special folders and the application folder.

#include "vcolor.h"
#include "vscreen.h"

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QFont;
class QObject;
class QStyle;

// Text elements whose colour a custom style decides.
enum class TStyleFont {
    sfTextLabelNormal,
    sfTextLabelDisabled,
    sfWindowTextNormal,
    sfButtonTextNormal,
    sfPanelTextNormal,
};

QStyle *StyleSvc();
bool StyleSvcEnabled();
// A style of the program's own (a style sheet) is in use rather than the
// system look.
bool IsCustomStyleActive();
TColor StyleColorForFont(TColor color, TStyleFont element);
TColor StyleLabelColor(TColor color);

// X * pixels per inch / 96, halves to the even neighbour.
int ScaleByPPI(int x);
// The kit dialogs' font: 11 pixels at 96 DPI, scaled to the screen.
void SetDlgFontHeight(QFont &font);

int PosFrom(const QString &sub, const QString &s, int start, bool caseSensitive);
QString GetToken(
    const QString &s, const QString &separator, std::uint8_t number, bool caseSensitive);
// Returns the first token and leaves in s what follows its separator.
QString CutToken(QString &s, const QString &separator, bool caseSensitive);
QString GetBetween(const QString &startMarker, const QString &endMarker, const QString &s,
    bool caseSensitive, bool stripStart);
QString DeleteAll(const QString &sub, const QString &s, bool caseSensitive);
QString ReplaceSubStr(const QString &oldText, const QString &newText, const QString &s,
    bool replaceAll, bool caseSensitive);
QString ReplaceBetween(const QString &startMarker, const QString &endMarker, const QString &newText,
    const QString &s, bool includeEnd, bool replaceAll, bool caseSensitive);

// The owner of a new kit dialog: the active window when there is one, else
// the application object.
QObject *DlgOwnerForm();

using TMenuClick = std::function<void(QAction *item)>;
// A menu item owned by owner; the caption "-" makes a separator. The tag is
// the item's data, the image index its property "ImageIndex".
QAction *NewMenuItem(QObject *owner, const QString &caption, int tag, TMenuClick onClick);
QAction *NewMenuItemEx(QObject *owner, const QString &caption, const QString &hint, int shortcut,
    int tag, int imageIndex, TMenuClick onClick, QAction *action);
// The tag a menu item was made with.
int MenuItemTag(const QAction *item);

// Shows the cursor over the whole application; returns the one shown before.
TCursor SetScreenCursor(TCursor cursor);
TCursor CursorHourGlass();
TCursor CursorDefault();

// Special folder ids of the shell.
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_MYVIDEO = 0x000e;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;

// The folder with a trailing "/"; throws std::runtime_error for an id this
// system has no folder for.
QString GetSpecialFolder(int csidl);
// The folder of the running program with a trailing "/".
QString GetAppDir();
// Appends "/" unless the text is empty or ends with one.
QString AddBackslash(const QString &s);

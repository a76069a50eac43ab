#pragma once

// The online catalogue's rules: how its lines become a tree, which test a
// node names, and which word the install item and question use.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

struct UzelKatalogu
{
    QString text;
    // Index of the parent node in the list, -1 for a top-level node.
    int rodic = -1;
};

struct Katalog
{
    // The nodes in the order of their lines; a parent comes before its children.
    QList<UzelKatalogu> uzly;
    // Set when a line lies more than one level deeper than the node before
    // it; the nodes of the lines before it stay.
    std::optional<QString> chyba;
};

// Builds the tree from the catalogue's text. A line's level is the number of
// its leading blanks and tabs (each counts one); the first line is a
// top-level node whatever its level, and every later line is placed against
// the tree level of the node added before it.
Katalog sestavkatalog(const QString &text);

// The catalogue file's text: in the encoding of its byte-order mark, else in
// the system's encoding. Nothing when the bytes are not text in it.
std::optional<QString> textkatalogu(const QByteArray &bytes);

// The test name of a node: its text up to the first blank.
QString nazevtestu(const QString &textuzlu);

// A test name comes from the server and becomes part of file names: one that
// is empty or could name another folder (a "/", a "\" or "..") is refused.
bool platnynazevtestu(const QString &nazev);

// Whether the path `cesta` below the program folder ("/"-separated) is one
// the program ships or keeps, which an online test may never write: the
// executables and the updater copy, "mopik.ini", the language folder, the
// feedback animations, library and plugin folders, Qt's "qt.conf" and any
// shared library. Letter case does not count, as on a disk that ignores it.
bool souborprogramu(const QString &cesta);

// Whether the program folder `slozka` holds the test's dictionary; never for
// a refused name.
bool testnainstalovan(const QString &slozka, const QString &nazev);

// The lexicon item of the install word: "přeinstalovat" for an installed
// test, else "nainstalovat".
int slovoinstalace(bool nainstalovan);

// The status line's time: the locale's short date, a blank and its long time
// (without a time zone name, which the trainer's status line never shows).
QString casstavu(const QDateTime &kdy, const QLocale &locale = QLocale());

#pragma once

// The dictionary file: one "expression=translation[=picture]" pair a line,
// UTF-8. These are the rules the test and the dictionary list share; the
// reading itself is in ctenislovniku.h.

#include "ctenislovniku.h"

#include <QString>
#include <QStringList>

namespace slovnik {

// The names of the "*.txt" regular files (any letter case) directly in a
// folder, in ordinal UTF-16 order. Throws Chyba when the folder does not
// exist.
QStringList seznamslovniku(const QString &slozka);

// Every line of the file is well formed; a file without lines passes.
// Throws Chyba when the file cannot be read.
bool spravnyformat(const QString &nazevsouboru);

// A name inside a folder: joined with one "/", whether or not the folder
// ends with one (a folder edited by hand into the settings may not).
QString vslozce(const QString &slozka, const QString &nazev);

// The picture folder of a dictionary: the dictionary folder joined with the
// combo box's name without folder and extension.
QString slozkaobrazku(const QString &cdir, const QString &nazevslovniku);

// Every picture the dictionary names exists. The dictionary is the file
// nazevslovniku (the combo box's text as it stands) in the folder cdir, read
// with the default decoding: a byte-order mark (UTF-8, UTF-16 either order)
// decides, else the system encoding.
bool validnitest(const QString &cdir, const QString &nazevslovniku);
// The same check on a dictionary the test has read: when it is that file and
// the default decoding reads its bytes as UTF-8 does, it is not read again.
bool validnitest(const QString &cdir, const QString &nazevslovniku, const Slovnik &nacteny);

// Writes lines as UTF-8 with a byte-order mark, CR LF after every line,
// through a temporary file renamed over the target (in place where the
// folder takes no temporary file). Throws Chyba.
void ulozradky(const QString &cesta, const QStringList &radky);

} // namespace slovnik

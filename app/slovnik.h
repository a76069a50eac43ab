#pragma once

// The dictionary file: one "expression=translation[=picture]" pair a line,
// UTF-8. These are the rules the test and the dictionary list share.

#include <QString>
#include <QStringList>

#include "chyba.h"


namespace slovnik {

// Splits decoded text into lines: CR LF, LF and CR end a line; a last line
// without an end counts, a line end at the very end adds no empty line.
QStringList rozdelnaradky(const QString &text);

// Reads a file's lines as UTF-8 (a byte-order mark is skipped). Throws Chyba
// when the file cannot be read.
QStringList nactiradky(const QString &cesta);

// Reads a file's lines with the default decoding: a byte-order mark (UTF-8,
// UTF-16 either order) decides, else the system encoding. Throws Chyba.
QStringList nactiradkyvychozi(const QString &cesta);

// The fields of a line, split at every "=" and never trimmed.
QStringList polozky(const QString &radek);

// A line holds at least one "=" and at least 3 UTF-16 code units.
bool spravnyradek(QStringView radek);

// The names of the "*.txt" files (any letter case) directly in a folder, in
// ordinal UTF-16 order. Throws Chyba when the folder does not exist.
QStringList seznamslovniku(const QString &slozka);

// Every line of the file is well formed; a file without lines passes.
bool spravnyformat(const QString &nazevsouboru);
bool spravnyformat(const QStringList &radky);

// A name inside a folder: joined with one "/", whether or not the folder
// ends with one (a folder edited by hand into the settings may not).
QString vslozce(const QString &slozka, const QString &nazev);

// The picture folder of a dictionary: the dictionary folder (ending with
// "/") joined with the combo box's name without folder and extension.
QString slozkaobrazku(const QString &cdir, const QString &nazevslovniku);

// Every picture the dictionary names exists. The dictionary is the file
// cdir + nazevslovniku (joined directly, as the combo box text stands).
bool validnitest(const QString &cdir, const QString &nazevslovniku);

// Writes lines as UTF-8 with a byte-order mark, CR LF after every line,
// through a temporary file renamed over the target. Throws Chyba.
void ulozradky(const QString &cesta, const QStringList &radky);

} // namespace slovnik

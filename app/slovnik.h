#pragma once

// The dictionary file: one "expression=translation[=picture]" pair a line,
// UTF-8. These are the rules the test and the dictionary list share.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

#include "chyba.h"

class QFile;

namespace slovnik {

// The lines of a dictionary as a test keeps them: the file's UTF-8 bytes,
// read once, with the number of lines that start before each block of 64
// bytes, so a large dictionary costs no string and no place a line and is
// decoded a line at a time as the test asks for it; the lines a test
// appends follow. A UTF-8 byte-order mark at the start is skipped. CR LF, LF
// and CR end a line; a last line without an end counts, a line end at the
// very end adds no empty line.
class Radky
{
public:
    Radky() = default;
    explicit Radky(QByteArray utf8);

    qsizetype size() const { return m_pocet + qsizetype(m_znovu.size()); }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const { return QString::fromUtf8(bajty(i)); }
    // The line's bytes.
    QByteArrayView bajty(qsizetype i) const;
    // Appends line i once more, at the end.
    void pridejznovu(qsizetype i) { m_znovu.push_back(puvodni(i)); }
    // Every line is well formed: it holds at least one "=" and at least 3
    // UTF-16 code units. True without lines.
    bool spravnyformat() const { return m_spravnyformat; }
    // All the bytes the lines were cut from.
    const QByteArray &data() const { return m_data; }

private:
    // The line of the file that line i is.
    qsizetype puvodni(qsizetype i) const
    {
        return i < m_pocet ? i : m_znovu[std::size_t(i - m_pocet)];
    }
    // The lines of the file that start before block b.
    qsizetype predblokem(std::size_t b) const;

    QByteArray m_data;
    qsizetype m_od = 0; // where the text starts, after a byte-order mark
    qsizetype m_pocet = 0; // the lines of the file
    // The text from m_od on in blocks of 64 bytes, and for each block the
    // low 32 bits of the number of lines that start before it; for more
    // lines, the first block past each 2^32 lines. A line ends at the first
    // line end after its start (it holds none), or with the text.
    std::vector<quint32> m_predbloky;
    std::vector<std::size_t> m_kroky;
    // The file's line of each line appended to the test.
    std::vector<qsizetype> m_znovu;
    bool m_spravnyformat = true;
};

// A dictionary read for a test: the path it was read from and its lines.
struct Slovnik
{
    QString cesta;
    Radky radky;
};

// The rest of an open file, as the reading of a dictionary takes it: a file
// of many megabytes into a block the system may give in huge pages, whose
// every 4 KiB page would otherwise be faulted in by the reading and, in a
// virtual machine, once more at the first look at its bytes. A file that
// grows while it is read is read to its new end.
QByteArray nactibajty(QFile &soubor);

// Reads a dictionary, as UTF-8. Only a regular file is read. Throws Chyba
// when the file cannot be read.
Slovnik nactislovnik(const QString &cesta);

// Reads a file's lines as UTF-8, as nactislovnik does. Throws Chyba.
Radky nactiradky(const QString &cesta);

// The fields of a line, split at every "=" and never trimmed.
QStringList polozky(const QString &radek);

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
// through a temporary file renamed over the target. Throws Chyba.
void ulozradky(const QString &cesta, const QStringList &radky);

} // namespace slovnik

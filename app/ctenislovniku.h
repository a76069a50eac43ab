#pragma once

// The reading of a dictionary: the file's bytes in one read, the lines found
// in them, and the fields of a line. A dictionary is UTF-8; a byte-order
// mark at the start is skipped. CR LF, LF and CR end a line; a last line
// without an end counts, a line end at the very end adds no empty line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

#include "chyba.h"

class QFile;

namespace slovnik {

// What a pass over a dictionary's text finds.
struct Nalez
{
    std::vector<qsizetype> zacatky; // where each line starts
    // Every line is well formed: it holds at least one "=" and at least 3
    // UTF-16 code units. True without lines.
    bool spravny = true;
};

// The lines of the text from `od` on (past a byte-order mark), 16 bytes at
// a time where the processor has SSE2 (every x86-64 one has).
Nalez najdiradky(QByteArrayView text, qsizetype od);
// The same, byte by byte: what najdiradky is without SSE2, and the end of
// the text with it.
Nalez najdiradkypobajtech(QByteArrayView text, qsizetype od);

// The lines of a dictionary as a test keeps them: the file's bytes and where
// each line starts, a line decoded only when the test asks for it; then the
// lines a test appends.
class Radky
{
public:
    Radky() = default;
    explicit Radky(QByteArray utf8);

    qsizetype size() const { return qsizetype(m_zacatky.size() + m_znovu.size()); }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const { return QString::fromUtf8(bajty(i)); }
    // The line's bytes.
    QByteArrayView bajty(qsizetype i) const;
    // Appends line i once more, at the end.
    void pridejznovu(qsizetype i) { m_znovu.push_back(puvodni(i)); }
    // Every line is well formed (see Nalez). True without lines.
    bool spravnyformat() const { return m_spravnyformat; }
    // All the bytes the lines were cut from.
    const QByteArray &data() const { return m_data; }

private:
    // The line of the file that line i is.
    qsizetype puvodni(qsizetype i) const
    {
        const auto radku = qsizetype(m_zacatky.size());
        return i < radku ? i : m_znovu[std::size_t(i - radku)];
    }

    QByteArray m_data;
    std::vector<qsizetype> m_zacatky;
    std::vector<qsizetype> m_znovu; // the file's line of each appended one
    bool m_spravnyformat = true;
};

// A dictionary read for a test: the path it was read from and its lines.
struct Slovnik
{
    QString cesta;
    Radky radky;
};

// The rest of an open file, read into a block of its size in one read; a
// file that has grown since its size was taken is read to its new end.
QByteArray nactibajty(QFile &soubor);

// The bytes of a file. Only a regular file is read. Throws Chyba when the
// file cannot be read.
QByteArray precti(const QString &cesta);

// Where the text of UTF-8 bytes starts: after a byte-order mark.
qsizetype zacateksutf8(QByteArrayView data);

// Reads a dictionary, as UTF-8. Throws Chyba when the file cannot be read.
Slovnik nactislovnik(const QString &cesta);

// Reads a file's lines as UTF-8, as nactislovnik does. Throws Chyba.
Radky nactiradky(const QString &cesta);

// The fields of a line, split at every "=" and never trimmed.
QStringList polozky(const QString &radek);

// The third field of a line's bytes (the picture's name), or a null view
// when the line has fewer than three fields.
QByteArrayView tretipole(QByteArrayView radek);

} // namespace slovnik

#include "slovnik.h"

#include "souboryveslozce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <algorithm>
#include <cstdint>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace slovnik {
namespace {

QByteArray precti(const QString &cesta)
{
    // Only a regular file is read: a FIFO or a device in a dictionary's place
    // would block the window, or never end.
    const QFileInfo info(cesta);
    if (info.exists() && !info.isFile())
        throw Chyba(QStringLiteral("Cannot open file \"%1\". It is not a regular file.")
                        .arg(QDir::toNativeSeparators(cesta)));
    QFile file(cesta);
    if (!file.open(QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Chyba(QStringLiteral("Cannot read file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    return data;
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

// The default decoding: a byte-order mark decides, else the system encoding.
QString dekodujvychozi(const QByteArray &data)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    if (auto bom = QStringConverter::encodingForData(data))
        decoder = QStringDecoder(*bom, QStringConverter::Flag::Default);
    return decoder.decode(data);
}

// Whether the default decoding of these bytes gives the text that reading
// them as UTF-8 gives: with a UTF-8 mark, or with no mark where the system
// encoding is UTF-8.
bool vychozijakoutf8(const QByteArray &data)
{
    static const bool systemIsUtf8
        = QByteArray(QStringEncoder(QStringConverter::System).encode(QStringLiteral("ž")))
        == "\xC5\xBE";
    const auto bom = QStringConverter::encodingForData(data);
    return bom ? *bom == QStringConverter::Utf8 : systemIsUtf8;
}

// At least 3 UTF-16 code units in the line's UTF-8 bytes, counted as Qt
// decodes them (an invalid byte counts one replacement character).
bool triznaky(QByteArrayView radek)
{
    // Nothing takes more than 3 bytes a code unit.
    constexpr qsizetype dost = 9;
    if (radek.size() >= dost)
        return true;
    char16_t units[dost];
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.appendToBuffer(reinterpret_cast<QChar *>(units), radek)
        - reinterpret_cast<QChar *>(units)
        >= 3;
}

// Calls f(start, length, wellFormed) with each line of UTF-8 text, from
// `from` on, until f gives false. CR LF, LF and CR end a line; a last line
// without an end counts, a line end at the very end adds no empty line. A
// line is well formed when it holds at least one "=" and at least 3 UTF-16
// code units. One pass finds the lines and checks their form; the text need
// not be decoded for it, since these three characters are single bytes in
// UTF-8 and never part of another character.
template <typename F> inline void najdiradky(QByteArrayView text, qsizetype from, F &&f)
{
    const char *const bytes = text.data();
    const qsizetype n = text.size();
    qsizetype start = from;
    qsizetype afterCr = -1; // where an LF belongs to the CR before it
    qsizetype lastEquals = -1; // the last "=" found so far
    // Ends the line at the CR or LF at k; false when f asks to stop.
    const auto end = [&](qsizetype k, bool cr) {
        if (k == afterCr) { // the LF of a CR LF
            start = k + 1;
            return true;
        }
        const qsizetype length = k - start;
        // Nothing takes more than 3 bytes a code unit: 9 bytes are enough.
        const bool spravny = lastEquals >= start
            && (length >= 9 || triznaky(QByteArrayView(bytes + start, length)));
        if (!f(start, length, spravny))
            return false;
        start = k + 1;
        if (cr)
            afterCr = k + 1;
        return true;
    };
    qsizetype i = from;
#if defined(__SSE2__)
    // 64 bytes at a time, with a bit mask of the line ends, one of the CRs
    // and one of the "=" signs in each block.
    const __m128i eq = _mm_set1_epi8('=');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t signs = 0;
        std::uint64_t crs = 0;
        std::uint64_t lfs = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i block
                = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + 16 * part));
            signs |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, eq))))
                << (16 * part);
            crs |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))))
                << (16 * part);
            lfs |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))))
                << (16 * part);
        }
        for (std::uint64_t ends = crs | lfs; ends != 0; ends &= ends - 1) {
            const int bit = __builtin_ctzll(ends);
            const std::uint64_t before = signs & ((std::uint64_t(1) << bit) - 1);
            if (before != 0)
                lastEquals = i + 63 - __builtin_clzll(before);
            if (!end(i + bit, (crs >> bit) & 1))
                return;
        }
        if (signs != 0)
            lastEquals = i + 63 - __builtin_clzll(signs);
    }
#endif
    for (; i < n; ++i) {
        const char c = bytes[i];
        if (c == '=')
            lastEquals = i;
        else if ((c == '\n' || c == '\r') && !end(i, c == '\r'))
            return;
    }
    if (start < n) {
        const qsizetype length = n - start;
        f(start, length,
            lastEquals >= start
                && (length >= 9 || triznaky(QByteArrayView(bytes + start, length))));
    }
}

// Where the text of UTF-8 bytes starts: after a byte-order mark.
qsizetype zacateksutf8(const QByteArray &data)
{
    return data.startsWith(utf8Bom) ? utf8Bom.size() : 0;
}

// The third field of a line (its picture), or nothing when the line has
// fewer than three fields.
std::optional<QByteArrayView> tretipole(QByteArrayView radek)
{
    const qsizetype first = radek.indexOf('=');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = radek.indexOf('=', first + 1);
    if (second < 0)
        return std::nullopt;
    const qsizetype end = radek.indexOf('=', second + 1);
    return radek.sliced(second + 1, (end < 0 ? radek.size() : end) - second - 1);
}

// Every picture the lines name exists in the picture folder `obrazky`
// (ending with "/").
bool obrazkyexistuji(const QString &obrazky, const Radky &radky)
{
    std::optional<SouboryVeSlozce> slozka; // listed when the first picture is named
    // File names are UTF-8 here: a name of valid UTF-8 is looked up as its
    // bytes stand. A name the listing does not hold that way may still name
    // a file: a path below the folder, a name whose invalid bytes the
    // decoding replaces, or one on a file system that ignores letter case.
    struct Obrazek
    {
        QByteArrayView nazev;
        std::uint32_t hash;
        std::size_t misto;
    };
    const auto existuje = [&](const Obrazek &o) {
        return (o.nazev.isValidUtf8()
                   && slozka->obsahuje(
                       std::string_view(o.nazev.data(), o.nazev.size()), o.hash, o.misto))
            || QFileInfo(obrazky + QString::fromUtf8(o.nazev)).isFile();
    };
    // The names are looked up in the order of the lines, in three steps
    // `ahead` names apart (see SouboryVeSlozce::predcti), and the first
    // missing picture ends the check.
    constexpr std::size_t ahead = 16;
    constexpr std::size_t mist = 4 * ahead; // more than the names under way
    Obrazek cekajici[mist];
    std::size_t nalezeno = 0;
    std::size_t pripraveno = 0;
    std::size_t overeno = 0;
    bool vsechny = true;
    // The lines a test appends repeat lines of the file: the file's lines
    // name every picture.
    const QByteArray &text = radky.data();
    najdiradky(text, zacateksutf8(text), [&](qsizetype zacatek, qsizetype delka, bool) {
        const auto obrazek = tretipole(QByteArrayView(text.constData() + zacatek, delka));
        if (!obrazek)
            return true;
        if (!slozka)
            slozka.emplace(obrazky);
        const std::uint32_t hash
            = SouboryVeSlozce::hash(std::string_view(obrazek->data(), obrazek->size()));
        slozka->predcti(hash);
        cekajici[nalezeno++ % mist] = { *obrazek, hash, 0 };
        if (nalezeno - pripraveno > ahead) {
            Obrazek &o = cekajici[pripraveno++ % mist];
            o.misto = slozka->predctinazev(o.hash);
        }
        if (pripraveno - overeno > ahead)
            vsechny = existuje(cekajici[overeno++ % mist]);
        return vsechny;
    });
    for (; vsechny && pripraveno < nalezeno; ++pripraveno) {
        Obrazek &o = cekajici[pripraveno % mist];
        o.misto = slozka->predctinazev(o.hash);
    }
    while (vsechny && overeno < nalezeno)
        vsechny = existuje(cekajici[overeno++ % mist]);
    return vsechny;
}

} // namespace

Radky::Radky(QByteArray utf8)
    : m_data(std::move(utf8))
{
    // Room for lines of 16 bytes on average, so that the places of a large
    // dictionary are rarely moved while they are found; room not written to
    // costs no memory.
    m_zacatky.reserve(std::size_t(m_data.size() / 16 + 16));
    najdiradky(m_data, zacateksutf8(m_data), [this](qsizetype zacatek, qsizetype, bool spravny) {
        while (zacatek >> 32 > qsizetype(m_kroky4g.size()))
            m_kroky4g.push_back(qsizetype(m_zacatky.size()));
        m_zacatky.push_back(quint32(zacatek));
        m_spravnyformat = m_spravnyformat && spravny;
        return true;
    });
}

QByteArrayView Radky::bajty(qsizetype i) const
{
    const qsizetype radek = puvodni(i);
    const auto krok
        = std::upper_bound(m_kroky4g.begin(), m_kroky4g.end(), radek) - m_kroky4g.begin();
    const qsizetype zacatek = (qsizetype(krok) << 32) + m_zacatky[std::size_t(radek)];
    const char *const text = m_data.constData();
    const char *const konec = std::find_if(
        text + zacatek, text + m_data.size(), [](char c) { return c == '\n' || c == '\r'; });
    return QByteArrayView(text + zacatek, konec);
}

Slovnik nactislovnik(const QString &cesta)
{
    Slovnik slovnik { cesta, {} };
    slovnik.radky = Radky(precti(cesta));
    return slovnik;
}

Radky nactiradky(const QString &cesta)
{
    return Radky(precti(cesta));
}

QStringList polozky(const QString &radek)
{
    return radek.split(QLatin1Char('='));
}

QStringList seznamslovniku(const QString &slozka)
{
    const QDir dir(slozka);
    if (slozka.isEmpty() || !dir.exists())
        throw Chyba(QStringLiteral("The folder \"%1\" was not found.")
                        .arg(QDir::toNativeSeparators(slozka)));
    // Only regular files: FIFOs, devices and sockets are left out by the
    // filter, links that lead to one by the check below.
    const QFileInfoList entries
        = dir.entryInfoList({ QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList names;
    names.reserve(entries.size());
    for (const QFileInfo &entry : entries) {
        // The filter matches without regard to case on its own only on some
        // systems; keep exactly the names that end with ".txt" in any case.
        if (entry.fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && entry.isFile())
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end()); // QString's operator< is ordinal by UTF-16 units
    return names;
}

bool spravnyformat(const QString &nazevsouboru)
{
    // Checked on the file's bytes directly: a large dictionary is not cut
    // into lines only to be looked at once.
    bool wellFormed = true;
    const QByteArray data = precti(nazevsouboru);
    najdiradky(data, zacateksutf8(data), [&wellFormed](qsizetype, qsizetype, bool spravny) {
        wellFormed = spravny;
        return wellFormed;
    });
    return wellFormed;
}

QString vslozce(const QString &slozka, const QString &nazev)
{
    if (slozka.isEmpty() || slozka.endsWith(QLatin1Char('/')))
        return slozka + nazev;
    return slozka + QLatin1Char('/') + nazev;
}

QString slozkaobrazku(const QString &cdir, const QString &nazevslovniku)
{
    return vslozce(cdir, QFileInfo(nazevslovniku).completeBaseName());
}

bool validnitest(const QString &cdir, const QString &nazevslovniku)
{
    const QString path = vslozce(cdir, nazevslovniku);
    if (!QFileInfo(path).isFile())
        return false;
    // The lines are looked at as UTF-8, the encoding file names have here.
    return obrazkyexistuji(slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/'),
        Radky(dekodujvychozi(precti(path)).toUtf8()));
}

bool validnitest(const QString &cdir, const QString &nazevslovniku, const Slovnik &nacteny)
{
    if (QDir::cleanPath(vslozce(cdir, nazevslovniku)) != QDir::cleanPath(nacteny.cesta)
        || !vychozijakoutf8(nacteny.radky.data()))
        return validnitest(cdir, nazevslovniku);
    return obrazkyexistuji(slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/'), nacteny.radky);
}

void ulozradky(const QString &cesta, const QStringList &radky)
{
    QByteArray data("\xEF\xBB\xBF");
    for (const QString &line : radky) {
        data += line.toUtf8();
        data += "\r\n";
    }
    QSaveFile file(cesta);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Chyba(QStringLiteral("Cannot write file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
}

} // namespace slovnik

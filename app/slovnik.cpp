#include "slovnik.h"

#include "souboryveslozce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <algorithm>
#include <optional>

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

QString dekodujutf8(const QByteArray &data)
{
    const QByteArrayView bytes(data);
    return QString::fromUtf8(bytes.startsWith(utf8Bom) ? bytes.sliced(utf8Bom.size()) : bytes);
}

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

// Calls f(start, length, wellFormed) with each line of the text, until f
// gives false. CR LF, LF and CR end a line; a last line without an end
// counts, a line end at the very end adds no empty line. A line is well
// formed when it holds at least one "=" and at least 3 UTF-16 code units.
// One pass finds the lines and checks their form.
template <typename F> void najdiradky(QStringView text, F &&f)
{
    const QChar *const chars = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    bool equals = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c > u'=') // letters and most other text: nothing to note
            continue;
        if (c == u'=') {
            equals = true;
        } else if (c == u'\n' || c == u'\r') {
            if (!f(start, i - start, equals && i - start >= 3))
                return;
            if (c == u'\r' && i + 1 < n && chars[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
            equals = false;
        }
    }
    if (start < n)
        f(start, n - start, equals && n - start >= 3);
}

// The third field of a line (its picture), or nothing when the line has
// fewer than three fields.
std::optional<QStringView> tretipole(QStringView radek)
{
    const qsizetype first = radek.indexOf(QLatin1Char('='));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = radek.indexOf(QLatin1Char('='), first + 1);
    if (second < 0)
        return std::nullopt;
    const qsizetype end = radek.indexOf(QLatin1Char('='), second + 1);
    return radek.mid(second + 1, end < 0 ? -1 : end - second - 1);
}

// Every picture the lines name exists in the picture folder `obrazky`
// (ending with "/").
bool obrazkyexistuji(const QString &obrazky, const Radky &radky)
{
    std::optional<SouboryVeSlozce> slozka; // listed when the first picture is named
    for (qsizetype i = 0; i < radky.size(); ++i) {
        const auto obrazek = tretipole(radky.view(i));
        if (!obrazek)
            continue;
        if (!slozka)
            slozka.emplace(obrazky);
        // A name the listing does not hold as it stands may still name a
        // file: a path below the folder, or on a file system that ignores
        // letter case. The first missing picture ends the check.
        if (!slozka->obsahuje(*obrazek) && !QFileInfo(obrazky + obrazek->toString()).isFile())
            return false;
    }
    return true;
}

} // namespace

Radky::Radky(QString text)
    : m_text(std::move(text))
{
    // Room for lines of 16 characters on average, so that the places of a
    // large dictionary are rarely moved while they are found.
    m_radky.reserve(std::size_t(m_text.size() / 16 + 16));
    najdiradky(m_text, [this](qsizetype zacatek, qsizetype delka, bool spravny) {
        m_radky.push_back({ zacatek, delka });
        m_spravnyformat = m_spravnyformat && spravny;
        return true;
    });
}

Slovnik nactislovnik(const QString &cesta)
{
    Slovnik slovnik { cesta, precti(cesta), {} };
    slovnik.radky = Radky(dekodujutf8(slovnik.data));
    return slovnik;
}

Radky nactiradky(const QString &cesta)
{
    return Radky(dekodujutf8(precti(cesta)));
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
    // Checked on the decoded text directly: a large dictionary is not cut
    // into lines only to be looked at once.
    bool wellFormed = true;
    najdiradky(
        dekodujutf8(precti(nazevsouboru)), [&wellFormed](qsizetype, qsizetype, bool spravny) {
            wellFormed = spravny;
            return wellFormed;
        });
    return wellFormed;
}

QString slozkaobrazku(const QString &cdir, const QString &nazevslovniku)
{
    return cdir + QFileInfo(nazevslovniku).completeBaseName();
}

bool validnitest(const QString &cdir, const QString &nazevslovniku)
{
    const QString path = cdir + nazevslovniku;
    if (!QFileInfo(path).isFile())
        return false;
    return obrazkyexistuji(
        slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/'), Radky(dekodujvychozi(precti(path))));
}

bool validnitest(const QString &cdir, const QString &nazevslovniku, const Slovnik &nacteny)
{
    if (QDir::cleanPath(cdir + nazevslovniku) != QDir::cleanPath(nacteny.cesta)
        || !vychozijakoutf8(nacteny.data))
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

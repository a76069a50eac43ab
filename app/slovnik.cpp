#include "slovnik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <algorithm>

namespace slovnik {
namespace {

QByteArray precti(const QString &cesta)
{
    QFile file(cesta);
    if (QFileInfo(cesta).isDir() || !file.open(QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Chyba(QStringLiteral("Cannot read file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), file.errorString()));
    return data;
}

// Calls f with each line of the text, as a view into it.
template <typename F>
void proKazdyRadek(QStringView text, F &&f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        if (!f(text.mid(start, i - start)))
            return;
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.mid(start));
}

QString dekodujutf8(QByteArray data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return QString::fromUtf8(data);
}

} // namespace

QStringList rozdelnaradky(const QString &text)
{
    QStringList lines;
    proKazdyRadek(text, [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

QStringList nactiradky(const QString &cesta)
{
    return rozdelnaradky(dekodujutf8(precti(cesta)));
}

QStringList nactiradkyvychozi(const QString &cesta)
{
    const QByteArray data = precti(cesta);
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    if (auto bom = QStringConverter::encodingForData(data))
        decoder = QStringDecoder(*bom, QStringConverter::Flag::Default);
    return rozdelnaradky(decoder.decode(data));
}

QStringList polozky(const QString &radek)
{
    return radek.split(QLatin1Char('='));
}

bool spravnyradek(QStringView radek)
{
    return radek.size() >= 3 && radek.contains(QLatin1Char('='));
}

QStringList seznamslovniku(const QString &slozka)
{
    const QDir dir(slozka);
    if (slozka.isEmpty() || !dir.exists())
        throw Chyba(QStringLiteral("The folder \"%1\" was not found.")
                        .arg(QDir::toNativeSeparators(slozka)));
    QStringList names = dir.entryList({QStringLiteral("*.txt")},
                                      QDir::Files | QDir::Hidden | QDir::System,
                                      QDir::NoSort);
    // The filter matches without regard to case on its own only on some
    // systems; keep exactly the names that end with ".txt" in any case.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &name) {
                                   return !name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
                               }),
                names.end());
    std::sort(names.begin(), names.end()); // QString's operator< is ordinal by UTF-16 units
    return names;
}

bool spravnyformat(const QString &nazevsouboru)
{
    // Checked on the decoded text directly: a large dictionary is not split
    // into a list only to be looked at once.
    bool wellFormed = true;
    proKazdyRadek(dekodujutf8(precti(nazevsouboru)), [&wellFormed](QStringView line) {
        wellFormed = spravnyradek(line);
        return wellFormed;
    });
    return wellFormed;
}

bool spravnyformat(const QStringList &radky)
{
    return std::all_of(radky.cbegin(), radky.cend(), spravnyradek);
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
    const QString pictures = slozkaobrazku(cdir, nazevslovniku) + QLatin1Char('/');
    for (const QString &line : nactiradkyvychozi(path)) {
        const QStringList fields = polozky(line);
        if (fields.size() > 2 && !QFileInfo(pictures + fields.at(2)).isFile())
            return false;
    }
    return true;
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

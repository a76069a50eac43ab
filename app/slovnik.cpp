#include "slovnik.h"

#include "filereplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace slovnik {

namespace {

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

// A regular file, or a link that leads to one.
bool jesoubor(DIR *dir, const dirent *entry)
{
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info = {};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// Every picture the lines name exists in the picture folder `obrazky`
// (ending with "/").
bool obrazkyexistuji(const QString &obrazky, const Radky &radky)
{
    // File names are UTF-8 here: a name of valid UTF-8 is looked for in one
    // listing of the folder as its bytes stand. A name the listing does not
    // hold that way may still name a file: a path below the folder, a name
    // whose invalid bytes the decoding replaces, or one on a file system
    // that ignores letter case; such names are asked of the file system.
    // The lines a test appends repeat lines of the file.
    QSet<QByteArrayView> hledane;
    hledane.reserve(radky.size());
    std::vector<QByteArrayView> zeptat; // to ask of the file system
    for (qsizetype i = 0; i < radky.size(); ++i) {
        const QByteArrayView obrazek = tretipole(radky.bajty(i));
        if (obrazek.isNull())
            continue;
        if (obrazek.isValidUtf8())
            hledane.insert(obrazek);
        else
            zeptat.push_back(obrazek);
    }
    if (!hledane.isEmpty()) {
        if (DIR *dir = ::opendir(QFile::encodeName(obrazky).constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                const auto nalezeny = hledane.constFind(QByteArrayView(entry->d_name));
                if (nalezeny != hledane.cend() && jesoubor(dir, entry))
                    hledane.erase(nalezeny);
            }
            ::closedir(dir);
        }
        zeptat.insert(zeptat.end(), hledane.cbegin(), hledane.cend());
    }
    // The first that is no file ends the check.
    return std::all_of(zeptat.begin(), zeptat.end(), [&](QByteArrayView nazev) {
        return QFileInfo(obrazky + QString::fromUtf8(nazev)).isFile();
    });
}

} // namespace

QStringList seznamslovniku(const QString &slozka)
{
    const QDir dir(slozka);
    if (slozka.isEmpty() || !dir.exists())
        throw Chyba(QCoreApplication::translate("slovnik", "The folder \"%1\" was not found.")
                        .arg(QDir::toNativeSeparators(slozka)));
    // Only regular files: FIFOs, devices and sockets are left out by the
    // filter, links that lead to one by the check below. The names that end
    // with ".txt" in any case are picked here, before anything else is
    // asked of an entry (a pattern per name cost more than the listing).
    QDirIterator it(slozka, QDir::Files | QDir::Hidden);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && it.fileInfo().isFile())
            names.append(name);
    }
    std::sort(names.begin(), names.end()); // QString's operator< is ordinal by UTF-16 units
    return names;
}

bool spravnyformat(const QString &nazevsouboru)
{
    const QByteArray data = precti(nazevsouboru);
    return najdiradky(data, zacateksutf8(data)).spravny;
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
    QString why;
    if (!platform::replaceFile(cesta, data, &why))
        throw Chyba(QCoreApplication::translate("slovnik", "Cannot write file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(cesta), why));
}

} // namespace slovnik

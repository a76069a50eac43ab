#include "aktualizace.h"

#include "fce_import_mo.h"
#include "httpclient.h"
#include "makerserver.h"
#include "memini.h"
#include "nastaveni.h"
#include "seams.h"
#include "signature.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

namespace aktualizace {

namespace {

// Each part of a name goes into the URL as it is, so a "?" or "#" in a name
// stays part of the file's name.
QString cestanaserveru(const QString &nazev)
{
    QStringList parts = nazev.split(QLatin1Char('/'));
    for (QString &part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(QLatin1Char('/'));
}

} // namespace

bool jekopie(const QString &spusteny)
{
    return QFileInfo(spusteny).fileName() == kopie;
}

QStringList seznamsouboru(const QString &soubory)
{
    if (soubory.isEmpty())
        return {};
    return soubory.split(QLatin1Char(';'));
}

QString cilsouboru(const QString &programFolder, const QString &nazev)
{
    if (nazev.isEmpty() || QDir::isAbsolutePath(nazev))
        return QString();
    const QStringList parts = nazev.split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")) || parts.constLast().isEmpty()
        || parts.constLast() == QLatin1String("."))
        return QString();
    const QString folder = QDir::cleanPath(programFolder) + QLatin1Char('/');
    const QString target = QDir::cleanPath(folder + nazev);
    if (!target.startsWith(folder) || target.size() == folder.size())
        return QString();
    return target;
}

QByteArray verejnyklic(const TMemIniFile *ini)
{
    QString text = vestavenyklic();
    if (ini && ini->ValueExists(nastaveni::updateSekce, nastaveni::updateKlic))
        text = ini->ReadString(nastaveni::updateSekce, nastaveni::updateKlic, QString());
    return platform::keyFromHex(text, platform::publicKeyBytes).value_or(QByteArray());
}

bool stahniovereny(
    const QString &nazev, const QString &cil, const QByteArray &klic, bool spustitelny)
{
    const QString cesta = cestanaserveru(nazev);
    QByteArray podpis;
    if (!sharedHttpClient().get(makerUrl(cesta + QStringLiteral(".sig")), &podpis))
        return false;

    // The temporary file lies beside the target, so the final rename is one
    // step on one file system: the target is either the old file or the
    // whole verified new one.
    QTemporaryFile docasny(cil + QStringLiteral(".XXXXXX"));
    if (!docasny.open())
        return false;
    const QString docasnacesta = docasny.fileName();
    docasny.close();
    if (!stahnisoubor(makerUrl(cesta).toString(), docasnacesta)
        || !platform::verifyFileSignature(docasnacesta, podpis, klic))
        return false;

    // A replaced file keeps its permissions; a new one gets those of a file
    // the user would make, not the temporary file's private ones.
    QFileDevice::Permissions opravneni = QFileInfo::exists(cil)
        ? QFile::permissions(cil)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (spustitelny) {
        opravneni = QFile::permissions(platform::programFile());
        if (!(opravneni & QFileDevice::ExeOwner))
            opravneni |= QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    }
    if (!QFile::setPermissions(docasnacesta, opravneni))
        return false;
    return std::rename(
               QFile::encodeName(docasnacesta).constData(), QFile::encodeName(cil).constData())
        == 0;
}

} // namespace aktualizace

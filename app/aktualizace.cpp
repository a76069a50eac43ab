#include "aktualizace.h"

#include "fce_import_mo.h"
#include "httpclient.h"
#include "memini.h"
#include "nastaveni.h"
#include "seams.h"
#include "serverurl.h"
#include "signature.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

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

bool zbytekaktualizace(const QString &nazev)
{
    static const QRegularExpression zbytek(QStringLiteral("^mopika?\\.[A-Za-z0-9]{6}$"));
    return zbytek.match(nazev).hasMatch();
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

bool stahniovereny(const QString &nazev, const QString &cil, const QString &verze,
    const QByteArray &klic, bool spustitelny)
{
    using platform::HttpClient;
    const QString cesta = cestanaserveru(nazev);
    // A signature is 64 bytes; nothing bigger is read.
    constexpr HttpClient::Bounds podpisMez { 4096, HttpClient::answerBounds.deadlineMs };
    QByteArray podpis;
    if (!sharedHttpClient().get(
            makerUrl(cesta + QStringLiteral(".sig")), &podpis, {}, {}, podpisMez))
        return false;

    // The download replaces the target in one step, and only once the whole
    // file checked out: the target is either the old file or the new one.
    const bool ok = sharedHttpClient().getToFile(
        makerUrl(cesta), cil, {}, HttpClient::fileBounds, [&](const QByteArray &sha256) {
            return platform::verifyUpdateSignature(nazev, verze, sha256, podpis, klic);
        });
    if (!ok)
        return false;
    if (spustitelny) {
        QFileDevice::Permissions opravneni = QFile::permissions(platform::programFile());
        if (!(opravneni & QFileDevice::ExeOwner))
            opravneni |= QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(cil, opravneni);
    }
    return true;
}

} // namespace aktualizace

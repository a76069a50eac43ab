#include "serverurl.h"

#include <QMutex>

namespace {

// The version check reads the base on its own thread while the window may
// set it, so the value is guarded.
QMutex &baseMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &baseUrl()
{
    static QString base = defaultMakerBaseUrl();
    return base;
}

} // namespace

QString defaultMakerBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:8642");
}

QString makerBaseUrl()
{
    QMutexLocker lock(&baseMutex());
    return baseUrl();
}

void setMakerBaseUrl(const QString &base)
{
    QString value = base.trimmed();
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    QMutexLocker lock(&baseMutex());
    baseUrl() = value.isEmpty() ? defaultMakerBaseUrl() : value;
}

QUrl makerUrl(const QString &pathUnderDataMopik)
{
    return QUrl(makerBaseUrl() + QStringLiteral("/data/mopik/") + pathUnderDataMopik);
}

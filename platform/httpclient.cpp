#include "httpclient.h"

#include "httpengine.h"
#include "ondemandlibrary.h"

#include <QCoreApplication>
#include <QFile>

namespace platform {

namespace {

QByteArray encodeFormPart(const QString &text)
{
    // Unreserved characters stay, a blank becomes "+", everything else is
    // percent-encoded from UTF-8, as browsers encode form fields.
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArray(" "));
    encoded.replace(' ', '+');
    return encoded;
}

// The network module, beside the executable, opened at the first request
// or connection test.
struct NetworkModule
{
    decltype(&::mopikNewHttpEngine) mopikNewHttpEngine = nullptr;
    decltype(&::mopikNetworkReachable) mopikNetworkReachable = nullptr;

    NetworkModule()
    {
        library.resolve(mopikNewHttpEngine, "mopikNewHttpEngine");
        library.resolve(mopikNetworkReachable, "mopikNetworkReachable");
    }
    OnDemandLibrary library { QFile::encodeName(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" MOPIK_NETWORK_MODULE_FILE))
                                  .constData() };
};

const NetworkModule &networkModule()
{
    static const NetworkModule module;
    return module;
}

} // namespace

QByteArray encodeForm(const QList<HttpClient::FormField> &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += encodeFormPart(field.first) + '=' + encodeFormPart(field.second);
    }
    return body;
}

bool networkReachable()
{
    const NetworkModule &module = networkModule();
    // Without the module nothing can tell: the request itself decides.
    return !module.library.isLoaded() || module.mopikNetworkReachable();
}

HttpClient::HttpClient()
{
    const NetworkModule &module = networkModule();
    if (module.library.isLoaded())
        m_engine.reset(module.mopikNewHttpEngine());
    else
        m_lastError = module.library.errorString();
}

HttpClient::~HttpClient() = default;

QString HttpClient::lastError() const
{
    return m_engine ? m_engine->lastError() : m_lastError;
}

void HttpClient::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
    if (m_engine)
        m_engine->setTimeout(milliseconds);
}

void HttpClient::setDeadlineLimit(int milliseconds)
{
    if (m_engine)
        m_engine->setDeadlineLimit(milliseconds);
}

void HttpClient::setCacheFolder(const QString &folder)
{
    if (m_engine)
        m_engine->setCacheFolder(folder);
}

void HttpClient::clearCache()
{
    if (m_engine)
        m_engine->clearCache();
}

bool HttpClient::get(const QUrl &url, QByteArray *body, const QList<Header> &headers,
    const Progress &progress, const Bounds &bounds, Cache cache)
{
    return m_engine && m_engine->get(url, body, headers, progress, bounds, cache);
}

bool HttpClient::getToFile(const QUrl &url, const QString &path, const Progress &progress,
    const Bounds &bounds, Cache cache, const Acceptance &accept)
{
    return m_engine && m_engine->getToFile(url, path, progress, bounds, cache, accept);
}

bool HttpClient::postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply)
{
    return m_engine && m_engine->postForm(url, encodeForm(fields), reply);
}

} // namespace platform

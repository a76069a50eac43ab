#include "httpclient.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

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

// Appends everything a reply delivers to `target`.
std::function<bool(QNetworkReply *)> collectInto(QByteArray &target)
{
    return [&target](QNetworkReply *reply) {
        target += reply->readAll();
        return true;
    };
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

HttpClient::HttpClient()
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

void HttpClient::setCacheFolder(const QString &folder)
{
    if (folder.isEmpty()) {
        m_manager.setCache(nullptr);
        return;
    }
    QDir().mkpath(folder);
    auto *cache = new QNetworkDiskCache(&m_manager);
    cache->setCacheDirectory(folder);
    m_manager.setCache(cache); // the manager owns the cache from here on
}

void HttpClient::clearCache()
{
    if (QAbstractNetworkCache *cache = m_manager.cache())
        cache->clear();
}

void HttpClient::prepare(QNetworkRequest &request) const
{
    request.setTransferTimeout(m_timeoutMs);
}

bool HttpClient::run(QNetworkReply *reply, const std::function<bool(QNetworkReply *)> &onData,
    const Progress &progress)
{
    QEventLoop loop;
    bool dataOk = true;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
        if (dataOk && onData && !onData(reply)) {
            dataOk = false;
            reply->abort();
        }
    });
    if (progress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
            [&progress](qint64 done, qint64 total) { progress(done, total); });
    }
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (dataOk && onData && reply->bytesAvailable() > 0)
        dataOk = onData(reply);

    bool ok = dataOk && reply->error() == QNetworkReply::NoError;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (ok && status >= 400) {
        ok = false;
        m_lastError = QStringLiteral("HTTP %1").arg(status);
    } else if (!dataOk) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("Write error");
    } else if (!ok) {
        m_lastError = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("Timeout: no answer within %1 ms").arg(m_timeoutMs)
            : reply->errorString();
    }
    reply->deleteLater();
    return ok;
}

bool HttpClient::get(const QUrl &url, QByteArray *body, const QList<Header> &headers)
{
    m_lastError.clear();
    QNetworkRequest request(url);
    prepare(request);
    for (const auto &header : headers)
        request.setRawHeader(header.first, header.second);
    QByteArray received;
    const bool ok = run(m_manager.get(request), collectInto(received), {});
    if (ok && body)
        *body = received;
    return ok;
}

bool HttpClient::getToFile(const QUrl &url, const QString &path, const Progress &progress)
{
    m_lastError.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    QNetworkRequest request(url);
    prepare(request);
    const bool ok = run(
        m_manager.get(request),
        [this, &file](QNetworkReply *reply) {
            if (file.write(reply->readAll()) >= 0)
                return true;
            m_lastError = file.errorString();
            return false;
        },
        progress);
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    return true;
}

bool HttpClient::postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply)
{
    m_lastError.clear();
    QNetworkRequest request(url);
    prepare(request);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QByteArray received;
    const bool ok = run(m_manager.post(request, encodeForm(fields)), collectInto(received), {});
    if (ok && reply)
        *reply = received;
    return ok;
}

} // namespace platform

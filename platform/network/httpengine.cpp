#include "httpengine.h"
#include "httpstream.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// What the network layer may hold of an answer that the caller has not read
// yet. Without a bound it takes in whatever arrives, however fast, while
// the bounds above only count what was read.
constexpr qint64 readBufferBytes = 256 * 1024;

// The URL cache, which keeps no answer of unknown length: it would take in
// a text answer (one it compresses) whole in memory before writing it, so an
// answer that never ends grew the program to the size bound of its request.
class DiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        const QNetworkCacheMetaData::RawHeaderList headers = metaData.rawHeaders();
        const bool lengthKnown
            = std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
                  return header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
              });
        return lengthKnown ? QNetworkDiskCache::prepare(metaData) : nullptr;
    }
};

// The engine of one client, on the thread that made it.
class QtHttpEngine final : public HttpEngine
{
public:
    using Bounds = HttpClient::Bounds;
    using Cache = HttpClient::Cache;
    using Header = HttpClient::Header;
    using Progress = HttpClient::Progress;
    using Acceptance = HttpClient::Acceptance;

    QtHttpEngine();

    void setTimeout(int milliseconds) override;
    void setDeadlineLimit(int milliseconds) override;
    void setCacheFolder(const QString &folder) override;
    void clearCache() override;
    bool get(const QUrl &url, QByteArray *body, const QList<Header> &headers,
        const Progress &progress, const Bounds &bounds, Cache cache) override;
    bool getToFile(const QUrl &url, const QString &path, const Progress &progress,
        const Bounds &bounds, Cache cache, const Acceptance &accept) override;
    bool postForm(const QUrl &url, const QByteArray &form, QByteArray *reply) override;
    QString lastError() const override { return m_lastError; }

private:
    bool run(QNetworkReply *reply, const Bounds &bounds,
        const std::function<bool(const QByteArray &)> &onData, const Progress &progress);
    QNetworkRequest request(const QUrl &url, Cache cache);
    // The deadline of a request with `bounds`, shortened by the limit.
    int deadlineFor(const Bounds &bounds) const;

    QNetworkAccessManager m_manager;
    int m_timeoutMs = HttpClient::defaultTimeoutMs;
    int m_deadlineLimitMs = 0;
    QString m_lastError;
};

} // namespace

QtHttpEngine::QtHttpEngine()
{
    // Each redirect is checked in run(): only one within the server asked
    // is followed.
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void QtHttpEngine::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

void QtHttpEngine::setCacheFolder(const QString &folder)
{
    if (folder.isEmpty()) {
        m_manager.setCache(nullptr);
        return;
    }
    QDir().mkpath(folder);
    auto *cache = new DiskCache(&m_manager);
    cache->setCacheDirectory(folder);
    m_manager.setCache(cache); // the manager owns the cache from here on
}

void QtHttpEngine::clearCache()
{
    if (QAbstractNetworkCache *cache = m_manager.cache())
        cache->clear();
}

void QtHttpEngine::setDeadlineLimit(int milliseconds)
{
    m_deadlineLimitMs = milliseconds;
}

QNetworkRequest QtHttpEngine::request(const QUrl &url, Cache cache)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    QAbstractNetworkCache *urlCache = m_manager.cache();
    if (cache == Cache::Revalidate && urlCache) {
        // A cached answer with a Last-Modified date counts as fresh for a
        // while and would be served without asking the server. Marking the
        // cached copy "no-cache" makes the request ask the server whether it
        // changed (If-Modified-Since, If-None-Match); an unchanged file still
        // comes from the cache.
        QNetworkCacheMetaData meta = urlCache->metaData(url);
        if (meta.isValid()) {
            QNetworkCacheMetaData::RawHeaderList headers = meta.rawHeaders();
            headers.removeIf([](const QNetworkCacheMetaData::RawHeader &header) {
                return header.first.compare("Cache-Control", Qt::CaseInsensitive) == 0;
            });
            headers.append({ QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache") });
            meta.setRawHeaders(headers);
            urlCache->updateMetaData(meta);
        }
    }
    return request;
}

bool QtHttpEngine::run(QNetworkReply *reply, const Bounds &bounds,
    const std::function<bool(const QByteArray &)> &onData, const Progress &progress)
{
    QEventLoop loop;
    QString failure;
    qint64 received = 0;
    const auto fail = [&](const QString &why) {
        if (failure.isEmpty())
            failure = why;
        if (!reply->isFinished())
            reply->abort();
    };
    const auto tooLarge = [&bounds] { return httptexts::tooLarge(bounds.maxBytes); };
    const auto take = [&] {
        if (!failure.isEmpty())
            return;
        // Read in pieces, so the bound is checked before much more arrives
        // than it allows.
        while (failure.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(qMin<qint64>(reply->bytesAvailable(), 1 << 20));
            received += piece.size();
            if (received > bounds.maxBytes)
                fail(tooLarge());
            else if (!onData(piece))
                fail(m_lastError.isEmpty()
                        ? QCoreApplication::translate("httpclient", "Write error")
                        : m_lastError);
        }
    };
    reply->setReadBufferSize(readBufferBytes);
    const QUrl origin = reply->request().url();
    // A redirect is followed only within the server asked; the trainer
    // speaks to one server, and an answer from another is not stored.
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &target) {
        const QUrl resolved = reply->url().resolved(target);
        if (sameServer(origin, resolved))
            Q_EMIT reply->redirectAllowed();
        else
            fail(httptexts::redirectRefused(resolved));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QIODevice::readyRead, &loop, take);
    // An answer that announces more than its bound is refused before it comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 length
            = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > bounds.maxBytes)
            fail(tooLarge());
    });
    if (progress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
            [&progress](qint64 done, qint64 total) { progress(done, total); });
    }
    const int deadlineMs = deadlineFor(bounds);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(
        &deadline, &QTimer::timeout, &loop, [&] { fail(httptexts::tookTooLong(deadlineMs)); });
    deadline.start(deadlineMs);

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // The loop also ends when its thread or the application quits; what has
    // arrived by then is not the whole answer.
    if (!reply->isFinished())
        fail(httptexts::interrupted());
    take();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!failure.isEmpty()) {
        m_lastError = failure;
    } else if (reply->error() != QNetworkReply::NoError) {
        m_lastError = reply->error() == QNetworkReply::OperationCanceledError
            ? httptexts::silent(m_timeoutMs)
            : reply->errorString();
    } else if (status >= 400) {
        m_lastError = httptexts::status(status);
    }
    reply->deleteLater();
    return m_lastError.isEmpty();
}

bool QtHttpEngine::get(const QUrl &url, QByteArray *body, const QList<Header> &headers,
    const Progress &progress, const Bounds &bounds, Cache cache)
{
    m_lastError.clear();
    QNetworkRequest req = request(url, cache);
    for (const auto &header : headers)
        req.setRawHeader(header.first, header.second);
    QByteArray received;
    const bool ok = run(
        m_manager.get(req), bounds,
        [&received](const QByteArray &piece) {
            received += piece;
            return true;
        },
        progress);
    if (ok && body)
        *body = received;
    return ok;
}

int QtHttpEngine::deadlineFor(const Bounds &bounds) const
{
    return m_deadlineLimitMs > 0 ? qMin(bounds.deadlineMs, m_deadlineLimitMs) : bounds.deadlineMs;
}

bool QtHttpEngine::getToFile(const QUrl &url, const QString &path, const Progress &progress,
    const Bounds &bounds, Cache cache, const Acceptance &accept)
{
    m_lastError.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file may be large and its server fast: it streams to the file over
    // a socket read only as fast as the file is written.
    StreamedGet get;
    get.url = url;
    get.maxBytes = bounds.maxBytes;
    get.deadlineMs = deadlineFor(bounds);
    get.timeoutMs = m_timeoutMs;
    get.cache = m_manager.cache();
    get.revalidate = cache == Cache::Revalidate;
    get.take = [&file, &hash](const QByteArray &piece) {
        hash.addData(piece);
        return file.write(piece) == piece.size() ? QString() : file.errorString();
    };
    get.progress = progress;
    m_lastError = streamGet(get);
    if (!m_lastError.isEmpty()) {
        file.cancelWriting();
        return false;
    }
    if (accept && !accept(hash.result())) {
        file.cancelWriting();
        m_lastError
            = QCoreApplication::translate("httpclient", "The downloaded file was not accepted.");
        return false;
    }
    if (!file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    return true;
}

bool QtHttpEngine::postForm(const QUrl &url, const QByteArray &form, QByteArray *reply)
{
    m_lastError.clear();
    QNetworkRequest req = request(url, Cache::Allowed);
    req.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QByteArray received;
    const bool ok = run(m_manager.post(req, form), HttpClient::answerBounds,
        [&received](const QByteArray &piece) {
            received += piece;
            return true;
        },
        {});
    if (ok && reply)
        *reply = received;
    return ok;
}

} // namespace platform

platform::HttpEngine *mopikNewHttpEngine()
{
    return new platform::QtHttpEngine;
}

bool mopikNetworkReachable()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true; // no way to ask: let the request itself decide
    const auto r = QNetworkInformation::instance()->reachability();
    return r == QNetworkInformation::Reachability::Online
        || r == QNetworkInformation::Reachability::Site
        || r == QNetworkInformation::Reachability::Local
        || r == QNetworkInformation::Reachability::Unknown;
}

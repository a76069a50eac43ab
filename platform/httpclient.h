#pragma once

// A blocking HTTP client: each request runs on a local event loop, so the
// calling window keeps being painted while it waits (user input is held back
// until the request ends, as the trainer's downloads block the window).
//
// Nothing a server sends can hold the caller for ever or fill its memory:
// every request ends as a failure when the server stays silent for the
// transfer timeout, when the whole request takes longer than its deadline,
// or when the answer grows past its size bound. A request whose event loop
// is ended from outside (its thread or the application quitting) fails too:
// only an answer that arrived whole counts.
//
// An instance belongs to the thread that made it; a worker thread makes its
// own instance.

#include "zipextract.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

class HttpEngine;

class HttpClient
{
public:
    using Header = QPair<QByteArray, QByteArray>;
    using FormField = QPair<QString, QString>;
    // Bytes received so far and the total (-1 or 0 while the total is unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Sees the SHA-256 of a whole downloaded file before it replaces the
    // target; false keeps the old target and fails the download.
    using Acceptance = std::function<bool(const QByteArray &sha256)>;

    // How much one answer may bring and how long its request may take in all.
    struct Bounds
    {
        qint64 maxBytes;
        int deadlineMs;
    };
    // Answers read into memory: the version answer, the catalogue, a reply.
    static constexpr Bounds answerBounds { qint64(4) * 1024 * 1024, 60 * 1000 };
    // Files: test archives, update files and the program copy, up to what an
    // archive may unpack to. The deadline lets a program of some megabytes
    // arrive over a slow line.
    static constexpr Bounds fileBounds { defaultMaxUnpackedBytes, 15 * 60 * 1000 };

    // Whether a copy in the URL cache may answer without asking the server.
    enum class Cache {
        Allowed,
        // The server is asked every time; a copy it confirms as unchanged
        // may still be served from the cache.
        Revalidate,
    };

    static constexpr int defaultTimeoutMs = 30000;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // How long a request may go without receiving anything, in milliseconds.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeoutMs; }
    // Shortens every request's deadline to at most `milliseconds` (0: each
    // request keeps the deadline of its bounds).
    void setDeadlineLimit(int milliseconds);

    // Keeps answers in a disk cache in `folder` (created when missing); an
    // empty folder turns the cache off.
    void setCacheFolder(const QString &folder);
    // Empties the disk cache; nothing happens without one.
    void clearCache();

    // GET into `body`. False on a connection failure, a timeout, an error
    // status, an answer past its bounds or an interrupted transfer;
    // lastError() then tells why and `body` stays as it was.
    bool get(const QUrl &url, QByteArray *body, const QList<Header> &headers = {},
        const Progress &progress = {}, const Bounds &bounds = answerBounds,
        Cache cache = Cache::Allowed);
    // GET into the file `path`. The file is replaced only when the whole
    // answer arrived (and `accept`, when given, took it); on failure an
    // existing file stays as it was. The answer streams to the file over a
    // socket read only as fast as the file is written (see network/httpstream.h), so
    // its memory stays small however fast the server sends.
    bool getToFile(const QUrl &url, const QString &path, const Progress &progress = {},
        const Bounds &bounds = fileBounds, Cache cache = Cache::Allowed,
        const Acceptance &accept = {});
    // POST of a form (application/x-www-form-urlencoded), fields in the given
    // order; the answer's body lands in `reply` when it is given.
    bool postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply = nullptr);

    QString lastError() const;

private:
    // The transfers' engine, from the network module; nullptr when the
    // module cannot be loaded, and then every request fails with its error.
    std::unique_ptr<HttpEngine> m_engine;
    int m_timeoutMs = defaultTimeoutMs;
    QString m_lastError;
};

// The body of a form post for `fields`: name=value pairs joined by "&", each
// part percent-encoded as forms are (a blank becomes "+").
QByteArray encodeForm(const QList<HttpClient::FormField> &fields);

// Whether the system has a network connection: false only when it knows
// there is none, true too when it cannot tell.
bool networkReachable();

} // namespace platform

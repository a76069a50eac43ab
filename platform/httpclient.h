#pragma once

// A blocking HTTP client on libcurl. Each request runs on a local event loop
// of the calling thread, which drives libcurl's transfer (its sockets and
// timers), so the calling window keeps being painted while it waits. On the
// user-interface thread keys and clicks do nothing meanwhile (the trainer's
// downloads block the window), but closing a window goes through: when that
// ends the application, the request is abandoned at once.
//
// Nothing a server sends can hold the caller for ever or fill its memory:
// every request ends as a failure when the server stays silent for the
// transfer timeout, when the whole request takes longer than its deadline,
// or when the answer grows past its size bound; libcurl hands the answer on
// in pieces of at most 64 KiB as it reads them. A request whose event loop
// is ended from outside (its thread or the application quitting) is
// abandoned and fails: only an answer that arrived whole counts.
//
// Only a whole answer counts: a head that ended before the connection did,
// then a 200 with a plain body (no compression is asked for, and an answer
// in a content or transfer coding other than the chunked framing is refused,
// as a cut coded stream would pass for a whole one) and a Content-Length, if
// any, of one number. Redirects (301, 302, 303, 307, 308) are followed only
// within the server asked (its scheme, host and port), a few in a row.
// Nothing is cached: every request asks the server.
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

namespace platform {

class HttpClient
{
public:
    using Header = QPair<QByteArray, QByteArray>;
    using FormField = QPair<QString, QString>;
    // Bytes received so far and the total (-1 while the total is unknown).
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

    static constexpr int defaultTimeoutMs = 30000;

    HttpClient() = default;
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // How long a request may go without receiving anything, in milliseconds
    // (while an answer arrives, counted in whole seconds).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    // Shortens every request's deadline to at most `milliseconds` (0: each
    // request keeps the deadline of its bounds).
    void setDeadlineLimit(int milliseconds) { m_deadlineLimitMs = milliseconds; }
    // The certificates that a https server's certificate must be signed by:
    // a file of PEM certificates in place of the system's (empty: the
    // system's).
    void setCertificateAuthorities(const QString &pemFile) { m_authorities = pemFile; }

    // GET into `body`. False on a connection failure, a timeout, a status
    // other than 200 (after redirects), an answer past its bounds or not
    // whole, or an interrupted transfer; lastError() then tells why and
    // `body` stays as it was.
    bool get(const QUrl &url, QByteArray *body, const QList<Header> &headers = {},
        const Progress &progress = {}, const Bounds &bounds = answerBounds);
    // GET into the file `path`. The file is replaced only when the whole
    // answer arrived (and `accept`, when given, took it); on failure an
    // existing file stays as it was. The answer goes to the file piece by
    // piece as it arrives.
    bool getToFile(const QUrl &url, const QString &path, const Progress &progress = {},
        const Bounds &bounds = fileBounds, const Acceptance &accept = {});
    // POST of a form (application/x-www-form-urlencoded), fields in the given
    // order; the answer's body lands in `reply` when it is given.
    bool postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply = nullptr);

    QString lastError() const { return m_lastError; }

private:
    // Runs one request; `take` gets each piece of the answer's body (a
    // non-empty message fails the request with it), and the form, when not
    // null, makes it a POST.
    bool fetch(const QUrl &url, const QList<Header> &headers, const QByteArray *form,
        const std::function<QString(QByteArrayView piece)> &take, const Progress &progress,
        const Bounds &bounds);

    int m_timeoutMs = defaultTimeoutMs;
    int m_deadlineLimitMs = 0;
    QString m_authorities;
    QString m_lastError;
};

// The body of a form post for `fields`: name=value pairs joined by "&", each
// part percent-encoded as forms are (a blank becomes "+").
QByteArray encodeForm(const QList<HttpClient::FormField> &fields);

// Whether the system has a network connection: false only when it knows
// there is none, true too when it cannot tell.
bool networkReachable();

} // namespace platform

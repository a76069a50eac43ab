#pragma once

// A GET whose answer streams to its consumer over a socket of its own, read
// only as fast as the consumer takes it: the socket holds at most a small
// read buffer, and while it is full the kernel's flow control holds the
// server back. However fast a server sends, the memory a transfer takes
// stays a few hundred kB.
//
// It speaks the part of HTTP/1.1 a static file server needs: one request per
// connection, bodies framed by Content-Length, chunked or by the close of
// the connection, gzip or deflate coding, redirects (only within the server
// asked), http and https. It answers from and fills a URL cache as the
// client's other requests do, so the two share it.
//
// The blocking runs on a local event loop in the calling thread, as the
// client's other requests do.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractNetworkCache;

namespace platform {

struct StreamedGet
{
    QUrl url;
    // The most the answer may bring (after decoding), and the time the whole
    // request may take.
    qint64 maxBytes = 0;
    int deadlineMs = 0;
    // How long the server may stay silent.
    int timeoutMs = 0;
    // The URL cache to answer from and to fill, or none.
    QAbstractNetworkCache *cache = nullptr;
    // Whether a cached copy must be confirmed by the server even when it
    // still looks fresh.
    bool revalidate = false;
    // Takes each piece of the answer's body, in order; a non-empty message
    // ends the transfer as a failure with that message.
    std::function<QString(const QByteArray &piece)> take;
    // Bytes taken so far and the total (-1 while it is unknown).
    std::function<void(qint64 done, qint64 total)> progress;
};

// Runs `get`. Returns an empty string when the whole answer arrived and was
// taken, otherwise the reason it failed.
QString streamGet(const StreamedGet &get);

// Whether `url` can be fetched by streamGet (http and https).
bool canStream(const QUrl &url);

// Whether `target` lies on the same server as `origin`: scheme, host and
// port. Only such a redirect is followed.
bool sameServer(const QUrl &origin, const QUrl &target);

// The client's failure messages, in the interface language where there is
// a translation.
namespace httptexts {
QString tooLarge(qint64 bound);
QString redirectRefused(const QUrl &target);
QString silent(int timeoutMs);
QString tookTooLong(int deadlineMs);
QString interrupted();
QString status(int code);
} // namespace httptexts

} // namespace platform

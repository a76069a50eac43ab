/*
 * Fetches one URL by GET over a socket of its own and hands the body to the caller's take callback
 * piece by piece, so memory stays bounded by the socket's read buffer and the piece size.
 * streamGet checks the scheme and runs a Transfer. Transfer::run first asks the cache, then calls
 * exchange once per hop and follows redirects that stay on the same server. exchange spins a local
 * event loop in which socket signals drive readAvailable: it splits the head from the body,
 * takeHead picks the framing and coding, and takeBody unframes chunks into decode, which inflates
 * into deliver. fail and finish set the single outcome that quits the loop, and the first failure
 * message is the one kept.
 */
#include "httpstream.h"

#include <QAbstractNetworkCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkCacheMetaData>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <charconv>
#include <memory>
#include <optional>
#include <utility>

#include <zlib.h>

namespace platform {

namespace {

// What the socket may hold of an answer that has not been taken yet, and the
// size of the pieces handed on. Together they are all the memory a transfer
// takes, however fast the server sends.
constexpr qint64 socketBufferBytes = 64 * 1024;
constexpr qint64 pieceBytes = 64 * 1024;
// The longest answer head, and the longest chunk-size or trailer line.
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qsizetype maxLineBytes = 4096;
// run follows ten redirects in a row; when an eleventh redirect answer arrives, the transfer
// fails.
constexpr int maxRedirects = 10;

QString notHttp()
{
    return QCoreApplication::translate("httpstream", "The server's answer is not valid HTTP.");
}

QString damaged()
{
    return QCoreApplication::translate("httpstream", "The server's compressed answer is damaged.");
}

using Headers = QList<QNetworkCacheMetaData::RawHeader>;

// Matching ignores letter case and keeps every repeat of the header in the order the server sent
// them.
QList<QByteArray> headerValues(const Headers &headers, const char *name)
{
    QList<QByteArray> values;
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(header.second);
    }
    return values;
}

// Gives the first value, or an empty array when the header is absent.
QByteArray headerValue(const Headers &headers, const char *name)
{
    return headerValues(headers, name).value(0);
}

// The size a chunk-size line announces (hex digits, then perhaps
// extensions after ";"), or -1.
qint64 chunkSize(const QByteArray &line)
{
    const qsizetype extensions = line.indexOf(';');
    const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
    qint64 size = 0;
    const auto [end, error]
        = std::from_chars(digits.constData(), digits.constData() + digits.size(), size, 16);
    // For example "1a;ext=x" leaves "1a", which gives 26. An empty line, or "1g" where parsing
    // stops before the end, gives -1.
    return error == std::errc() && end == digits.constData() + digits.size() && !digits.isEmpty()
            && size >= 0
        ? size
        : -1;
}

// Read and written through the C locale, so the day and month names are always English.
constexpr auto httpDateFormat = u"ddd, dd MMM yyyy hh:mm:ss 'GMT'";

// A date as HTTP writes it: "Sun, 06 Nov 1994 08:49:37 GMT".
QDateTime parseHttpDate(const QByteArray &value)
{
    // The text carries no zone the parser uses, so the time is marked UTC afterwards. Text that
    // does not parse stays an invalid QDateTime, and callers test for that.
    QDateTime when = QLocale::c().toDateTime(
        QString::fromLatin1(value.trimmed()), QString::fromUtf16(httpDateFormat));
    when.setTimeSpec(Qt::UTC);
    return when;
}

QByteArray httpDate(const QDateTime &when)
{
    return QLocale::c().toString(when.toUTC(), httpDateFormat).toLatin1();
}

// The max-age of a Cache-Control value, or -1.
qint64 maxAge(const QByteArray &cacheControl)
{
    // For example "public, Max-Age=3600" is lowered to "max-age=3600", and mid(8) skips "max-age="
    // to give 3600.
    for (const QByteArray &directive : cacheControl.split(',')) {
        const QByteArray part = directive.trimmed().toLower();
        if (part.startsWith("max-age=")) {
            bool ok = false;
            const qint64 seconds = part.mid(8).toLongLong(&ok);
            if (ok && seconds >= 0)
                return seconds;
        }
    }
    return -1;
}

// Whether a cached copy may answer without asking the server: until it
// expires, or, when the server named no expiry, for a tenth of the age its
// last change had when it was sent (as browsers and Qt's own client judge).
bool isFresh(const QNetworkCacheMetaData &meta)
{
    const Headers headers = meta.rawHeaders();
    const QByteArray control = headerValue(headers, "Cache-Control").toLower();
    if (control.contains("no-cache") || control.contains("must-revalidate"))
        return false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (meta.expirationDate().isValid())
        return now < meta.expirationDate();
    const QDateTime sent = parseHttpDate(headerValue(headers, "Date"));
    if (!meta.lastModified().isValid() || !sent.isValid())
        return false;
    // Integer seconds. For example, Last-Modified 1000 s before Date allows 100 s, so a copy sent
    // 50 s ago is fresh and one sent 120 s ago is not.
    return sent.secsTo(now) < meta.lastModified().secsTo(sent) / 10;
}

// What the cache keeps of an answer: its end-to-end headers, its dates and
// its status, as Qt's own client keeps them, so either serves the other's
// copy.
QNetworkCacheMetaData cacheEntry(
    const QUrl &url, int status, const QByteArray &reason, const Headers &headers)
{
    // Compared in lower case against the header name, so "Set-Cookie" and "Transfer-Encoding" are
    // dropped whatever their case.
    static const QByteArrayList hopByHop { "connection", "keep-alive", "proxy-connection", "te",
        "trailer", "transfer-encoding", "upgrade", "set-cookie" };
    Headers kept;
    for (const auto &header : headers) {
        if (!hopByHop.contains(header.first.toLower()))
            kept.append(header);
    }
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setRawHeaders(kept);
    meta.setSaveToDisk(true);
    const QDateTime modified = parseHttpDate(headerValue(headers, "Last-Modified"));
    if (modified.isValid())
        meta.setLastModified(modified);
    const QDateTime sent = parseHttpDate(headerValue(headers, "Date"));
    const qint64 age = maxAge(headerValue(headers, "Cache-Control"));
    // max-age wins over Expires. It counts from the server's Date, or from now when Date is
    // missing or unreadable.
    if (age >= 0)
        meta.setExpirationDate(
            (sent.isValid() ? sent : QDateTime::currentDateTimeUtc()).addSecs(age));
    else if (const QDateTime expires = parseHttpDate(headerValue(headers, "Expires"));
             expires.isValid())
        meta.setExpirationDate(expires);
    // The status and reason are stored as request attributes, so a cached copy carries its answer
    // line with it.
    QNetworkCacheMetaData::AttributesMap attributes;
    attributes.insert(QNetworkRequest::HttpStatusCodeAttribute, status);
    attributes.insert(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(reason));
    meta.setAttributes(attributes);
    return meta;
}

// The request's head: one GET on a connection of its own, asking whether a
// cached copy is still current when there is one.
QByteArray requestHead(const QUrl &url, const QNetworkCacheMetaData &cached)
{
    QByteArray target
        = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath
        | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (host.startsWith("//"))
        host.remove(0, 2);
    // "Connection: close" keeps to one request per connection, which lets an unframed body end
    // with the close.
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: " + host
        + "\r\nAccept-Encoding: gzip, deflate\r\nConnection: close\r\n";
    // Validators are sent only for a valid cached entry, so the server may answer 304 and the
    // cached body is reused.
    if (cached.isValid()) {
        const QByteArray tag = headerValue(cached.rawHeaders(), "ETag");
        if (!tag.isEmpty())
            head += "If-None-Match: " + tag + "\r\n";
        if (cached.lastModified().isValid())
            head += "If-Modified-Since: " + httpDate(cached.lastModified()) + "\r\n";
    }
    return head + "\r\n";
}

// Carries one streamed GET through its redirects and cache use. It holds a reference to the
// StreamedGet, which must outlive run; the per-hop fields are reset at the start of each exchange.
class Transfer
{
public:
    explicit Transfer(const StreamedGet &get)
        : m_get(get)
    {
    }
    ~Transfer() { endDecoding(); }

    QString run();

private:
    enum class Outcome { Complete, Redirected, NotModified, Failed };
    enum class Framing { Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    Outcome exchange(const QUrl &url, const QNetworkCacheMetaData &cached);
    bool serveFromCache(const QUrl &url);
    void readAvailable();
    void takeHead(const QByteArray &head);
    void takeBody(const QByteArray &data);
    bool takeLine(const QByteArray &data, qsizetype &at);
    void decode(const QByteArray &data);
    void deliver(const QByteArray &piece);
    void complete();
    void closed();
    void fail(const QString &why);
    void finish(Outcome outcome);
    void endDecoding();

    const StreamedGet &m_get;
    QString m_failure;
    // Decoded bytes delivered so far, reset for each exchange and for each answer served from the
    // cache.
    qint64 m_received = 0;
    // The expected total for progress, or -1 when unknown, as it is for coded or unframed bodies.
    qint64 m_total = -1;

    // The exchange under way.
    QUrl m_url;
    QEventLoop *m_loop = nullptr;
    QTcpSocket *m_socket = nullptr;
    std::optional<Outcome> m_outcome;
    QUrl m_redirect;
    bool m_inBody = false;
    QByteArray m_head;
    Framing m_framing = Framing::UntilClose;
    // Bytes still due: the rest of the body under Length framing, or the rest of the current chunk
    // under Chunked framing.
    qint64 m_left = 0;
    ChunkPart m_chunkPart = ChunkPart::Size;
    // A chunk-size or trailer line that may arrive split across reads.
    QByteArray m_line;
    // A QPointer, so a device the cache deletes reads as null here.
    QPointer<QIODevice> m_cacheEntry;
    // A gzip or deflate body is inflated: the stream is opened at its first
    // byte and must reach its end with the body.
    enum class Coding { None, Gzip, Deflate } m_coding = Coding::None;
    z_stream m_stream {};
    bool m_inflating = false;
    bool m_inflated = false;
};

// The deadline spans every hop, and its fail quits whichever exchange loop is running. The per-hop
// silence timer limits only gaps between reads.
QString Transfer::run()
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(
        &deadline, &QTimer::timeout, [this] { fail(httptexts::tookTooLong(m_get.deadlineMs)); });
    deadline.start(m_get.deadlineMs);
    QUrl url = m_get.url;
    // Each pass is one hop, and the loop ends as soon as any failure message is set.
    for (int redirects = 0; m_failure.isEmpty(); ++redirects) {
        const QNetworkCacheMetaData cached
            = m_get.cache ? m_get.cache->metaData(url) : QNetworkCacheMetaData();
        // A fresh copy answers without the network. If its data is gone, serveFromCache returns
        // false and the request goes to the server instead.
        if (cached.isValid() && !m_get.revalidate && isFresh(cached) && serveFromCache(url))
            break;
        const Outcome outcome = exchange(url, cached);
        if (outcome == Outcome::Redirected) {
            if (redirects == maxRedirects)
                fail(QCoreApplication::translate("httpstream", "Too many redirects."));
            url = m_redirect;
            continue;
        }
        // A 304 whose cached body has vanished leaves nothing to deliver, so it fails with the
        // status text.
        if (outcome == Outcome::NotModified && !serveFromCache(url))
            fail(httptexts::status(304));
        break;
    }
    return m_failure;
}

// Opens one connection for url, sends the request once the connection (or TLS) is up, and blocks
// in a local loop until finish sets the outcome. It returns that outcome after tearing the socket
// down.
Transfer::Outcome Transfer::exchange(const QUrl &url, const QNetworkCacheMetaData &cached)
{
    m_url = url;
    m_outcome.reset();
    m_inBody = false;
    m_head.clear();
    m_line.clear();
    m_received = 0;
    endDecoding();

    const bool secure = url.scheme() == QLatin1String("https");
    std::unique_ptr<QTcpSocket> socket(secure ? new QSslSocket : new QTcpSocket);
    // The bound that keeps the transfer small: a full buffer stops the
    // socket reading, and the kernel then holds the server back.
    socket->setReadBufferSize(socketBufferBytes);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    // Restarted on sending and on every readyRead, so timeoutMs bounds each silence, not the whole
    // transfer.
    silence.setInterval(m_get.timeoutMs);
    QObject::connect(
        &silence, &QTimer::timeout, &loop, [this] { fail(httptexts::silent(m_get.timeoutMs)); });
    const QByteArray request = requestHead(url, cached);
    // For https this is tied to encrypted, so the request is never written before the handshake
    // ends.
    const auto send = [&] {
        silence.start();
        m_socket->write(request);
    };
    if (secure)
        QObject::connect(
            static_cast<QSslSocket *>(socket.get()), &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QIODevice::readyRead, &loop, [&] {
        silence.start();
        readAvailable();
    });
    // Both disconnection and errors go to closed, which ignores every call after the outcome is
    // set.
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [this] { closed(); });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop, [this] { closed(); });

    m_socket = socket.get();
    // finish quits the loop only through this pointer; it is cleared once exec returns.
    m_loop = &loop;
    silence.start();
    if (secure)
        static_cast<QSslSocket *>(socket.get())->connectToHostEncrypted(url.host(), url.port(443));
    else
        socket->connectToHost(url.host(), url.port(80));
    // exec is skipped when an outcome was already set, because a quit only ends a loop that is
    // running.
    if (!m_outcome)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_loop = nullptr;
    // The loop also ends when its thread or the application quits; what has
    // arrived by then is not the whole answer.
    if (!m_outcome)
        fail(httptexts::interrupted());
    // Signals are cut before abort, so the teardown cannot re-enter closed after the loop is gone
    // and m_socket is cleared.
    socket->disconnect();
    socket->abort();
    m_socket = nullptr;
    // An entry still held here was never completed and inserted.
    if (m_cacheEntry) {
        // Prepared but not filled: the cache forgets it.
        m_get.cache->remove(url);
        m_cacheEntry = nullptr;
    }
    // Always set by now, since fail sets it when nothing else did.
    return *m_outcome;
}

// Delivers the cached body in pieceBytes reads. It returns true even when take stopped it, since
// that failure sits in m_failure; it returns false only when the cache holds no data for url.
bool Transfer::serveFromCache(const QUrl &url)
{
    const std::unique_ptr<QIODevice> data(m_get.cache->data(url));
    if (!data)
        return false;
    m_received = 0;
    m_total = data->size();
    while (m_failure.isEmpty() && !data->atEnd()) {
        const QByteArray piece = data->read(pieceBytes);
        if (piece.isEmpty())
            break;
        deliver(piece);
    }
    return true;
}

// Before the body it gathers bytes until the blank line. It hands the head to takeHead and passes
// whatever followed the head to takeBody, then reads the body pieceBytes at a time until the
// socket is empty or an outcome is set.
void Transfer::readAvailable()
{
    while (!m_outcome) {
        if (m_inBody) {
            if (m_socket->bytesAvailable() <= 0)
                return;
            takeBody(m_socket->read(pieceBytes));
            continue;
        }
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > maxHeadBytes)
                fail(notHttp());
            else if (m_socket->bytesAvailable() <= 0)
                return;
            else
                m_head += m_socket->read(maxHeadBytes);
            continue;
        }
        const QByteArray head = m_head.left(end);
        // Drops the head and its "\r\n\r\n", which is four bytes.
        m_head.remove(0, end + 4);
        takeHead(head);
        // After a 1xx answer m_inBody stays false, so the loop looks in the leftover bytes for the
        // next head.
        if (m_inBody && !m_outcome) {
            const QByteArray start = std::exchange(m_head, {});
            takeBody(start);
        }
    }
}

// Parses the status line and headers, then either ends the hop (redirect, 304 or error) or sets
// the framing, coding and cache entry and enters the body. For "HTTP/1.1 200 OK", byte 8 is a
// space, mid(9,3) is "200" and mid(13) is the reason "OK".
void Transfer::takeHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QByteArray &statusLine = lines.constFirst();
    bool numeric = false;
    const int status = statusLine.mid(9, 3).toInt(&numeric);
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' '
        || !numeric || status < 100) {
        fail(notHttp());
        return;
    }
    Headers headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Any line without a name before a colon, folded continuation lines among them, fails the
        // answer.
        if (colon <= 0) {
            fail(notHttp());
            return;
        }
        headers.append({ lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed() });
    }
    if (status < 200)
        return; // an interim answer; the real one follows
    const QByteArray location = headerValue(headers, "Location");
    // A 3xx other than 304 with no Location falls through to the error branch below.
    if (status >= 300 && status < 400 && status != 304 && !location.isEmpty()) {
        // A relative Location resolves against the current hop. It is checked against the URL
        // first asked, so a chain of redirects cannot drift to another server.
        const QUrl target = m_url.resolved(QUrl::fromEncoded(location));
        // The trainer speaks to one server; an answer from another is not
        // taken.
        if (sameServer(m_get.url, target)) {
            m_redirect = target;
            finish(Outcome::Redirected);
        } else {
            fail(httptexts::redirectRefused(target));
        }
        return;
    }
    if (status == 304) {
        finish(Outcome::NotModified);
        return;
    }
    if (status >= 300) {
        fail(httptexts::status(status));
        return;
    }

    // Repeated headers are joined. Unless the list ends with "chunked", the answer fails, and when
    // it does end so, any Content-Length is ignored.
    const QByteArray coding = headerValues(headers, "Transfer-Encoding").join(',').toLower();
    const QList<QByteArray> lengths = headerValues(headers, "Content-Length");
    qint64 length = -1;
    for (const QByteArray &value : lengths) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        // Repeated Content-Length headers must all agree.
        if (!ok || number < 0 || (length >= 0 && number != length)) {
            fail(notHttp());
            return;
        }
        length = number;
    }
    if (!coding.isEmpty()) {
        if (!coding.endsWith("chunked")) {
            fail(notHttp());
            return;
        }
        m_framing = Framing::Chunked;
        m_chunkPart = ChunkPart::Size;
        length = -1;
    } else if (length >= 0) {
        m_framing = Framing::Length;
        m_left = length;
    } else {
        m_framing = Framing::UntilClose;
    }
    // An answer that announces more than its bound is refused before it comes.
    if (length > m_get.maxBytes) {
        fail(httptexts::tooLarge(m_get.maxBytes));
        return;
    }
    const QByteArray contentCoding = headerValue(headers, "Content-Encoding").trimmed().toLower();
    if (contentCoding == "gzip" || contentCoding == "x-gzip")
        m_coding = Coding::Gzip;
    else if (contentCoding == "deflate")
        m_coding = Coding::Deflate;
    // Content-Length counts coded bytes while progress counts decoded ones, so a coded body has no
    // known total.
    m_total = m_coding == Coding::None ? length : -1;

    const bool stored = !headerValue(headers, "Cache-Control").toLower().contains("no-store");
    // Only plain 200 answers are stored, so cached bytes are exactly what take received.
    if (m_get.cache && status == 200 && m_coding == Coding::None && stored)
        m_cacheEntry = m_get.cache->prepare(cacheEntry(m_url, status, statusLine.mid(13), headers));
    m_inBody = true;
    // An empty body with a known length completes at once, since no body bytes will follow.
    if (m_framing == Framing::Length && m_left == 0)
        complete();
}

// Under Length framing, bytes past m_left are dropped. Chunked bodies run Size, Data, DataEnd,
// Size and so on until a size of 0, then read Trailer lines until an empty one. For example
// "5\r\nhello\r\n0\r\n\r\n" delivers "hello" and completes.
void Transfer::takeBody(const QByteArray &data)
{
    switch (m_framing) {
    case Framing::UntilClose:
        decode(data);
        return;
    case Framing::Length: {
        const QByteArray part = data.left(m_left);
        m_left -= part.size();
        decode(part);
        if (m_left == 0)
            complete();
        return;
    }
    case Framing::Chunked:
        break;
    }
    for (qsizetype at = 0; at < data.size() && !m_outcome;) {
        if (m_chunkPart == ChunkPart::Data) {
            // The chunk may end inside this read or carry on into later ones.
            const qsizetype size = qMin<qint64>(m_left, data.size() - at);
            decode(data.mid(at, size));
            at += size;
            m_left -= size;
            if (m_left == 0)
                m_chunkPart = ChunkPart::DataEnd;
            continue;
        }
        // A partial line waits in m_line for the next read.
        if (!takeLine(data, at))
            return;
        const QByteArray line = std::exchange(m_line, {});
        switch (m_chunkPart) {
        case ChunkPart::Size:
            m_left = chunkSize(line);
            if (m_left < 0)
                fail(notHttp());
            else
                m_chunkPart = m_left == 0 ? ChunkPart::Trailer : ChunkPart::Data;
            break;
        case ChunkPart::DataEnd:
            if (line.isEmpty())
                m_chunkPart = ChunkPart::Size;
            else
                fail(notHttp());
            break;
        case ChunkPart::Trailer:
            if (line.isEmpty())
                complete();
            break;
        case ChunkPart::Data:
            break;
        }
    }
}

// Adds what `data` holds of the current line, from `at` on, to m_line;
// true once the line is whole (its end is not kept).
bool Transfer::takeLine(const QByteArray &data, qsizetype &at)
{
    // The length is checked before the line end, so an endless line fails once it passes
    // maxLineBytes, even with no newline in sight.
    const qsizetype end = data.indexOf('\n', at);
    m_line += data.mid(at, end < 0 ? -1 : end - at);
    at = end < 0 ? data.size() : end + 1;
    if (m_line.size() > maxLineBytes) {
        fail(notHttp());
        return false;
    }
    if (end < 0)
        return false;
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    return true;
}

void Transfer::decode(const QByteArray &data)
{
    if (m_coding == Coding::None) {
        deliver(data);
        return;
    }
    if (data.isEmpty() || m_inflated)
        return;
    if (!m_inflating) {
        // "deflate" is zlib's format by the standard, and raw deflate from
        // some servers; zlib's first byte names its method (8) in its low
        // bits.
        const int windowBits
            = m_coding == Coding::Gzip ? 15 + 16 : ((data[0] & 0x0f) == 8 ? 15 : -15);
        m_stream = {};
        if (inflateInit2(&m_stream, windowBits) != Z_OK) {
            fail(damaged());
            return;
        }
        m_inflating = true;
    }
    // Output goes out in pieces of at most pieceBytes. A full buffer means more may be pending, so
    // the loop inflates again.
    QByteArray out(pieceBytes, Qt::Uninitialized);
    m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    m_stream.avail_in = uInt(data.size());
    while (!m_outcome && !m_inflated) {
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data());
        m_stream.avail_out = uInt(out.size());
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress could be made with the buffers given, which is not
        // damage.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            fail(damaged());
            return;
        }
        const qsizetype produced = out.size() - qsizetype(m_stream.avail_out);
        deliver(out.left(produced));
        // Once the stream ends, any later body bytes are ignored through m_inflated.
        m_inflated = result == Z_STREAM_END;
        // Stops when nothing came out, or when all input is used and the output buffer has room
        // left.
        if (produced == 0 || (m_stream.avail_in == 0 && m_stream.avail_out > 0))
            return;
    }
}

// Frees zlib's state only if it was opened, and resets the coding, so each exchange starts as
// uncoded until takeHead says otherwise.
void Transfer::endDecoding()
{
    if (m_inflating)
        inflateEnd(&m_stream);
    m_inflating = false;
    m_inflated = false;
    m_coding = Coding::None;
}

// The bound is checked on decoded bytes before take sees them. A cache write that falls short
// drops the entry but lets the transfer go on.
void Transfer::deliver(const QByteArray &piece)
{
    if (piece.isEmpty() || !m_failure.isEmpty())
        return;
    m_received += piece.size();
    if (m_received > m_get.maxBytes) {
        fail(httptexts::tooLarge(m_get.maxBytes));
        return;
    }
    if (m_cacheEntry && m_cacheEntry->write(piece) != piece.size()) {
        m_get.cache->remove(m_url);
        m_cacheEntry = nullptr;
    }
    const QString error = m_get.take(piece);
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    if (m_get.progress)
        m_get.progress(m_received, m_total);
}

void Transfer::complete()
{
    // A coded body that ended before its stream's end is incomplete.
    if (m_coding != Coding::None && !m_inflated) {
        fail(damaged());
        return;
    }
    if (m_cacheEntry) {
        // The entry is inserted only here, once the whole body was written.
        m_get.cache->insert(m_cacheEntry);
        m_cacheEntry = nullptr;
    }
    finish(Outcome::Complete);
}

// Drains what the socket still holds first. A close by the server ends an unframed body normally;
// any other close fails with the socket's message, or a generic one when it has none.
void Transfer::closed()
{
    if (m_outcome)
        return;
    readAvailable(); // what the socket still holds
    if (m_outcome)
        return;
    if (m_inBody && m_framing == Framing::UntilClose
        && m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        complete();
        return;
    }
    fail(m_socket->error() != QAbstractSocket::UnknownSocketError
            ? m_socket->errorString()
            : QCoreApplication::translate(
                "httpstream", "The connection closed before the whole answer arrived."));
}

// The first message is kept and later ones are dropped; finish is called either way.
void Transfer::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    finish(Outcome::Failed);
}

// Only the first outcome of an exchange counts.
void Transfer::finish(Outcome outcome)
{
    if (m_outcome)
        return;
    m_outcome = outcome;
    if (m_loop)
        m_loop->quit();
}

} // namespace

bool canStream(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool sameServer(const QUrl &origin, const QUrl &target)
{
    const auto defaultPort
        = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return origin.scheme() == target.scheme()
        && origin.host().compare(target.host(), Qt::CaseInsensitive) == 0
        && origin.port(defaultPort(origin)) == target.port(defaultPort(target));
}

QString streamGet(const StreamedGet &get)
{
    if (!canStream(get.url))
        return QCoreApplication::translate("httpstream", "Protocol \"%1\" is not supported.")
            .arg(get.url.scheme());
    return Transfer(get).run();
}

namespace httptexts {

QString tooLarge(qint64 bound)
{
    return QCoreApplication::translate("httpstream", "The answer is larger than %1 bytes.")
        .arg(bound);
}

QString redirectRefused(const QUrl &target)
{
    return QCoreApplication::translate("httpstream", "Redirect to another server refused: %1")
        .arg(target.toDisplayString());
}

QString silent(int timeoutMs)
{
    return QCoreApplication::translate("httpstream", "Timeout: no answer within %1 ms")
        .arg(timeoutMs);
}

QString tookTooLong(int deadlineMs)
{
    return QCoreApplication::translate("httpstream", "Timeout: the transfer took longer than %1 ms")
        .arg(deadlineMs);
}

QString interrupted()
{
    return QCoreApplication::translate(
        "httpstream", "The transfer was interrupted before it ended.");
}

// Not translated; status(404) gives "HTTP 404".
QString status(int code)
{
    return QStringLiteral("HTTP %1").arg(code);
}

} // namespace httptexts

} // namespace platform

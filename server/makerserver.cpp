#include "makerserver.h"

#include "contentpath.h"
#include "validators.h"
#include "versionfile.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace makerserver {

namespace {

const char *mimeTypeFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("lng"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("xml"))
        return "text/xml; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    return "application/octet-stream";
}

std::int64_t nanoseconds(const struct timespec &time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

QByteArray requestHeader(MHD_Connection *connection, const char *name)
{
    return QByteArray(MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name));
}

// Queues `response` with `status` and lets go of the caller's reference.
bool queue(MHD_Connection *connection, unsigned status, MHD_Response *response)
{
    if (!response)
        return false;
    const bool queued = MHD_queue_response(connection, status, response) == MHD_YES;
    MHD_destroy_response(response);
    return queued;
}

// A short plain-text answer. `closing` ends the connection after it, for
// answers to requests whose rest the server will not read.
bool queueText(MHD_Connection *connection, unsigned status, const char *text,
    const char *allow = nullptr, bool closing = false)
{
    MHD_Response *response = MHD_create_response_from_buffer(
        std::strlen(text), const_cast<char *>(text), MHD_RESPMEM_PERSISTENT);
    if (!response)
        return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
    if (allow)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
    if (closing)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    return queue(connection, status, response);
}

bool queueNotFound(MHD_Connection *connection)
{
    return queueText(connection, MHD_HTTP_NOT_FOUND, "Not found\n");
}

// The engine decodes nothing: the path is decoded once by the server itself,
// so an encoded NUL or slash reaches the path rules as what it is.
std::size_t keepEscapes(void *, MHD_Connection *, char *text)
{
    return std::strlen(text);
}

// The mark of a connection accepted beyond the limit.
char overLimit;
// The state of a request without a body, answered once it is complete.
char bodiless;

void setPort(sockaddr_storage &address, quint16 port)
{
    if (address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in *>(&address)->sin_port = htons(port);
}

// Whether a listening socket could take `address` as the only one: the
// engines share their port among themselves, and must not join a group that
// another server of the same user has there already.
bool portIsFree(const sockaddr_storage &address)
{
    const int probe = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const int on = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const socklen_t size
        = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    const bool free = ::bind(probe, reinterpret_cast<const sockaddr *>(&address), size) == 0;
    ::close(probe);
    return free;
}

// A log post in progress: its body so far, bounded by the limit.
struct LogPost
{
    QByteArray body;
    std::size_t received = 0;
};

// The most of an oversized chunked log post read and dropped before its
// answer.
constexpr std::size_t discardedPostBytes = 1024 * 1024;

} // namespace

// The answer of "mopik.php", rebuilt only when "verze.txt" changes, so the
// maker can change the offered version without restarting the server.
struct MakerServer::VersionCache
{
    // What tells one state of the file from another: a file replaced,
    // rewritten or touched changes at least one of them.
    struct Stamp
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;

        bool operator==(const Stamp &) const = default;
    };

    static Stamp stampOf(const struct stat &info)
    {
        return { info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim) };
    }

    std::mutex mutex;
    Stamp stamp;
    MHD_Response *response = nullptr;

    ~VersionCache()
    {
        if (response)
            MHD_destroy_response(response);
    }
};

struct ServerCallbacks
{
    static MHD_Result request(void *self, MHD_Connection *connection, const char *url,
        const char *method, const char *, const char *upload, size_t *uploadSize, void **state)
    {
        return static_cast<MakerServer *>(self)->answerRequest(
                   connection, url, method, upload, uploadSize, state)
            ? MHD_YES
            : MHD_NO;
    }

    static void completed(void *, MHD_Connection *, void **state, MHD_RequestTerminationCode)
    {
        if (*state != &bodiless)
            delete static_cast<LogPost *>(*state);
        *state = nullptr;
    }

    // Counts the open connections and marks each one accepted beyond the
    // limit, so its request is refused while the others go on.
    static void connection(
        void *self, MHD_Connection *, void **socketState, MHD_ConnectionNotificationCode code)
    {
        auto *server = static_cast<MakerServer *>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            if (++server->m_openConnections > server->m_limits.connections)
                *socketState = &overLimit;
        } else {
            --server->m_openConnections;
        }
    }
};

MakerServer::MakerServer(const QString &contentFolder, const QString &logFile, ServerLimits limits)
    : m_content(contentFolder)
    , m_log(logFile)
    , m_limits(limits)
    , m_version(std::make_unique<VersionCache>())
{
}

MakerServer::~MakerServer()
{
    close();
}

quint16 MakerServer::listen(const QString &address, quint16 port)
{
    close();
    const QByteArray host = address.toLatin1();
    sockaddr_storage storage {};
    unsigned family = 0;
    if (auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
        inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
    } else if (auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
               inet_pton(AF_INET6, host.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        family = MHD_USE_IPv6;
    } else {
        m_error = QStringLiteral("invalid address %1").arg(address);
        return 0;
    }

    const unsigned threads
        = m_limits.threads ? m_limits.threads : std::max(1u, std::thread::hardware_concurrency());
    if (port != 0 && !portIsFree(storage)) {
        m_error = QStringLiteral("cannot listen on %1 port %2").arg(address).arg(port);
        return 0;
    }
    // One engine with one thread per worker, each with a listening socket of
    // its own on the same port, among which the kernel spreads the incoming
    // connections. The engine's own thread pool shares one listening socket,
    // which wakes every thread for each new connection: a client per request
    // (HTTP/1.0) then costs several times the processor time.
    // Each engine drops a connection beyond its own limit unanswered; that
    // limit lies well above its share of ours, so a client past our limit is
    // told so with 503 while the engines still bound the rest.
    const unsigned engineConnections = m_limits.connections * 2 / threads + 16;
    quint16 bound = port;
    for (unsigned i = 0; i < threads; ++i) {
        MHD_Daemon *daemon = MHD_start_daemon(
            MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_TURBO | family, bound,
            nullptr, nullptr, &ServerCallbacks::request, this, MHD_OPTION_SOCK_ADDR, &storage,
            MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u, MHD_OPTION_CONNECTION_LIMIT, engineConnections,
            MHD_OPTION_CONNECTION_TIMEOUT, unsigned(m_limits.idleTimeout.count()),
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, m_limits.connectionMemory,
            MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::completed, this,
            MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::connection, this,
            MHD_OPTION_UNESCAPE_CALLBACK, &keepEscapes, nullptr, MHD_OPTION_END);
        if (!daemon) {
            close();
            m_error = QStringLiteral("cannot listen on %1 port %2").arg(address).arg(port);
            return 0;
        }
        m_daemons.push_back(daemon);
        // The kernel hands over a connection once its request has arrived
        // (or a second has passed), so a worker takes a new client in one
        // turn instead of waking once for the connection and again for its
        // request; clients that connect and stay silent wait in the kernel.
        if (const MHD_DaemonInfo *listening
            = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_LISTEN_FD)) {
            const int seconds = 1;
            ::setsockopt(
                listening->listen_fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
        }
        if (i == 0) {
            const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
            bound = info ? info->port : 0;
            setPort(storage, bound);
        }
    }
    return bound;
}

void MakerServer::close()
{
    for (MHD_Daemon *daemon : m_daemons)
        MHD_stop_daemon(daemon);
    m_daemons.clear();
}

bool MakerServer::answerRequest(MHD_Connection *connection, const char *url, const char *method,
    const char *upload, std::size_t *uploadSize, void **state)
{
    const MHD_ConnectionInfo *socketState
        = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (socketState && socketState->socket_context == &overLimit) {
        return queueText(
            connection, MHD_HTTP_SERVICE_UNAVAILABLE, "Too many connections\n", nullptr, true);
    }
    if (*state && *state != &bodiless)
        return answerLog(connection, upload, uploadSize, state);
    const QString path = QUrl::fromPercentEncoding(url);
    const QString name = pathUnderDataMopik(path);
    const bool isPost = std::strcmp(method, MHD_HTTP_METHOD_POST) == 0;
    if (!*state) {
        if (name == QLatin1String("logmopik.php") && isPost)
            return answerLog(connection, upload, uploadSize, state);
        // An answer queued before the whole request is read ends the
        // connection after it. That is right for a request whose body the
        // server will not read; the others are answered when complete, so
        // their connection can stay open.
        const bool hasBody = !requestHeader(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING).isEmpty()
            || requestHeader(connection, MHD_HTTP_HEADER_CONTENT_LENGTH).toULongLong() > 0;
        if (!hasBody) {
            *state = &bodiless;
            return true;
        }
    }
    if (name == QLatin1String("logmopik.php")) {
        return queueText(
            connection, MHD_HTTP_METHOD_NOT_ALLOWED, "POST only\n", MHD_HTTP_METHOD_POST);
    }
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0
        && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
        return queueText(
            connection, MHD_HTTP_METHOD_NOT_ALLOWED, "GET or HEAD only\n", "GET, HEAD");
    }
    if (name == QLatin1String("mopik.php"))
        return answerVersion(connection);
    return answerFile(connection, path);
}

bool MakerServer::answerVersion(MHD_Connection *connection)
{
    const QString path = m_content + QLatin1String("/verze.txt");
    struct stat now;
    if (::stat(QFile::encodeName(path).constData(), &now) != 0 || !S_ISREG(now.st_mode))
        return queueNotFound(connection);
    VersionCache &cache = *m_version;
    const VersionCache::Stamp stamp = VersionCache::stampOf(now);
    const std::lock_guard lock(cache.mutex);
    if (!cache.response || cache.stamp != stamp) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return queueNotFound(connection);
        const QByteArray xml = versionXml(parseVersionFile(file.readAll()));
        MHD_Response *response = MHD_create_response_from_buffer(
            xml.size(), const_cast<char *>(xml.constData()), MHD_RESPMEM_MUST_COPY);
        if (!response)
            return false;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/xml; charset=utf-8");
        if (cache.response)
            MHD_destroy_response(cache.response);
        cache.response = response;
        cache.stamp = stamp;
    }
    // The engine counts its references to the answer, so one that is
    // replaced while a connection still sends it stays alive until sent.
    return MHD_queue_response(connection, MHD_HTTP_OK, cache.response) == MHD_YES;
}

bool MakerServer::answerLog(
    MHD_Connection *connection, const char *upload, std::size_t *uploadSize, void **state)
{
    auto *post = static_cast<LogPost *>(*state);
    if (!post) {
        // Refuse an announced oversized body before it is sent: the engine
        // then reads none of it and closes the connection after the answer.
        const QByteArray length = requestHeader(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        bool ok = false;
        if (!length.isEmpty() && (length.toULongLong(&ok) > m_limits.logPostBytes || !ok))
            return queueText(connection, MHD_HTTP_CONTENT_TOO_LARGE, "Too large\n", nullptr, true);
        *state = new LogPost;
        return true;
    }
    if (*uploadSize != 0) {
        post->received += *uploadSize;
        if (post->received <= m_limits.logPostBytes)
            post->body.append(upload, qsizetype(*uploadSize));
        else if (!post->body.isEmpty())
            post->body = QByteArray();
        *uploadSize = 0;
        // The engine can only answer once the body is in, so a chunked body
        // past the limit is read on and dropped, and answered 413 at its
        // end; one that goes on far beyond ends the connection unanswered.
        return post->received <= discardedPostBytes;
    }
    if (post->received > m_limits.logPostBytes)
        return queueText(connection, MHD_HTTP_CONTENT_TOO_LARGE, "Too large\n", nullptr, true);
    const QString line
        = logLine(QDateTime::currentDateTimeUtc(), formField(post->body, QStringLiteral("klic")),
            formField(post->body, QStringLiteral("verze")));
    if (!m_log.append(line))
        return queueText(connection, MHD_HTTP_INTERNAL_SERVER_ERROR, "Log not written\n");
    return queueText(connection, MHD_HTTP_OK, "OK\n");
}

bool MakerServer::answerFile(MHD_Connection *connection, const QString &urlPath)
{
    struct stat info;
    const int fd = openContentFile(m_content, urlPath, info);
    if (fd < 0)
        return queueNotFound(connection);
    if (m_log.is(info.st_dev, info.st_ino)) {
        ::close(fd);
        return queueNotFound(connection);
    }
    const QByteArray tag = entityTag(nanoseconds(info.st_mtim), std::uint64_t(info.st_size));
    const QByteArray modified = httpDate(info.st_mtim.tv_sec);
    MHD_Response *response = nullptr;
    unsigned status = MHD_HTTP_OK;
    if (notModified(requestHeader(connection, MHD_HTTP_HEADER_IF_NONE_MATCH),
            requestHeader(connection, MHD_HTTP_HEADER_IF_MODIFIED_SINCE), tag,
            info.st_mtim.tv_sec)) {
        ::close(fd);
        status = MHD_HTTP_NOT_MODIFIED;
        // The engine gives this empty answer the length 0; caches keep the
        // stored length of their copy on a 304 all the same.
        response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    } else {
        // The engine sends the file with sendfile(), straight from the page
        // cache to the socket, and closes it when the answer is done.
        response = MHD_create_response_from_fd64(std::uint64_t(info.st_size), fd);
        if (!response) {
            ::close(fd);
            return false;
        }
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, mimeTypeFor(urlPath));
    }
    if (!response)
        return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, tag.constData());
    MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, modified.constData());
    return queue(connection, status, response);
}

} // namespace makerserver

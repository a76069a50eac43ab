#include "makerserver.h"

#include "contentpath.h"
#include "validators.h"
#include "versionfile.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <microhttpd.h>

#include <algorithm>
#include <atomic>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/tcp.h>
#include <mutex>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

// The state of a request without a body, answered once it is complete.
char bodiless;

std::int64_t steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The bytes of `socket` that the client has acknowledged and those it has
// sent, as the kernel counts them.
struct Exchanged
{
    std::uint64_t acked = 0;
    std::uint64_t received = 0;
};

Exchanged bytesExchanged(int socket)
{
    tcp_info info {};
    socklen_t size = sizeof info;
    ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size);
    return { info.tcpi_bytes_acked, info.tcpi_bytes_received };
}

// Shuts `socket`, which its worker then sees and closes. `reset` drops what
// the kernel still holds for the client, for one that stopped taking its
// answer: the kernel would otherwise keep it and offer it to the client for
// minutes, and the client learns at once that the answer is over.
void shut(int socket, bool reset)
{
    if (reset) {
        const linger abort { 1, 0 };
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::shutdown(socket, SHUT_RDWR);
}

// What the server counts a client's connections by: its IPv4 address, or
// the /64 network of its IPv6 address.
QByteArray clientOf(const sockaddr *address)
{
    if (address && address->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(address);
        return QByteArray(reinterpret_cast<const char *>(&v4->sin_addr), 4);
    }
    return networkOf(address);
}

// What the headers of a request say about its framing.
struct HeadFacts
{
    int hosts = 0;
    int lengths = 0;
    bool lengthsDiffer = false;
    QByteArray length;
    bool transferEncoding = false;
};

MHD_Result noteHeader(void *cls, MHD_ValueKind, const char *name, const char *value)
{
    auto &facts = *static_cast<HeadFacts *>(cls);
    if (strcasecmp(name, MHD_HTTP_HEADER_HOST) == 0) {
        ++facts.hosts;
    } else if (strcasecmp(name, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) {
        const QByteArray length = QByteArray(value ? value : "").trimmed();
        if (facts.lengths++ > 0 && length != facts.length)
            facts.lengthsDiffer = true;
        facts.length = length;
    } else if (strcasecmp(name, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) {
        facts.transferEncoding = true;
    }
    return MHD_YES;
}

// Whether the request target held a raw NUL. The engine hands the target
// over as a C string, which ends at such a byte, and would serve the file
// named before it. It keeps the request line in its buffer, the version
// after the target, with the target's end (and a "?" before a query) made
// NUL: anything between the path's end and the version that is neither
// that end nor the start of the query means a NUL came in the target.
bool targetHeldNul(MHD_Connection *connection, const char *url, const char *version)
{
    const std::size_t pathLength = std::strlen(url);
    if (!version || version <= url + pathLength || version - url > 64 * 1024)
        return false; // not laid out as expected: nothing to tell
    const char *afterPath = url + pathLength + 1;
    if (afterPath >= version)
        return false; // the path ran up to the version
    // A query's arguments start right after the "?" that ended the path.
    const char *firstArgument = nullptr;
    MHD_get_connection_values(
        connection, MHD_GET_ARGUMENT_KIND,
        [](void *cls, MHD_ValueKind, const char *key, const char *) -> MHD_Result {
            *static_cast<const char **>(cls) = key;
            return MHD_NO;
        },
        &firstArgument);
    if (firstArgument)
        return firstArgument != afterPath;
    // Without arguments only an empty query may follow the path.
    return afterPath + 1 < version;
}

// The problem of a request whose head is malformed or whose framing is in
// doubt, or nullptr. Such a request is answered 400 and its connection
// closed, as the rest of what the client sent cannot be read reliably.
const char *headProblem(
    MHD_Connection *connection, const char *url, const char *method, const char *version)
{
    if (targetHeldNul(connection, url, version))
        return "NUL in the request target\n";
    HeadFacts facts;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &noteHeader, &facts);
    if (facts.hosts > 1 || (facts.hosts == 0 && std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0))
        return "One Host header required\n";
    if (facts.lengthsDiffer)
        return "Conflicting Content-Length\n";
    if (facts.lengths > 0 && facts.transferEncoding)
        return "Content-Length with Transfer-Encoding\n";
    const bool hasBody
        = facts.transferEncoding || (facts.lengths > 0 && facts.length.toULongLong() > 0);
    if (hasBody
        && (std::strcmp(method, MHD_HTTP_METHOD_GET) == 0
            || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0))
        return "No body allowed\n";
    return nullptr;
}

// What each connection's answer may hold in the kernel beyond the bytes on
// their way to the client (TCP_NOTSENT_LOWAT), so a slow client does not tie
// up megabytes of the queue. The socket wakes the server once half of it has
// gone, so a large file goes out in a few long writes; a bound of a few
// dozen kilobytes cost a wake-up and a short write for each of them, and
// each large file on a new connection stalled some 200 ms on loopback. Bytes
// in flight are bounded by the client's window and the network as with any
// server, so distant clients get the rate of their link (a bound on the
// whole queue, SO_SNDBUF, capped that rate at the queue's size per round
// trip).
constexpr int unsentBytes = 512 * 1024;

// Worker threads unless the limits name their number.
constexpr unsigned defaultWorkers = 2;

// Files up to this size are read whole and answered from memory. The
// engine sends such an answer with its headers in one write, where a file
// answer goes out as the headers alone and then the body: two segments, and
// two wake-ups of the client, for every small file.
constexpr off_t smallFileBytes = 64 * 1024;

// The answer of a small file: its content as read now. A file that shrank
// since its size was taken is answered with what it still holds, so the
// announced length is always the length sent; one that cannot be read gets
// no answer (nullptr).
MHD_Response *smallFileResponse(int fd, off_t size)
{
    auto *data = static_cast<char *>(std::malloc(std::size_t(size) + 1));
    if (!data)
        return nullptr;
    std::size_t got = 0;
    while (got < std::size_t(size)) {
        const ssize_t read = ::pread(fd, data + got, std::size_t(size) - got, off_t(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            std::free(data);
            return nullptr;
        }
        if (read == 0)
            break;
        got += std::size_t(read);
    }
    MHD_Response *response
        = MHD_create_response_from_buffer_with_free_callback(got, data, &std::free);
    if (!response)
        std::free(data);
    return response;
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

// What the server keeps of each open connection.
struct MakerServer::ConnectionState
{
    int fd = -1;
    // The client's address or network, as its connections are counted.
    QByteArray client;
    // Accepted beyond the limit: its request gets 503.
    bool overLimit = false;
    // Counted among the open connections, unless beyond the limit: until it
    // is closed, or ended to make room for a new client.
    bool counted = true;
    // When its current request must have arrived whole (steady clock, in
    // milliseconds); none while it is answered.
    std::atomic<std::int64_t> requestDeadline { noDeadline };
    // The file its answer is sending (a descriptor of the server's own, so
    // that it stays the same file while the engine has its own), and the
    // length announced for it; -1 while no file is sent. Guarded by the
    // bookkeeping mutex.
    int sentFile = -1;
    off_t announced = 0;
    // The bytes exchanged as last seen, and when the connection last made
    // progress (steady clock, in milliseconds). Guarded by the bookkeeping
    // mutex.
    Exchanged exchanged;
    std::int64_t lastMoved = 0;

    static constexpr std::int64_t noDeadline = std::numeric_limits<std::int64_t>::max();

    bool answering() const { return requestDeadline.load(std::memory_order_relaxed) == noDeadline; }
};

struct ServerCallbacks
{
    static MHD_Result request(void *self, MHD_Connection *connection, const char *url,
        const char *method, const char *version, const char *upload, size_t *uploadSize,
        void **state)
    {
        const bool queued = static_cast<MakerServer *>(self)->answerRequest(
            connection, url, method, version, upload, uploadSize, state);
        // An answer queued ends the time for the request: it has come whole,
        // or is refused.
        MakerServer::ConnectionState *open = MakerServer::stateOf(connection);
        if (open && MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS))
            open->requestDeadline.store(
                MakerServer::ConnectionState::noDeadline, std::memory_order_relaxed);
        return queued ? MHD_YES : MHD_NO;
    }

    static void completed(
        void *self, MHD_Connection *connection, void **state, MHD_RequestTerminationCode)
    {
        if (*state != &bodiless)
            delete static_cast<LogPost *>(*state);
        *state = nullptr;
        // The next request is due from here.
        if (MakerServer::ConnectionState *open = MakerServer::stateOf(connection)) {
            static_cast<MakerServer *>(self)->watchFile(open, -1, 0);
            open->requestDeadline = steadyMilliseconds()
                + std::chrono::milliseconds(static_cast<MakerServer *>(self)->m_limits.headTimeout)
                      .count();
        }
    }

    static MHD_Result accept(void *self, const sockaddr *address, socklen_t)
    {
        return static_cast<MakerServer *>(self)->admits(address) ? MHD_YES : MHD_NO;
    }

    static void connection(void *self, MHD_Connection *connection, void **socketState,
        MHD_ConnectionNotificationCode code)
    {
        auto *server = static_cast<MakerServer *>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED)
            server->opened(connection, socketState);
        else
            server->closed(socketState);
    }
};

QByteArray networkOf(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET6)
        return {};
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(address);
    return QByteArray(reinterpret_cast<const char *>(&v6->sin6_addr), 8);
}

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

    // Files go out with sendfile(), so a worker copies nothing and two keep
    // up with what clients take. More workers cost more than they bring: each
    // sleeps and is woken for every few events, and a wake-up costs the
    // client's side as much as the server's.
    const unsigned threads = m_limits.threads
        ? m_limits.threads
        : std::clamp(std::thread::hardware_concurrency(), 1u, defaultWorkers);
    // The engine drops a connection beyond its own limit unanswered; that
    // limit lies well above ours, so a client past ours is told so with 503,
    // and connections ended to make room may take their time to close.
    const unsigned engineConnections = m_limits.connections * 2 + 16;
    m_daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_TURBO | family, port,
        &ServerCallbacks::accept, this, &ServerCallbacks::request, this, MHD_OPTION_SOCK_ADDR,
        &storage, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
        engineConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, m_limits.connectionsPerAddress,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, m_limits.connectionMemory,
        MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::connection, this,
        MHD_OPTION_UNESCAPE_CALLBACK, &keepEscapes, nullptr, MHD_OPTION_END);
    if (!m_daemon) {
        m_error = QStringLiteral("cannot listen on %1 port %2").arg(address).arg(port);
        return 0;
    }
    // The kernel hands over a connection once its request has arrived (or a
    // second has passed), so a worker takes a new client in one turn instead
    // of waking once for the connection and again for its request.
    if (const MHD_DaemonInfo *listening
        = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_LISTEN_FD)) {
        const int seconds = 1;
        ::setsockopt(
            listening->listen_fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
        // Accepted connections inherit the bound on unsent bytes.
        ::setsockopt(listening->listen_fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsentBytes,
            sizeof unsentBytes);
    }
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_watchStop = false;
    m_watch = std::thread([this] { watchConnections(); });
    return info ? info->port : 0;
}

void MakerServer::close()
{
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    stopWatching();
}

bool MakerServer::admits(const sockaddr *address)
{
    // The engine holds each IPv4 address to its share; an IPv6 network is
    // held to it here. Counted when the engine starts the connection, so a
    // few connections accepted at the same moment may pass together.
    const QByteArray network = networkOf(address);
    const std::lock_guard lock(m_connectionsMutex);
    return network.isEmpty() || m_perClient.value(network) < m_limits.connectionsPerAddress;
}

void MakerServer::makeRoom(const QByteArray &client)
{
    // Called with the bookkeeping locked, as a connection starts at the
    // limit. The new client takes the place of the connection that has
    // waited longest for its request (idle after its answers, or trickling
    // its request), or else of the one whose client has taken nothing of its
    // answer for longest, past the stall timeout. Places pass only from an
    // address holding at least two more connections than the new client's,
    // so never back and forth among clients of many addresses standing still
    // together: they cannot keep out a client of another address, nor take
    // the place of its new connection before its request is read. A
    // connection waiting for its request also gives way to its own address;
    // a stalled answer does not, since the connection taking its place is
    // not stalled, and an address re-opening its connections would take its
    // own answers as they stall and leave none to others.
    const unsigned own = m_perClient.value(client);
    const std::int64_t head = std::chrono::milliseconds(m_limits.headTimeout).count();
    const std::int64_t stalledBefore
        = steadyMilliseconds() - std::chrono::milliseconds(m_limits.stallTimeout).count();
    ConnectionState *longest = nullptr;
    // Whether it is answering, and since when it stands unused.
    std::pair<bool, std::int64_t> longestKey;
    for (ConnectionState *open : m_connections) {
        if (!open->counted || open->fd < 0)
            continue;
        const std::int64_t deadline = open->requestDeadline.load(std::memory_order_relaxed);
        const bool answering = deadline == ConnectionState::noDeadline;
        const std::pair key { answering, answering ? open->lastMoved : deadline - head };
        const bool holdsMore = m_perClient.value(open->client) >= own + 2;
        const bool givesWay = answering ? key.second <= stalledBefore && holdsMore
                                        : holdsMore || open->client == client;
        if (givesWay && (!longest || key < longestKey)) {
            longest = open;
            longestKey = key;
        }
    }
    if (longest) {
        longest->counted = false;
        --m_openConnections;
        shut(longest->fd, longestKey.first);
    }
}

void MakerServer::opened(MHD_Connection *connection, void **socketState)
{
    auto *open = new ConnectionState;
    if (const MHD_ConnectionInfo *info
        = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
        open->fd = info->connect_fd;
    if (const MHD_ConnectionInfo *info
        = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        open->client = clientOf(info->client_addr);
    const std::int64_t now = steadyMilliseconds();
    open->requestDeadline = now + std::chrono::milliseconds(m_limits.headTimeout).count();
    open->lastMoved = now;
    {
        const std::lock_guard lock(m_connectionsMutex);
        if (m_openConnections >= m_limits.connections)
            makeRoom(open->client);
        // A connection beyond the limit holds no place: it only gets its 503.
        open->overLimit = m_openConnections >= m_limits.connections;
        open->counted = !open->overLimit;
        if (open->counted)
            ++m_openConnections;
        ++m_perClient[open->client];
        m_connections.insert(open);
    }
    *socketState = open;
}

void MakerServer::closed(void **socketState)
{
    auto *open = static_cast<ConnectionState *>(*socketState);
    if (!open)
        return;
    {
        // The engine closes the socket after this, so neither the watch nor
        // a new client's admission touches a descriptor that another
        // connection may have got.
        const std::lock_guard lock(m_connectionsMutex);
        m_connections.erase(open);
        if (open->counted)
            --m_openConnections;
        if (open->sentFile >= 0)
            ::close(open->sentFile);
        auto count = m_perClient.find(open->client);
        if (count != m_perClient.end() && --count.value() == 0)
            m_perClient.erase(count);
    }
    delete open;
    *socketState = nullptr;
}

void MakerServer::watchConnections()
{
    // An idle timeout restarts with every byte a client sends, so a client
    // trickling its request would hold its connection for ever; the request
    // as a whole is bounded here. Idle time is counted here too: not the
    // engine's option done again, but the check that it leaves to the
    // server, since its timeout counts only the server's own reads and
    // writes. A client taking a file from the kernel's queue gives the
    // server nothing to write until half of the unsent bound has gone, and a
    // client on a slow link was cut off while it still took its bytes.
    // Progress here is what the kernel counts: bytes acknowledged by the
    // client, and while no answer is under way bytes received from it too,
    // since a client that sends but takes nothing of its answer would hold
    // it for ever. A connection past a bound is shut down, which its worker
    // then sees and closes.
    const std::int64_t idle = std::chrono::milliseconds(m_limits.idleTimeout).count();
    std::unique_lock lock(m_connectionsMutex);
    while (!m_watchStop) {
        m_watchWake.wait_for(lock, std::chrono::milliseconds(200));
        const std::int64_t now = steadyMilliseconds();
        for (ConnectionState *open : m_connections) {
            if (open->fd < 0)
                continue;
            if (open->requestDeadline.load(std::memory_order_relaxed) < now) {
                open->requestDeadline = ConnectionState::noDeadline;
                shut(open->fd, false);
            }
            const Exchanged exchanged = bytesExchanged(open->fd);
            if (exchanged.acked != open->exchanged.acked
                || (!open->answering() && exchanged.received != open->exchanged.received)) {
                open->lastMoved = now;
            } else if (now - open->lastMoved >= idle) {
                open->lastMoved = now;
                shut(open->fd, open->answering());
            }
            open->exchanged = exchanged;
            // A file that shrank below its announced length cannot be sent
            // whole; the engine would retry sendfile(), which sends nothing,
            // until the idle timeout.
            struct stat info;
            if (open->sentFile >= 0 && ::fstat(open->sentFile, &info) == 0
                && info.st_size < open->announced) {
                ::close(open->sentFile);
                open->sentFile = -1;
                shut(open->fd, false);
            }
        }
    }
}

MakerServer::ConnectionState *MakerServer::stateOf(MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info
        = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionState *>(info->socket_context) : nullptr;
}

void MakerServer::watchFile(ConnectionState *open, int file, off_t announced)
{
    const int own = file >= 0 ? ::fcntl(file, F_DUPFD_CLOEXEC, 0) : -1;
    const std::lock_guard lock(m_connectionsMutex);
    if (open->sentFile >= 0)
        ::close(open->sentFile);
    open->sentFile = own;
    open->announced = announced;
}

void MakerServer::stopWatching()
{
    if (!m_watch.joinable())
        return;
    {
        const std::lock_guard lock(m_connectionsMutex);
        m_watchStop = true;
    }
    m_watchWake.notify_all();
    m_watch.join();
}

bool MakerServer::answerRequest(MHD_Connection *connection, const char *url, const char *method,
    const char *version, const char *upload, std::size_t *uploadSize, void **state)
{
    if (const ConnectionState *open = stateOf(connection); open && open->overLimit) {
        return queueText(
            connection, MHD_HTTP_SERVICE_UNAVAILABLE, "Too many connections\n", nullptr, true);
    }
    if (!*state) {
        if (const char *problem = headProblem(connection, url, method, version))
            return queueText(connection, MHD_HTTP_BAD_REQUEST, problem, nullptr, true);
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
    } else if (info.st_size <= smallFileBytes) {
        response = smallFileResponse(fd, info.st_size);
        ::close(fd);
    } else {
        // Sent by the kernel from the file (sendfile()): every client of a
        // file reads the same cached pages, where copies of its own for each
        // connection took a reader's processor caches.
        response = MHD_create_response_from_fd64(std::uint64_t(info.st_size), fd);
        if (!response) {
            ::close(fd);
            return false;
        }
        if (ConnectionState *open = stateOf(connection))
            watchFile(open, fd, info.st_size);
    }
    if (!response)
        return false;
    if (status == MHD_HTTP_OK)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, mimeTypeFor(urlPath));
    MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, tag.constData());
    MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, modified.constData());
    return queue(connection, status, response);
}

} // namespace makerserver

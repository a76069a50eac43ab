#pragma once

#include "logfile.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include <sys/types.h>

struct MHD_Connection;
struct MHD_Daemon;
struct sockaddr;

namespace makerserver {

// The bounds the server holds every client to. Going past one is answered
// with its status code and the connection is closed, so nothing a client
// sends can grow the server's memory beyond them.
struct ServerLimits
{
    // Open connections served at once. At the limit a new client takes the
    // place of the connection that has waited longest for its request, or
    // else of the one whose client has taken nothing of its answer for
    // longest, past the stall timeout, of an address that holds at least
    // two more connections than the new client's (one waiting for its
    // request: or of the same address). When there is none, its request
    // gets 503.
    unsigned connections = 1024;
    // Open connections from one client address (an IPv6 client: from its
    // /64 network); more are closed as they come, so one address cannot
    // take the connections of everyone else.
    unsigned connectionsPerAddress = 128;
    // A connection that makes no progress this long is closed. While a
    // request is awaited, any byte received or acknowledged is progress;
    // while an answer is sent, only bytes that the client acknowledges, so a
    // client on a slow link keeps its answer however slowly it reads, and
    // one that sends but takes nothing loses it.
    std::chrono::seconds idleTimeout { 15 };
    // Time for a whole request (request line, headers and body), counted
    // from the connection's start or the end of the previous answer: a
    // client that trickles its request is closed at this bound, however
    // often it sends.
    std::chrono::seconds headTimeout { 15 };
    // An answer whose client takes nothing of it this long has stalled: at
    // the limit it may give way to a new client (see `connections`).
    std::chrono::seconds stallTimeout { 3 };
    // Memory of one connection for its request line, its headers and the
    // answer's headers; a request whose headers do not fit gets 431.
    std::size_t connectionMemory = 32 * 1024;
    // Body of a log post: it carries two short fields. More gets 413.
    std::size_t logPostBytes = 4 * 1024;
    // Worker threads; 0 takes two (one on a single core).
    unsigned threads = 0;
};

// The /64 network of an IPv6 client address, which one host or site holds
// whole; empty for any other address.
QByteArray networkOf(const sockaddr *address);

// The maker's web server: serves the content folder under "/data/mopik/",
// answers "mopik.php" with the version XML built from the folder's
// "verze.txt" and appends each form post to "logmopik.php" as one line of the
// log file. The log file itself is never served, even when it lies in the
// content folder. Requests are served by the engine's worker threads;
// answers are built in whichever thread serves the request, so everything
// they share is guarded.
class MakerServer
{
public:
    MakerServer(const QString &contentFolder, const QString &logFile, ServerLimits limits = {});
    ~MakerServer();
    MakerServer(const MakerServer &) = delete;
    MakerServer &operator=(const MakerServer &) = delete;

    // Starts listening on `address` (IPv4 or IPv6 text form) and `port` (0
    // picks a free one). Returns the port listened on, 0 when the server
    // could not start (the reason in errorString()).
    quint16 listen(const QString &address, quint16 port);
    // Stops listening and closes every connection.
    void close();
    QString errorString() const { return m_error; }

private:
    struct VersionCache;
    struct ConnectionState;

    friend struct ServerCallbacks;

    // Each returns false when the answer could not be queued; the engine
    // then closes the connection.
    bool answerRequest(MHD_Connection *connection, const char *url, const char *method,
        const char *version, const char *upload, std::size_t *uploadSize, void **state);
    bool answerVersion(MHD_Connection *connection);
    bool answerLog(
        MHD_Connection *connection, const char *upload, std::size_t *uploadSize, void **state);
    bool answerFile(MHD_Connection *connection, const QString &urlPath);

    // Bookkeeping of open connections: their count, the count per client
    // address (an IPv6 client: per network) and the deadline of each
    // connection's request.
    bool admits(const sockaddr *address);
    // Ends the connection that has waited longest for its request, or else
    // the answer stalled longest, of an address holding at least two more
    // connections than `client`'s (one waiting for its request: or of the
    // same address), if any, so that clients holding many connections cannot
    // keep a new one out.
    void makeRoom(const QByteArray &client);
    void opened(MHD_Connection *connection, void **socketState);
    void closed(void **socketState);
    static ConnectionState *stateOf(MHD_Connection *connection);
    // Watches `file` (-1: none) while the connection's answer sends it with
    // the `announced` length.
    void watchFile(ConnectionState *open, int file, off_t announced);
    // Ends the connections whose request did not arrive in time, those idle
    // for the idle timeout, and those whose file shrank below the length
    // their answer announced.
    void watchConnections();
    void stopWatching();

    QString m_content;
    LogFile m_log;
    ServerLimits m_limits;
    MHD_Daemon *m_daemon = nullptr;
    // Guards the bookkeeping of open connections.
    std::mutex m_connectionsMutex;
    unsigned m_openConnections = 0;
    std::unordered_set<ConnectionState *> m_connections;
    QHash<QByteArray, unsigned> m_perClient;
    std::condition_variable m_watchWake;
    bool m_watchStop = false;
    std::thread m_watch;
    std::unique_ptr<VersionCache> m_version;
    QString m_error;
};

} // namespace makerserver

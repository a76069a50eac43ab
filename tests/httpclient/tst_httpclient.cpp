/*
 * Exercises platform::HttpClient's GET into memory, its download into a file and its form post
 * against loopback servers that misbehave on purpose. MakerServerProcess serves ordinary files,
 * HostileServer scripts answers by path, RawServer sends exact bytes, and the classes defined here
 * cover resets, TLS and endless floods. Most tests follow one pattern: write "old" to the target,
 * let the request fail, then check that the buffer still holds "untouched", that the file is
 * unchanged and that leftovers() finds no partial file next to it. fetch() and ask() let one table
 * row drive every kind of request. Memory is measured in a separate probe process started through
 * QProcess. initTestCase must run first, because it fills the folder the maker server serves and
 * starts that server.
 */
#include "hostileserver.h"
#include "httpclient.h"
#include "makerserverprocess.h"
#include "owntexts.h"
#include "rawserver.h"
#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

// A port on loopback on which nobody listens: taken from a server that is
// closed again at once.
quint16 closedPort()
{
    // Port 0 lets the system choose a free port. Once the server is closed nobody listens there,
    // so a connection to it is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

using Mode = HostileServer::Mode;

// A name in the domain kept for names that resolve nowhere, longer than a
// name in the system's resolver may be: the resolver refuses it without
// asking a name server, so nothing leaves the machine.
QString unresolvableHost()
{
    // Each 60-letter label stays under the 63-byte limit for a DNS label. Five labels joined by
    // four dots, plus ".invalid", make 304 + 8 = 312 characters, past the 253 that a whole DNS
    // name may have.
    const QString label(60, u'a');
    return QStringList(5, label).join(u'.') + QStringLiteral(".invalid");
}

// A loopback server that answers a connection with `bytes` as soon as the
// client sends anything, a request's head or a secure connection's greeting,
// and 200 ms later resets the connection (or closes it, when not `reset`).
class BluntServer : public QTcpServer
{
public:
    BluntServer(QByteArray bytes, bool reset)
    {
        // bytes and reset are captured by value, so every connection gets its own copy. The socket
        // returned by nextPendingConnection is a child of the server and goes away with it.
        connect(this, &QTcpServer::newConnection, this, [this, bytes, reset] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QIODevice::readyRead, socket, [socket, bytes, reset] {
                socket->readAll();
                // readyRead fires for every arrival. readAll keeps draining whatever comes next,
                // while the property makes sure the answer goes out only once per connection.
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(bytes);
                socket->flush();
                // The 200 ms pause lets the client read what was written before the connection
                // goes away, so it sees part of an answer and then the end.
                QTimer::singleShot(200, socket, [socket, reset] {
                    // Turning linger on with a timeout of 0 makes the next close send a reset
                    // (RST) instead of the normal FIN.
                    const linger abort { 1, 0 };
                    if (reset)
                        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abort,
                            sizeof abort);
                    socket->abort();
                });
            });
        });
        listen(QHostAddress::LocalHost);
    }
    // Passing "https" points a TLS client at this plain server. The client's handshake is then met
    // by plain HTTP bytes.
    QUrl url(const char *scheme = "http") const
    {
        return QUrl(
            QStringLiteral("%1://127.0.0.1:%2/f").arg(QLatin1String(scheme)).arg(serverPort()));
    }
};

// A https server on loopback with a certificate for 127.0.0.1 that no system
// trusts, answering every request with "secret".
class LoopbackTlsServer : public QSslServer
{
public:
    LoopbackTlsServer()
    {
        // The default configuration with this loopback certificate and its RSA private key, both
        // read from test files. The client in the test trusts that certificate only when it is
        // named as an authority.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate::fromPath(LOOPBACK_CERT).value(0));
        config.setPrivateKey(QSslKey(readTestFile(LOOPBACK_KEY), QSsl::Rsa));
        setSslConfiguration(config);
        // QSslServer makes a connection pending only after its handshake has finished. The loop
        // takes every connection that is waiting.
        connect(this, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QIODevice::readyRead, socket, [socket] {
                    // Waits for the blank line that ends the request head. The bytes of each read
                    // are dropped once they have been looked at.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // The length of 6 matches "secret" exactly. disconnectFromHost closes the
                    // connection once the written bytes have gone out.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret");
                    socket->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/f").arg(serverPort())); }
};

// A GET into memory or into a file, as a table row names it; the body or the
// file's content lands in `result`.
bool fetch(platform::HttpClient &client, bool toFile, const QUrl &url, const QString &file,
    QByteArray *result, const platform::HttpClient::Bounds &bounds)
{
    // Only the GET into memory takes the row's bounds through this helper. For the file download
    // the file is read back into result whether or not the download succeeded, so after a failure
    // result shows the old content.
    if (!toFile)
        return client.get(url, result, {}, {}, bounds);
    const bool ok = client.getToFile(url, file, {}, bounds);
    *result = readTestFile(file);
    return ok;
}

// The file download, the GET or the form post ("file", "get", "post") of
// `url`; the body or the file's content lands in `result`.
bool ask(platform::HttpClient &client, const QString &kind, const QUrl &url, const QString &file,
    QByteArray *result)
{
    if (kind == QLatin1String("get"))
        return client.get(url, result);
    if (kind == QLatin1String("post"))
        return client.postForm(url, { { QStringLiteral("klic"), QStringLiteral("free") } }, result);
    // Any kind other than "get" or "post" means the file download, using the client's fileBounds.
    return fetch(client, true, url, file, result, platform::HttpClient::fileBounds);
}

// The files in `folder` other than `keep`: what a download left behind.
QStringList leftovers(const QString &folder, const QString &keep)
{
    // Hidden files are listed too, so a dot-named temporary file left behind by a download is
    // caught.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(keep);
    return names;
}

// Runs one download on a thread of its own, as the version check does.
class DownloadThread : public QThread
{
public:
    DownloadThread(bool toFile, QUrl url, QString file)
        : m_toFile(toFile)
        , m_url(std::move(url))
        , m_file(std::move(file))
    {
    }
    // ok starts out true, so a failure shows up as a change. These three fields are written in
    // run() and may be read on the test's thread only after wait() has returned.
    bool ok = true;
    QString error;
    QByteArray body = "untouched";

protected:
    void run() override
    {
        // The client is created inside run(), so it lives on this thread. quit() then ends this
        // thread's event loop while the request is still running.
        platform::HttpClient client;
        if (m_toFile)
            ok = client.getToFile(m_url, m_file);
        else
            ok = client.get(m_url, &body);
        error = client.lastError();
    }

private:
    bool m_toFile;
    QUrl m_url;
    QString m_file;
};

// A loopback server of the test's own that answers "/small" with a short
// body and anything else with a body that never ends, written as fast as
// loopback takes it from a thread of its own, so nothing in the test paces
// it. Each answer stops after 2 GB; the server runs until it is destroyed.
class FloodServer
{
public:
    // Plain sockets and a std::thread keep the flood independent of the test's Qt event loop, so
    // the server writes as fast as the client reads.
    explicit FloodServer(QByteArray contentType)
        : m_type(std::move(contentType))
    {
        // Binds loopback on port 0 and reads back the chosen port with getsockname. If any step
        // fails, no thread is started and the port stays 0.
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), size) != 0
            || ::listen(m_listen, 8) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodServer()
    {
        // The stop flag is seen within one 100 ms poll or between two blocks. The 5-second socket
        // timeouts bound how long a blocked send or recv can delay the join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
    }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd ready { m_listen, POLLIN, 0 };
            // The 100 ms timeout wakes the loop even with no client waiting, so a stop request is
            // noticed. Connections are served one after the other.
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Without these timeouts, a client that never sends a head or stops reading would keep
            // the thread in recv or send forever.
            const timeval wait { 5, 0 };
            ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            QByteArray head;
            char buffer[4096];
            // Reads until the blank line that ends the head, or at most 64 KB. The rest of the
            // request is ignored.
            while (!head.contains("\r\n\r\n") && head.size() < 65536) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                head.append(buffer, got);
            }
            // The trailing space makes the match exact, so only the path "/small" gets the short
            // answer.
            if (head.startsWith("GET /small ")) {
                write(
                    client, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            } else {
                // The answer has no length and says "Connection: close", so the body ends only
                // when the connection does. The client cannot know the size in advance and has to
                // apply its own bound.
                write(client,
                    "HTTP/1.1 200 OK\r\nContent-Type: " + m_type + "\r\nConnection: close\r\n\r\n");
                // 2 << 30 is 2147483648 bytes, which is 8192 blocks of 256 KB. A client that hangs
                // up makes write fail, and that ends the answer early.
                const QByteArray block(256 * 1024, 'x');
                for (qint64 sent = 0; !m_stop && sent < (qint64(2) << 30); sent += block.size()) {
                    if (!write(client, block))
                        break;
                }
            }
            ::close(client);
        }
    }
    // send may take only part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL
    // turns a peer's close into an error return instead of the SIGPIPE signal.
    static bool write(int socket, const QByteArray &bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t put
                = ::send(socket, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            at += put;
        }
        return true;
    }

    QByteArray m_type;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// The answer of the tests of what counts as whole: 1 200 bytes of text that
// compresses as text does.
QByteArray wholeAnswer()
{
    QByteArray body;
    // i * 7919 % 1000 scatters the numbers: 0, 919, 838, 757 and so on, each followed by a space.
    // The loop stops once 1200 bytes are reached and left() trims the text to exactly 1200, the
    // length the "/to" answer announces.
    for (int i = 0; body.size() < 1200; ++i)
        body += QByteArray::number(i * 7919 % 1000) + ' ';
    return body.left(1200);
}

// `body` in chunks of `size` bytes, with the chunked framing's last chunk.
QByteArray chunked(const QByteArray &body, int size)
{
    QByteArray framed;
    // Each chunk has a hexadecimal size and the extension ";x=y", and the end carries a trailer
    // field, so the client must skip both extensions and trailers. For 1200 bytes in pieces of
    // 100, the result is 12 chunks, each with the size line "64;x=y".
    for (qsizetype at = 0; at < body.size(); at += size) {
        const QByteArray part = body.mid(at, size);
        framed += QByteArray::number(part.size(), 16) + ";x=y\r\n" + part + "\r\n";
    }
    return framed + "0\r\nTrailer: t\r\n\r\n";
}

// `body` deflated: in gzip's format (window bits 15 + 16), zlib's (15) or
// bare (-15).
QByteArray deflated(const QByteArray &body, int windowBits)
{
    z_stream stream {};
    // Compresses at level 9. The buffer holds deflateBound's worst case plus spare room, so one
    // call with Z_FINISH compresses everything, and the output is then cut to total_out.
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(body.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray gzipped(const QByteArray &body)
{
    // 15 + 16 is 31, the window-bits value that makes zlib write gzip's header and trailer.
    return deflated(body, 15 + 16);
}

// `body` as a zstd frame of one stored block, which any zstd decoder reads.
QByteArray zstdStored(const QByteArray &body)
{
    // The frame's magic number; one segment whose size follows in two bytes
    // (less 256); the block's header: its size, stored, the last block.
    QByteArray frame("\x28\xB5\x2F\xFD\x60", 5);
    const quint32 size = quint32(body.size());
    // For a body of 1200 bytes, 1200 − 256 = 944, which goes out as the two bytes 0xB0, 0x03. The
    // two bytes hold the sizes from 256 to 65 791.
    frame += char((size - 256) & 0xFF);
    frame += char((size - 256) >> 8);
    // For a body of 1200 bytes, 1200 << 3 | 1 is 9601, or 0x2581, written low byte first as 0x81,
    // 0x25, 0x00.
    const quint32 block = size << 3 | 1;
    frame += char(block & 0xFF);
    frame += char((block >> 8) & 0xFF);
    frame += char(block >> 16);
    return frame + body;
}

} // namespace

// m_dir, m_content and m_server are shared by every slot. Everything else is built per slot or per
// row, with new clients and new temporary folders.
class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The temporary folder lives for the whole run. The maker server serves its "content"
        // subfolder and writes its log beside it.
        QVERIFY(m_dir.isValid());
        m_content = m_dir.path() + QStringLiteral("/content");
        QVERIFY(QDir().mkpath(m_content));
        writeTestFile(m_content + QStringLiteral("/a.txt"), "new content");
        QVERIFY2(m_server.start(m_content, m_dir.path() + QStringLiteral("/log.txt")),
            qPrintable(m_server.error()));
    }

    void encodesFormFields_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        // The rows follow form encoding: a space becomes "+", and "&", "=" and "+" are
        // percent-encoded so a value cannot add fields. Non-ASCII goes out as its UTF-8 bytes, so
        // "ě" becomes %C4%9B. The fields keep the order they were given in.
        QTest::addRow("plain") << "free" << QByteArray("klic=free&verze=1");
        QTest::addRow("blank") << "a b" << QByteArray("klic=a+b&verze=1");
        QTest::addRow("separators") << "a&b=c+d" << QByteArray("klic=a%26b%3Dc%2Bd&verze=1");
        QTest::addRow("non-ascii") << "ě" << QByteArray("klic=%C4%9B&verze=1");
        QTest::addRow("empty") << "" << QByteArray("klic=&verze=1");
    }

    void encodesFormFields()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        QCOMPARE(platform::encodeForm({ { QStringLiteral("klic"), value },
                     { QStringLiteral("verze"), QStringLiteral("1") } }),
            encoded);
    }

    void reportsProgressUpToTheTotal_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addRow("into memory") << false;
        QTest::addRow("into a file") << true;
    }
    void reportsProgressUpToTheTotal()
    {
        QFETCH(bool, toFile);
        // 200000 bytes arrive in several reads, so the callback runs more than once. The maker
        // server announces the size, which the total must equal.
        const QByteArray data(200000, 'x');
        writeTestFile(m_content + QStringLiteral("/big.bin"), data);
        platform::HttpClient client;
        QList<qint64> done;
        qint64 total = -1;
        const auto progress = [&](qint64 d, qint64 t) {
            done.append(d);
            total = t;
        };
        const QUrl url = m_server.url(QStringLiteral("big.bin"));
        const QString file = m_dir.path() + QStringLiteral("/progress.bin");
        QByteArray body;
        QVERIFY(
            toFile ? client.getToFile(url, file, progress) : client.get(url, &body, {}, progress));
        QCOMPARE(toFile ? readTestFile(file) : body, data);
        QVERIFY(!done.isEmpty());
        // The counts may repeat but must never go down, and the last one must be the whole size.
        QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
        QCOMPARE(done.constLast(), data.size());
        QCOMPARE(total, data.size());
    }

    void downloadReplacesTheFile()
    {
        const QString target = m_dir.path() + QStringLiteral("/replace.txt");
        // The old content is 26 bytes and the new one 11. A write over the old file in place would
        // leave the old tail after "new content", so the check shows that the file is replaced.
        writeTestFile(target, "old content that is longer");
        platform::HttpClient client;
        QVERIFY(client.getToFile(m_server.url(QStringLiteral("a.txt")), target));
        QCOMPARE(readTestFile(target), QByteArray("new content"));
    }

    void failedDownloadKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("url");
        // The first row is a file the maker server does not have, so it answers with an error
        // status. The second is a port where the connection is refused.
        QTest::addRow("error status") << m_server.url(QStringLiteral("missing.txt")).toString();
        QTest::addRow("nobody listens")
            << QStringLiteral("http://127.0.0.1:%1/data/mopik/a.txt").arg(closedPort());
    }

    void failedDownloadKeepsTheOldFile()
    {
        QFETCH(QString, url);
        const QString target = m_dir.path() + QStringLiteral("/keep.txt");
        writeTestFile(target, "old");
        platform::HttpClient client;
        QVERIFY(!client.getToFile(QUrl(url), target));
        QVERIFY(!client.lastError().isEmpty());
        QCOMPARE(readTestFile(target), QByteArray("old"));
        // A failed GET must leave the caller's buffer exactly as it was.
        QByteArray body("untouched");
        QVERIFY(!client.get(QUrl(url), &body));
        QCOMPARE(body, QByteArray("untouched"));
    }

    void silentServerEndsInTimeout()
    {
        // A server that accepts the connection and never answers.
        QTcpServer silent;
        // listen lets the system accept connections into its backlog, but nothing ever takes them
        // or answers. Each of the three kinds of request therefore waits out the 300 ms timeout.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        platform::HttpClient client;
        client.setTimeout(300);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!client.get(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), nullptr));
        QVERIFY(client.lastError().contains(QStringLiteral("Timeout")));
        QVERIFY(!client.getToFile(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())),
            m_dir.path() + QStringLiteral("/silent.txt")));
        QVERIFY(client.lastError().contains(QStringLiteral("Timeout")));
        QVERIFY(!client.postForm(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), {}));
    }

    void targetInMissingFolderFails()
    {
        platform::HttpClient client;
        // The folder "nic" does not exist. The download fails rather than creating it.
        QVERIFY(!client.getToFile(
            m_server.url(QStringLiteral("a.txt")), m_dir.path() + QStringLiteral("/nic/a.txt")));
    }

    // ---- answers no server can abuse

    void boundsEndTheRequest_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("error");
        const QByteArray big(300 * 1024, 'b');
        // A small answer that would unpack to 8 MB: no coded answer is taken.
        const QByteArray bomb = qCompress(QByteArray(8 * 1024 * 1024, '\0'), 9).mid(4);
        for (const bool toFile : { false, true }) {
            const char *kind = toFile ? "file" : "memory";
            // The bounds this helper gets are { 200 * 1024, 60000 }. The error column is a piece
            // of lastError; an empty piece, in the "half, then hung up" row, is contained in any
            // error.
            QTest::addRow("%s: compressed past the bound", kind)
                << int(Mode::Whole) << bomb << QByteArray("Content-Encoding: deflate\r\n") << toFile
                << "coding";
            QTest::addRow("%s: endless answer", kind)
                << int(Mode::Endless) << QByteArray() << QByteArray() << toFile << "larger than";
            QTest::addRow("%s: announced past the bound", kind)
                << int(Mode::Whole) << big << QByteArray() << toFile << "larger than";
            QTest::addRow("%s: trickling answer", kind)
                << int(Mode::Trickle) << QByteArray(1000, 't') << QByteArray() << toFile
                << "took longer";
            QTest::addRow("%s: half, then hung up", kind)
                << int(Mode::HalfThenHangUp) << QByteArray(1000, 'h') << QByteArray() << toFile
                << "";
        }
    }
    void boundsEndTheRequest()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(bool, toFile);
        QFETCH(QString, error);
        HostileServer server([&](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { body, Mode(mode), 200, headers };
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        platform::HttpClient client;
        // The trickle sends a byte every 50 ms: never silent for the timeout,
        // always past the deadline.
        client.setTimeout(5000);
        // The trickle lasts longer than 700 ms, so it hits the deadline while the 5-second silence
        // timeout never fires.
        client.setDeadlineLimit(700);
        QByteArray result = "untouched";
        QVERIFY(!fetch(client, toFile, QUrl(server.baseUrl() + QStringLiteral("/f")), target,
            &result, { 200 * 1024, 60000 }));
        QVERIFY2(client.lastError().contains(error), qPrintable(client.lastError()));
        // On failure the memory buffer stays "untouched" and the file keeps "old", and no partial
        // file is left beside the target.
        QCOMPARE(result, toFile ? QByteArray("old") : QByteArray("untouched"));
        QCOMPARE(leftovers(dir.path(), QStringLiteral("target")), QStringList());
        // The endless answer was cut off soon after its bound, not read on.
        QVERIFY(server.sent < 200 * 1024 + 16 * 1024 * 1024);
    }

    void endlessDownloadKeepsMemorySmall_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addRow("archive") << QByteArray("application/zip");
        QTest::addRow("text") << QByteArray("text/plain");
    }
    void endlessDownloadKeepsMemorySmall()
    {
        // Measured in a process of its own, so the peak is the download's.
        // Every run must keep the bound, however the machine's load shares
        // the processor between the server and the download; the runs wait
        // for the download's own bounds, not for a time of the test's.
        QFETCH(QByteArray, type);
        // One server serves all three runs. Each run starts a new probe process with its own
        // temporary folder.
        FloodServer server(type);
        for (int run = 0; run < 3; ++run) {
            QTemporaryDir dir;
            QProcess probe;
            probe.start(QStringLiteral(DOWNLOAD_PROBE),
                { server.url("/small"), server.url("/endless"),
                    dir.path() + QStringLiteral("/f.zip") });
            // The wait has no time limit, so the probe ends only through the client's own bounds.
            QVERIFY(probe.waitForFinished(-1));
            QMap<QByteArray, QByteArray> report;
            // Each line is a key, a space and a value. The error value may contain spaces, so
            // everything after the first blank is kept.
            for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
                const qsizetype blank = line.indexOf(' ');
                if (blank > 0)
                    report.insert(line.left(blank), line.mid(blank + 1));
            }
            QCOMPARE(report.value("ok"), QByteArray("0"));
            QVERIFY2(
                report.value("error").contains("larger than"), report.value("error").constData());
            // The target did not exist before, so after the failure no file may exist at all.
            QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/f.zip")));
            // Both figures are differences in kB from the probe's idle state. grown is the change
            // in VmHWM, the peak, and kept is the change in VmRSS, what stays resident. The checks
            // below cap them at 8 MB and 4 MB.
            const long grown = report.value("peak").toLong() - report.value("idle-peak").toLong();
            const long kept
                = report.value("resident").toLong() - report.value("idle-resident").toLong();
            qInfo("run %d: peak grew by %ld kB, %ld kB kept after the failure", run, grown, kept);
            // A few buffers of some kB, whatever the server sends; none kept
            // after.
            QVERIFY2(grown < 8 * 1024, QByteArray::number(qlonglong(grown)).constData());
            QVERIFY2(kept < 4 * 1024, QByteArray::number(qlonglong(kept)).constData());
        }
    }

    void fileDownloadsReadEveryFraming_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("piece");
        QTest::addColumn<bool>("hangOn");
        QTest::addColumn<QByteArray>("file"); // empty: the download fails
        QByteArray body;
        // The numbers 0 to 999, each followed by a space, take 10 × 2 + 90 × 3 + 900 × 4 = 3890
        // bytes. That is the value in the length field below.
        for (int i = 0; i < 1000; ++i)
            body += QByteArray::number(i) + ' ';
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        const QByteArray isChunked = "Transfer-Encoding: chunked\r\n";
        const QByteArray gzip = gzipped(body);
        // qCompress output without its 4-byte length prefix is the zlib stream that "deflate"
        // coding names.
        const QByteArray deflate = qCompress(body).mid(4);
        // The same answer whole, and in 7-byte pieces that split every line
        // and chunk of it.
        for (const int piece : { 0, 7 }) {
            const auto row = [piece](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", name, piece ? "in pieces" : "at once");
            };
            row("length") << ok + length + "\r\n" + body << piece << true << body;
            row("chunked") << ok + isChunked + "\r\n" + chunked(body, 100) << piece << true << body;
            // With no length and no chunks the body ends only when the connection closes, so this
            // row and the cut rows below set hangOn to false.
            row("until close") << ok + "\r\n" + body << piece << false << body;
            row("interim answer first")
                << "HTTP/1.1 100 Continue\r\n\r\n" + ok + length + "\r\n" + body << piece << true
                << body;
        }
        // Answers that end before they are whole, or are not HTTP, fail and
        // keep the old file.
        const QByteArray half = body.left(body.size() / 2);
        // Half of 3890 is 1945 bytes, sent against an announced length of 3890.
        QTest::addRow("length, hung up half-way")
            << ok + length + "\r\n" + half << 0 << false << QByteArray();
        QTest::addRow("chunked, hung up half-way")
            << ok + isChunked + "\r\n" + chunked(body, 100).left(body.size() / 2) << 0 << false
            << QByteArray();
        // The last chunk plus its trailer is 17 bytes, so chopping 20 also removes the last data
        // chunk's CRLF and its final byte. That chunk holds 90 bytes, since 3890 = 38 × 100 + 90.
        QTest::addRow("chunked, no last chunk")
            << ok + isChunked + "\r\n" + chunked(body, 100).chopped(20) << 0 << false
            << QByteArray();
        // "zz" is not a hexadecimal chunk size.
        QTest::addRow("bad chunk size") << ok + isChunked + "\r\nzz\r\nabc\r\n0\r\n\r\n"
                                        << 0 << false << QByteArray();
        // The two length fields disagree, 3890 against 5, so neither can be trusted.
        QTest::addRow("two lengths")
            << ok + length + "Content-Length: 5\r\n\r\n" + body << 0 << false << QByteArray();
        QTest::addRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << 0 << false
                                  << QByteArray();
        // A head line of 200000 bytes that never ends, on a connection that stays open.
        QTest::addRow("endless head")
            << ok + "X: " + QByteArray(200000, 'h') << 0 << true << QByteArray();
        // A coded answer is refused, whole, cut or damaged, however it is
        // framed: the client cannot tell a whole coded stream from a cut one.
        QTest::addRow("gzip, chunked")
            << ok + "Content-Encoding: gzip\r\n" + isChunked + "\r\n" + chunked(gzip, 33) << 0
            << true << QByteArray();
        QTest::addRow("deflate") << ok + "Content-Encoding: deflate\r\nContent-Length: "
                + QByteArray::number(deflate.size()) + "\r\n\r\n" + deflate
                                 << 0 << true << QByteArray();
        QTest::addRow("gzip, cut off")
            << ok + "Content-Encoding: gzip\r\n\r\n" + gzip.left(gzip.size() / 2) << 0 << false
            << QByteArray();
        QTest::addRow("gzip, damaged")
            << ok + "Content-Encoding: gzip\r\n\r\n" + body << 0 << false << QByteArray();
        // Two valid gzip members of 2000 and 1890 bytes. The answer is refused all the same, like
        // every coded answer.
        const QByteArray twoMembers = gzipped(body.left(2000)) + gzipped(body.mid(2000));
        QTest::addRow("gzip, two members") << ok + "Content-Encoding: gzip\r\nContent-Length: "
                + QByteArray::number(twoMembers.size()) + "\r\n\r\n"
                + twoMembers << 0 << true << QByteArray();
        QTest::addRow("gzip, bytes after the stream")
            << ok + "Content-Encoding: gzip\r\n\r\n" + gzip + "tail" << 0 << false << QByteArray();
        // A transfer coding before the chunked framing is refused as well; a
        // coding that only ends in "chunked" is none the client knows.
        QTest::addRow("gzip transfer coding, chunked")
            << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(gzip, 33) << 0 << true
            << QByteArray();
        QTest::addRow("unknown coding ending in chunked")
            << ok + "Transfer-Encoding: xchunked\r\n\r\n" + chunked(body, 100) << 0 << true
            << QByteArray();
        // A status of other than three digits is no status.
        QTest::addRow("four-digit status")
            << "HTTP/1.1 2000 OK\r\n" + length + "\r\n" + body << 0 << true << QByteArray();
    }
    // Each row gets its own server and temporary folder, so no answer or file carries over to the
    // next row.
    void fileDownloadsReadEveryFraming()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, piece);
        QFETCH(bool, hangOn);
        QFETCH(QByteArray, file);
        RawServer server(answer, piece, hangOn);
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        platform::HttpClient client;
        client.setTimeout(5000);
        const bool ok = client.getToFile(server.url(), target);
        // The download succeeds exactly when the row's file column is not empty. On a mismatch the
        // client's error is printed.
        QVERIFY2(ok == !file.isEmpty(), qPrintable(client.lastError()));
        QCOMPARE(readTestFile(target), file.isEmpty() ? QByteArray("old") : file);
        QCOMPARE(leftovers(dir.path(), QStringLiteral("target")), QStringList());
    }

    // One answer of 1 200 bytes in the ways a server may send it, each asked
    // for by the file download, the GET and the form post: a plain 200 whose
    // framing and length are sound is taken, or a redirect to it; anything
    // that may be less than the whole answer is refused, and an existing
    // target file stays as it was.
    void onlyAWholePlainAnswerIsTaken_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The error column is matched against lastError without regard to case.
        QTest::addColumn<QString>("error"); // empty: the answer is taken
        const QByteArray body = wholeAnswer();
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const auto length = [](const QByteArray &sent) {
            return "Content-Length: " + QByteArray::number(sent.size()) + "\r\n";
        };
        const QByteArray isChunked = "Transfer-Encoding: chunked\r\n";
        const QByteArray gzip = gzipped(body);
        const QString coding = QStringLiteral("coding the program does not take");
        const auto coded = [&](const char *name, const QByteArray &sent) {
            return ok + "Content-Encoding: " + name + "\r\n" + length(sent) + "\r\n" + sent;
        };

        QTest::addRow("plain, its length") << ok + length(body) + "\r\n" + body << "";
        QTest::addRow("plain, chunked") << ok + isChunked + "\r\n" + chunked(body, 100) << "";
        QTest::addRow("identity coding")
            << ok + "Content-Encoding: identity\r\n" + length(body) + "\r\n" + body << "";
        // A list that repeats one value is accepted. The rows below show that a list of two
        // different values is not.
        QTest::addRow("a list of one length")
            << ok + "Content-Length: 1200, 1200\r\n\r\n" + body << "";
        QTest::addRow("two fields of one length")
            << ok + length(body) + length(body) + "\r\n" + body << "";
        // Each redirect points to "/to", which the test serves with the whole body, so these rows
        // are taken.
        for (const int status : { 301, 302, 303, 307, 308 })
            QTest::addRow("redirect %d", status) << "HTTP/1.1 " + QByteArray::number(status)
                    + " Moved\r\nLocation: /to\r\nContent-Length: 0\r\n\r\n"
                                                 << "";

        // Cut compressed streams, which a decoder does not report as cut.
        const QByteArray cutGzip = gzip.chopped(10);
        QTest::addRow("gzip, last bytes cut") << coded("gzip", cutGzip) << coding;
        QTest::addRow("gzip, first half") << coded("gzip", gzip.left(gzip.size() / 2)) << coding;
        QTest::addRow("gzip, cut, chunked")
            << ok + "Content-Encoding: gzip\r\n" + isChunked + "\r\n" + chunked(cutGzip, 100)
            << coding;
        QTest::addRow("gzip transfer coding, cut")
            << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(cutGzip, 100) << coding;
        QTest::addRow("gzip transfer coding, damaged")
            << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(body, 100) << coding;
        QTest::addRow("zlib deflate, cut")
            << coded("deflate", deflated(body, 15).chopped(10)) << coding;
        QTest::addRow("raw deflate, cut")
            << coded("deflate", deflated(body, -15).chopped(10)) << coding;
        QTest::addRow("zstd, cut") << coded("zstd", zstdStored(body).chopped(10)) << coding;
        // An announced length of 0 under gzip coding.
        QTest::addRow("gzip, empty") << coded("gzip", {}) << coding;

        // A length that is not one decimal number.
        const QString invalid = QStringLiteral("not valid HTTP");
        for (const char *value : { "600, 1200", "1200, 600", "0x4B0", "1200abc" })
            QTest::addRow("length %s", value)
                << ok + "Content-Length: " + value + "\r\n\r\n" + body << invalid;

        // Statuses that deliver no whole answer, or redirect nowhere.
        QTest::addRow("205") << "HTTP/1.1 205 Reset Content\r\n" + length(body) + "\r\n" + body
                             << "HTTP 205 Reset Content";
        QTest::addRow("206, no range asked")
            << "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-599/1200\r\n"
                + length(body.left(600)) + "\r\n" + body.left(600)
            << "HTTP 206 Partial Content";
        QTest::addRow("299") << "HTTP/1.1 299 Fine\r\n" + length(body) + "\r\n" + body
                             << "HTTP 299 Fine";
        QTest::addRow("304 with a location")
            << QByteArray("HTTP/1.1 304 Not Modified\r\nLocation: /to\r\n\r\n")
            << "HTTP 304 Not Modified";

        // Heads past what the client holds: one line past libcurl's line
        // buffer, one line within it, and many short ones.
        const QString headTooLarge = QStringLiteral("head of the server's answer is too large");
        QTest::addRow("head: one line of 100 KB")
            << ok + "X: " + QByteArray(100 * 1024, 'h') + "\r\n" + length(body) + "\r\n" + body
            << headTooLarge;
        QTest::addRow("head: one line of 90 KB") << ok + "X: " + QByteArray(90 * 1024, 'h') + "\r\n"
                + length(body) + "\r\n" + body << headTooLarge;
        QByteArray manyFields;
        // Every field is short, but together they take 588 890 bytes, since the names grow from
        // "X-0" to "X-49999".
        for (int i = 0; i < 50000; ++i)
            manyFields += "X-" + QByteArray::number(i) + ": y\r\n";
        QTest::addRow("head: 50 000 fields")
            << ok + manyFields + length(body) + "\r\n" + body << headTooLarge;

        // Heads that the connection's close cuts off before their empty line,
        // which libcurl takes as an answer without a body. Only an answer
        // whose head ended is whole, and then a close may end its body.
        const QString cut = QStringLiteral("closed before the whole answer arrived");
        QTest::addRow("head cut: after a length") << QByteArray(ok + "Content-Length: 5") << cut;
        QTest::addRow("head cut: after the status line") << ok << cut;
        QTest::addRow("head cut: HTTP/1.0 with a length")
            << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 1") << cut;
        QTest::addRow("head cut: after a coding")
            << QByteArray(ok + "Content-Encoding: gzip") << cut;
        QTest::addRow("head cut: in a field name") << QByteArray(ok + "Content-Le") << cut;
        // A cut inside the status line is reported as having no answer at all, unlike the cut
        // heads around it.
        QTest::addRow("head cut: in the status line")
            << QByteArray("HTTP/1.1 20") << QStringLiteral("without an answer");
        QTest::addRow("head cut: after a field's colon")
            << QByteArray(ok + "Content-Length:") << cut;
        QTest::addRow("head cut: after whole fields") << ok + length(body) << cut;
        QTest::addRow("head cut: after the last CR") << ok + length(body) + "\r" << cut;
        QTest::addRow("head cut: a redirect's")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: /to\r\n") << cut;
        // An HTTP/1.0 or HTTP/1.1 answer with a whole head and no length may end its body at the
        // close, as the comment above allows.
        QTest::addRow("HTTP/1.0, its body until the close")
            << "HTTP/1.0 200 OK\r\n\r\n" + body << "";
        QTest::addRow("HTTP/1.1, its body until the close") << ok + "\r\n" + body << "";
    }
    void onlyAWholePlainAnswerIsTaken()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        const QByteArray body = wholeAnswer();
        RawServer server(answer, 0, false);
        // Serves "/to" with the whole 1200-byte body. The redirect rows arrive there.
        server.answerAt(
            "/to", "HTTP/1.1 200 OK\r\nContent-Length: 1200\r\nConnection: close\r\n\r\n" + body);
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        const QByteArray old = "old content, longer than any cut answer's stored part";
        writeTestFile(target, old);
        for (const QString &kind :
            { QStringLiteral("file"), QStringLiteral("get"), QStringLiteral("post") }) {
            // Each kind of request gets a new client, so no error or state from the previous kind
            // is carried into the next.
            platform::HttpClient client;
            client.setTimeout(5000);
            QByteArray result = "untouched";
            const bool ok = ask(client, kind, server.url(), target, &result);
            const QByteArray what = kind.toUtf8() + ": " + client.lastError().toUtf8();
            if (error.isEmpty()) {
                QVERIFY2(ok, what.constData());
                QCOMPARE(result, body);
                // A successful file download replaced the old content, so it is written back
                // before the next kind runs.
                writeTestFile(target, old);
                continue;
            }
            QVERIFY2(!ok, what.constData());
            QVERIFY2(client.lastError().contains(error, Qt::CaseInsensitive), what.constData());
            // On failure the file keeps its old content and the memory buffer stays "untouched".
            QCOMPARE(result, kind == QLatin1String("file") ? old : QByteArray("untouched"));
            QCOMPARE(leftovers(dir.path(), QStringLiteral("target")), QStringList());
        }
    }

    // A head that ended is a whole answer even when no body follows it: the
    // download replaces the old file by an empty one.
    void aWholeHeadWithoutABodyIsAnEmptyAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addRow("HTTP/1.0, closed after the head") << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
        QTest::addRow("HTTP/1.1, closed after the head") << QByteArray("HTTP/1.1 200 OK\r\n\r\n");
        // The bare line feed row shows that a head ended by LF alone also counts as whole.
        QTest::addRow("bare line feeds, closed after the head")
            << QByteArray("HTTP/1.0 200 OK\nServer: x\n\n");
        QTest::addRow("length 0") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        QTest::addRow("interim answer, then length 0") << QByteArray(
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    }
    void aWholeHeadWithoutABodyIsAnEmptyAnswer()
    {
        QFETCH(QByteArray, answer);
        RawServer server(answer, 0, false);
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        for (const QString &kind :
            { QStringLiteral("file"), QStringLiteral("get"), QStringLiteral("post") }) {
            platform::HttpClient client;
            client.setTimeout(5000);
            QByteArray result = "untouched";
            QVERIFY2(ask(client, kind, server.url(), target, &result),
                qPrintable(kind + QLatin1String(": ") + client.lastError()));
            QCOMPARE(result, QByteArray());
        }
        // The file still exists after an empty answer: it was replaced by an empty file, not
        // removed.
        QVERIFY(QFile::exists(target));
    }

    void httpsDownloadsCheckTheServer_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addRow("certificate trusted") << true;
        QTest::addRow("certificate unknown") << false;
    }
    void httpsDownloadsCheckTheServer()
    {
        QFETCH(bool, trusted);
        // Without a TLS backend the check cannot run, so it is skipped rather than failed.
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS backend");
        LoopbackTlsServer server;
        QVERIFY(server.isListening());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        platform::HttpClient client;
        client.setTimeout(10000);
        // Unknown to the system, the certificate is trusted only when named.
        if (trusted)
            client.setCertificateAuthorities(QStringLiteral(LOOPBACK_CERT));
        const bool ok = client.getToFile(server.url(), target);
        QVERIFY2(ok == trusted, qPrintable(client.lastError()));
        QCOMPARE(readTestFile(target), trusted ? QByteArray("secret") : QByteArray("old"));
    }

    void redirectsStayOnTheServer_data()
    {
        QTest::addColumn<QString>("location"); // %1: another port, %2: another host
        QTest::addColumn<bool>("followed");
        QTest::addRow("same server") << QStringLiteral("/moved") << true;
        // %1 is replaced by the other port's base URL and %2 by a server on 127.0.0.2. A redirect
        // is followed only when it stays on the same server.
        QTest::addRow("another port") << QStringLiteral("%1/moved") << false;
        QTest::addRow("another host") << QStringLiteral("%2/moved") << false;
    }
    void redirectsStayOnTheServer()
    {
        QFETCH(QString, location);
        QFETCH(bool, followed);
        const auto moved = [](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { "moved here", Mode::Whole, 200, {} };
        };
        HostileServer otherPort(moved);
        QVERIFY(otherPort.listen());
        HostileServer otherHost(moved);
        QVERIFY(otherHost.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
        // The row's string is copied because replace() changes the string it is called on.
        const QByteArray target = QString(location)
                                      .replace(QLatin1String("%1"), otherPort.baseUrl())
                                      .replace(QLatin1String("%2"), otherHost.baseUrl())
                                      .toUtf8();
        HostileServer server([&](const QByteArray &path, const QByteArray &head) {
            // Only "/f" redirects. Any other path, such as "/moved" on the same server, gets the
            // plain answer.
            if (path == "/f")
                return HostileServer::Answer { {}, Mode::Whole, 302,
                    "Location: " + target + "\r\n" };
            return moved(path, head);
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/target");
        writeTestFile(file, "old");
        platform::HttpClient client;
        const bool ok = client.getToFile(QUrl(server.baseUrl() + QStringLiteral("/f")), file);
        QCOMPARE(ok, followed);
        QCOMPARE(readTestFile(file), followed ? QByteArray("moved here") : QByteArray("old"));
        if (!followed)
            QVERIFY2(client.lastError().contains(QStringLiteral("edirect")),
                qPrintable(client.lastError()));
        // Neither of the other servers may have received a request, not even a first one.
        QCOMPARE(otherPort.requests.size() + otherHost.requests.size(), 0);
    }

    void interruptedTransferFails_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addRow("into memory") << false;
        QTest::addRow("into a file") << true;
    }
    void interruptedTransferFails()
    {
        QFETCH(bool, toFile);
        HostileServer server([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { QByteArray(100000, 'p'), Mode::HalfThenSilence, 200,
                {} };
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        // The download runs on its own thread, so the test's thread stays free to wait for the
        // server's half-sent signal and then stop the download.
        DownloadThread download(toFile, QUrl(server.baseUrl() + QStringLiteral("/f")), target);
        download.start();
        // QTRY_VERIFY polls with events processed, for up to its default 5 seconds.
        QTRY_VERIFY(server.halfSent);
        // Half the body is there; the thread is told to quit, which ends the
        // request's event loop from outside.
        QTest::qWait(100);
        download.quit();
        // Up to 10 seconds for the interrupted request to give up and the thread to end.
        QVERIFY(download.wait(10000));
        QVERIFY(!download.ok);
        QVERIFY2(
            download.error.contains(QStringLiteral("interrupted")), qPrintable(download.error));
        QCOMPARE(download.body, QByteArray("untouched"));
        QCOMPARE(readTestFile(target), QByteArray("old"));
        QCOMPARE(leftovers(dir.path(), QStringLiteral("target")), QStringList());
    }

    void redirectsAreFollowedOnceEach_data()
    {
        QTest::addColumn<QString>("kind"); // "get", "post" or "file"
        QTest::addColumn<int>("hops"); // -1: a redirect to itself
        for (const char *kind : { "get", "post", "file" }) {
            QTest::addRow("%s, one hop", kind) << QString::fromLatin1(kind) << 1;
            QTest::addRow("%s, three hops", kind) << QString::fromLatin1(kind) << 3;
            QTest::addRow("%s, to itself", kind) << QString::fromLatin1(kind) << -1;
        }
    }
    void redirectsAreFollowedOnceEach()
    {
        QFETCH(QString, kind);
        QFETCH(int, hops);
        // "/f" sends on to "/h1", "/h1" to "/h2" and so on; "/h<hops>" answers.
        HostileServer server([&](const QByteArray &path, const QByteArray &) {
            // "/f" is hop 0, and "/h3".mid(2) reads as 3. With three hops the path is /f → /h1 →
            // /h2 → /h3, and "/h3" answers.
            const int at = path == "/f" ? 0 : path.mid(2).toInt();
            // With hops below 0, every path sends the client back to "/f" without end.
            if (hops < 0)
                return HostileServer::Answer { "moved", Mode::Whole, 302, "Location: /f\r\n" };
            if (at < hops)
                return HostileServer::Answer { "moved", Mode::Whole, 302,
                    "Location: /h" + QByteArray::number(at + 1) + "\r\n" };
            return HostileServer::Answer { "arrived", Mode::Whole, 200, {} };
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        const QUrl url(server.baseUrl() + QStringLiteral("/f"));
        platform::HttpClient client;
        QByteArray result = "untouched";
        const bool ok = ask(client, kind, url, target, &result);
        QStringList paths;
        // A request line such as "GET /h1 HTTP/1.1" is split on spaces, and its second word is the
        // path.
        for (const QByteArray &head : std::as_const(server.requests))
            paths.append(QString::fromLatin1(head.split(' ').value(1)));
        if (hops < 0) {
            QVERIFY(!ok);
            QVERIFY2(client.lastError().contains(QStringLiteral("redirect")),
                qPrintable(client.lastError()));
            QCOMPARE(result,
                kind == QLatin1String("file") ? QByteArray("old") : QByteArray("untouched"));
            // A few hops, each asked once, then the client gives up.
            QVERIFY2(paths.size() <= 11, qPrintable(paths.join(' ')));
            QCOMPARE(paths, QStringList(paths.size(), QStringLiteral("/f")));
            return;
        }
        QVERIFY2(ok, qPrintable(client.lastError()));
        QCOMPARE(result, QByteArray("arrived"));
        QStringList expected { QStringLiteral("/f") };
        for (int hop = 1; hop <= hops; ++hop)
            expected.append(QStringLiteral("/h%1").arg(hop));
        // A chain of redirects arrives only if every hop is asked exactly once, in order.
        QCOMPARE(paths, expected);
    }

    void resetConnectionFails_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("toFile");
        for (const bool toFile : { false, true }) {
            const char *kind = toFile ? "file" : "memory";
            QTest::addRow("%s, framed by the close", kind) << QByteArray() << toFile;
            QTest::addRow("%s, framed by its length", kind)
                << QByteArray("Content-Length: 100000\r\n") << toFile;
        }
    }
    void resetConnectionFails()
    {
        // Half the body, then the connection is reset (not closed): what
        // arrived is not the whole answer, whatever frames it.
        QFETCH(QByteArray, head);
        QFETCH(bool, toFile);
        // The reset comes 200 ms after the head and 50000 bytes, whether or not the head announces
        // a larger length.
        BluntServer server("HTTP/1.1 200 OK\r\n" + head + "\r\n" + QByteArray(50000, 'r'), true);
        QVERIFY(server.isListening());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        platform::HttpClient client;
        client.setTimeout(5000);
        QByteArray result = "untouched";
        QVERIFY(!fetch(
            client, toFile, server.url(), target, &result, platform::HttpClient::fileBounds));
        QVERIFY(!client.lastError().isEmpty());
        QCOMPARE(result, toFile ? QByteArray("old") : QByteArray("untouched"));
        QCOMPARE(leftovers(dir.path(), QStringLiteral("target")), QStringList());
    }

    void unaskedNotModifiedFails_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addRow("into memory") << false;
        QTest::addRow("into a file") << true;
    }
    void unaskedNotModifiedFails()
    {
        // The client keeps no copies and asks for none: "not modified" names
        // no answer it has.
        QFETCH(bool, toFile);
        HostileServer server([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { {}, Mode::Whole, 304, {} };
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        platform::HttpClient client;
        QByteArray result = "untouched";
        // fileBounds is used for both the file and the memory request.
        QVERIFY(!fetch(client, toFile, QUrl(server.baseUrl() + QStringLiteral("/f")), target,
            &result, platform::HttpClient::fileBounds));
        QVERIFY2(
            client.lastError().contains(QStringLiteral("304")), qPrintable(client.lastError()));
        QCOMPARE(result, toFile ? QByteArray("old") : QByteArray("untouched"));
        // Exactly one request reaches the server, so the 304 is not retried.
        QCOMPARE(server.requests.size(), 1);
        // No conditional field such as If-Modified-Since may appear in the request head.
        QVERIFY(!server.requests.constFirst().toLower().contains("if-"));
    }

    void answersThatAreNotHttpAreToldSo_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("hangOn");
        QTest::addColumn<QByteArray>("body"); // empty: an invalid answer
        QTest::addRow("four-digit status")
            << QByteArray("HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nok") << true
            << QByteArray();
        QTest::addRow("two-digit status")
            << QByteArray("HTTP/1.1 20 OK\r\nContent-Length: 2\r\n\r\nok") << true << QByteArray();
        QTest::addRow("another protocol, then closed")
            << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << QByteArray();
        QTest::addRow("another protocol, then silent")
            << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << true << QByteArray();
        // Lines ended by a bare line feed are still HTTP, as the standard
        // lets a client read them.
        QTest::addRow("bare line feeds")
            << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << true << QByteArray("ok");
    }
    void answersThatAreNotHttpAreToldSo()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, hangOn);
        QFETCH(QByteArray, body);
        // The server sends the answer as it stands, in one piece. The rows that end in a close set
        // hangOn to false.
        RawServer server(answer, 0, hangOn);
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/target");
        writeTestFile(target, "old");
        // Memory and file both run against the same server and target. On failure the file must
        // still hold its old content.
        for (const bool toFile : { false, true }) {
            platform::HttpClient client;
            client.setTimeout(5000);
            QByteArray result = "untouched";
            const bool ok = fetch(
                client, toFile, server.url(), target, &result, platform::HttpClient::fileBounds);
            if (body.isEmpty()) {
                QVERIFY(!ok);
                QVERIFY2(client.lastError().contains(QStringLiteral("not valid HTTP")),
                    qPrintable(client.lastError()));
                QCOMPARE(result, toFile ? QByteArray("old") : QByteArray("untouched"));
            } else {
                QVERIFY2(ok, qPrintable(client.lastError()));
                QCOMPARE(result, body);
            }
        }
    }

    // The failures a learner meets most, each told in the program's own words
    // in the interface language, not in libcurl's English.
    void commonFailuresAreToldInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("czech");
        const QString cut
            = QStringLiteral("The connection closed before the whole answer arrived.");
        const QString cutCzech
            = QStringLiteral("Spojení skončilo dřív, než dorazila celá odpověď.");
        QTest::newRow("cut body") << "cut body" << cut << cutCzech;
        QTest::newRow("cut chunks") << "cut chunks" << cut << cutCzech;
        QTest::newRow("reset") << "reset"
                               << "The connection to the server broke off."
                               << "Spojení se serverem se přerušilo.";
        const QString host = unresolvableHost();
        QTest::newRow("unknown host")
            << "unknown host" << QStringLiteral("The server %1 was not found.").arg(host)
            << QStringLiteral("Server %1 nebyl nalezen.").arg(host);
        QTest::newRow("empty reply") << "empty reply"
                                     << "The server closed the connection without an answer."
                                     << "Server ukončil spojení bez odpovědi.";
        QTest::newRow("refused") << "refused"
                                 << "Connection refused"
                                 << "Spojení bylo odmítnuto";
        QTest::newRow("silence") << "silence"
                                 << "Timeout: no answer within 300 ms"
                                 << "Vypršel čas: do 300 ms nepřišla odpověď";
        QTest::newRow("unknown certificate") << "unknown certificate"
                                             << "The server's certificate is not trusted."
                                             << "Certifikát serveru není důvěryhodný.";
        QTest::newRow("no secure connection")
            << "no secure connection"
            << "A secure connection to the server could not be made."
            << "Zabezpečené spojení se serverem se nepodařilo navázat.";
    }
    void commonFailuresAreToldInTheInterfaceLanguage()
    {
        QFETCH(QString, failure);
        QFETCH(QString, english);
        QFETCH(QString, czech);
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        RawServer cutBody(ok + "Content-Length: 100\r\n\r\n" + QByteArray(50, 'c'), 0, false);
        RawServer cutChunks(
            ok + "Transfer-Encoding: chunked\r\n\r\n" + chunked(wholeAnswer(), 100).left(600), 0,
            false);
        // An empty answer: the connection closes without sending a byte.
        RawServer empty({}, 0, false);
        BluntServer reset(ok + "\r\n" + QByteArray(50000, 'r'), true);
        // A server that speaks plain HTTP where the client begins a secure
        // connection.
        BluntServer plain("HTTP/1.1 400 Bad Request\r\n\r\n", false);
        LoopbackTlsServer tls;
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Every server is built for every row, though each row uses only one of them.
        const QHash<QString, QUrl> urls {
            { QStringLiteral("cut body"), cutBody.url() },
            { QStringLiteral("cut chunks"), cutChunks.url() },
            { QStringLiteral("reset"), reset.url() },
            { QStringLiteral("unknown host"),
                QUrl(QStringLiteral("http://%1/f").arg(unresolvableHost())) },
            { QStringLiteral("empty reply"), empty.url() },
            { QStringLiteral("refused"),
                QUrl(QStringLiteral("http://127.0.0.1:%1/f").arg(closedPort())) },
            { QStringLiteral("silence"),
                QUrl(QStringLiteral("http://127.0.0.1:%1/f").arg(silent.serverPort())) },
            { QStringLiteral("unknown certificate"), tls.url() },
            { QStringLiteral("no secure connection"), plain.url("https") },
        };
        QVERIFY(urls.contains(failure));
        // English first, then Czech. The translator is removed after each pass, so each pass has
        // its own language.
        for (const bool inCzech : { false, true }) {
            TOwnTexts texts;
            if (inCzech)
                QVERIFY(QCoreApplication::installTranslator(&texts));
            platform::HttpClient client;
            // The 300 ms value here is the one that appears in the expected "silence" message.
            client.setTimeout(failure == QLatin1String("silence") ? 300 : 5000);
            QByteArray body = "untouched";
            QVERIFY(!client.get(urls.value(failure), &body));
            QCOMPARE(client.lastError(), inCzech ? czech : english);
            QCOMPARE(body, QByteArray("untouched"));
            QCoreApplication::removeTranslator(&texts);
        }
    }

    void everyDownloadAsksTheServer_data()
    {
        QTest::addColumn<QByteArray>("freshness"); // what else makes a copy look fresh
        QTest::addColumn<bool>("changed");
        QTest::addRow("changed") << QByteArray() << true;
        QTest::addRow("unchanged") << QByteArray() << false;
        QTest::addRow("changed, a day's max-age")
            << QByteArray("Cache-Control: max-age=86400\r\n") << true;
    }
    void everyDownloadAsksTheServer()
    {
        // Served as nginx and Apache serve a static file: with its date of
        // change, which lets a cache hold it as fresh for a while. The client
        // keeps no copies: an update never gets yesterday's file.
        QFETCH(QByteArray, freshness);
        QFETCH(bool, changed);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QByteArray body = "release 1";
        QDateTime modified = now.addDays(-300);
        // Uses the C locale so day and month names are in English. The other tests switch the
        // default locale, so it cannot be relied on.
        const auto httpDate = [](const QDateTime &when) {
            return QLocale::c().toString(when, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'").toLatin1();
        };
        HostileServer server([&](const QByteArray &, const QByteArray &) {
            HostileServer::Answer a { body, Mode::Whole, 200, {} };
            a.headers = "Date: " + httpDate(now) + "\r\nLast-Modified: " + httpDate(modified)
                + "\r\n" + freshness;
            return a;
        });
        QVERIFY(server.listen());
        QTemporaryDir dir;
        platform::HttpClient client;
        const QUrl url(server.baseUrl() + QStringLiteral("/mopika.exe"));
        const QString target = dir.path() + QStringLiteral("/target");
        QVERIFY(client.getToFile(url, target));
        QCOMPARE(readTestFile(target), QByteArray("release 1"));
        // The changed row has a new body dated a minute ago. The unchanged row serves the same
        // body and date again.
        if (changed) {
            body = "release 2";
            modified = now.addSecs(-60);
        }
        QVERIFY(client.getToFile(url, target));
        QCOMPARE(readTestFile(target), body);
        QByteArray inMemory;
        QVERIFY(client.get(url, &inMemory));
        QCOMPARE(inMemory, body);
        // Three calls give three requests: each download reached the server, and none of them was
        // conditional.
        QCOMPARE(server.requests.size(), 3);
        for (const QByteArray &head : std::as_const(server.requests))
            QVERIFY2(!head.toLower().contains("\r\nif-"), head.constData());
    }

private:
    // m_dir lives for the whole run. m_content is its served subfolder, and m_server runs from
    // initTestCase until the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_content;
    MakerServerProcess m_server;
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, whose event loop is enough for the
// sockets and servers used here.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"

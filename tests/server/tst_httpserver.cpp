// The server as an HTTP server: connections, methods, validators and the
// bounds it holds clients to, tested on loopback against a server running in
// the test with small limits.

#include "makerserver.h"
#include "rawhttp.h"
#include "testfiles.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using makerserver::MakerServer;
using makerserver::ServerLimits;

class TestHttpServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_content = m_dir.path() + QStringLiteral("/content");
        QVERIFY(QDir().mkpath(m_content + QStringLiteral("/testy")));
        writeTestFile(m_content + QStringLiteral("/verze.txt"), "verzemopik: 2.00.00.02\n");
        writeTestFile(m_content + QStringLiteral("/onlinetests.txt"), "Skupina\n\tpes Psi\n");
        writeTestFile(m_content + QStringLiteral("/testy/pes.zip"), QByteArray(2 << 20, 'z'));
        writeTestFile(m_content + QStringLiteral("/mopika.exe"), "program");
        writeTestFile(m_content + QStringLiteral("/data.xml"), "<a/>");
        m_log = m_dir.path() + QStringLiteral("/log.txt");
        QFile::remove(m_log);
    }

    void cleanup() { m_server.reset(); }

    void connectionStaysOpenOnlyWhereAsked_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("staysOpen");

        QTest::addRow("1.1") << QByteArray("HTTP/1.1\r\nHost: h\r\n") << true;
        QTest::addRow("1.1 close")
            << QByteArray("HTTP/1.1\r\nHost: h\r\nConnection: close\r\n") << false;
        QTest::addRow("1.0") << QByteArray("HTTP/1.0\r\n") << false;
        QTest::addRow("1.0 keep-alive")
            << QByteArray("HTTP/1.0\r\nConnection: keep-alive\r\n") << true;
    }

    void connectionStaysOpenOnlyWhereAsked()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, staysOpen);
        const quint16 port = start();
        RawConnection connection(port);
        QVERIFY(connection.connected());
        for (const char *path : { "onlinetests.txt", "mopik.php" }) {
            connection.send(QByteArray("GET /data/mopik/") + path + ' ' + request + "\r\n");
            const RawAnswer answer = connection.read();
            QCOMPARE(answer.status, 200);
            QVERIFY(!answer.body.isEmpty());
            if (!staysOpen) {
                QVERIFY(connection.closedWithin(RawConnection::waitMs));
                return;
            }
            QVERIFY(!connection.closedWithin(200));
        }
    }

    void idleConnectionsAreClosed()
    {
        ServerLimits limits = testLimits();
        limits.idleTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        RawConnection silent(port);
        RawConnection afterRequest(port);
        afterRequest.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        QCOMPARE(afterRequest.read().status, 200);
        // Half a request counts as idle too.
        RawConnection halfway(port);
        halfway.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost:");
        // A silent client waits in the kernel for up to a few seconds before
        // the server takes it, and is then closed as idle.
        QVERIFY(silent.closedWithin(9000));
        QVERIFY(afterRequest.closedWithin(5000));
        QVERIFY(halfway.closedWithin(5000));
        QCOMPARE(rawGet(port, "/data/mopik/onlinetests.txt").status, 200);
    }

    void headAnswersWithoutBody()
    {
        const quint16 port = start();
        RawConnection connection(port);
        connection.send("HEAD /data/mopik/testy/pes.zip HTTP/1.1\r\nHost: h\r\n\r\n");
        const RawAnswer head = connection.read(true);
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length"), QByteArray::number(2 << 20));
        QCOMPARE(head.header("Content-Type"), QByteArray("application/zip"));
        QVERIFY(!head.header("ETag").isEmpty());
        // Nothing of the body follows: the next answer comes right after the
        // headers.
        connection.send("GET /data/mopik/mopika.exe HTTP/1.1\r\nHost: h\r\n\r\n");
        const RawAnswer next = connection.read();
        QCOMPARE(next.status, 200);
        QCOMPARE(next.body, QByteArray("program"));

        connection.send("HEAD /data/mopik/mopik.php HTTP/1.1\r\nHost: h\r\n\r\n");
        QCOMPARE(connection.read(true).status, 200);
    }

    void filesCarryTypeLengthAndValidators_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("type");

        QTest::addRow("text") << QByteArray("onlinetests.txt")
                              << QByteArray("text/plain; charset=utf-8");
        QTest::addRow("zip") << QByteArray("testy/pes.zip") << QByteArray("application/zip");
        QTest::addRow("xml") << QByteArray("data.xml") << QByteArray("text/xml; charset=utf-8");
        QTest::addRow("program") << QByteArray("mopika.exe")
                                 << QByteArray("application/octet-stream");
    }

    void filesCarryTypeLengthAndValidators()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, type);
        const quint16 port = start();
        const QByteArray content
            = readTestFile(m_content + QLatin1Char('/') + QString::fromUtf8(path));
        const RawAnswer answer = rawGet(port, "/data/mopik/" + path);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Type"), type);
        QCOMPARE(answer.header("Content-Length"), QByteArray::number(content.size()));
        QCOMPARE(answer.body, content);
        const QDateTime modified
            = QFileInfo(m_content + QLatin1Char('/') + QString::fromUtf8(path)).lastModified();
        QCOMPARE(answer.header("Last-Modified"),
            QLocale::c()
                .toString(modified.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                .toLatin1());
        QVERIFY(answer.header("ETag").startsWith('"'));
    }

    // Small files are answered from memory and larger ones from the file:
    // both arrive whole, on either side of the size where the way changes,
    // and on one connection one after another.
    void filesOfEverySizeArriveWhole()
    {
        const quint16 port = start();
        const qsizetype sizes[] = { 0, 1, (64 << 10) - 1, 64 << 10, (64 << 10) + 1, 3 << 20 };
        RawConnection connection(port);
        QVERIFY(connection.connected());
        for (const qsizetype size : sizes) {
            const QByteArray name = "testy/soubor-" + QByteArray::number(size) + ".zip";
            const QByteArray content = patterned(size);
            writeTestFile(m_content + QLatin1Char('/') + QString::fromLatin1(name), content);
            connection.send("GET /data/mopik/" + name + " HTTP/1.1\r\nHost: h\r\n\r\n");
            const RawAnswer answer = connection.read();
            QCOMPARE(answer.status, 200);
            QCOMPARE(answer.header("Content-Length"), QByteArray::number(size));
            QVERIFY2(answer.body == content, name.constData());
            connection.send("HEAD /data/mopik/" + name + " HTTP/1.1\r\nHost: h\r\n\r\n");
            const RawAnswer head = connection.read(true);
            QCOMPARE(head.status, 200);
            QCOMPARE(head.header("Content-Length"), QByteArray::number(size));
            QCOMPARE(head.header("ETag"), answer.header("ETag"));
        }
    }

    void cachedCopiesAreConfirmed()
    {
        const quint16 port = start();
        const RawAnswer first = rawGet(port, "/data/mopik/onlinetests.txt");
        const QByteArray tag = first.header("ETag");
        const QByteArray modified = first.header("Last-Modified");

        RawConnection connection(port);
        connection.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\nIf-None-Match: "
            + tag + "\r\n\r\n");
        const RawAnswer byTag = connection.read();
        QCOMPARE(byTag.status, 304);
        QCOMPARE(byTag.header("ETag"), tag);
        // No body follows: the next answer on the connection comes whole.
        connection.send("GET /data/mopik/mopika.exe HTTP/1.1\r\nHost: h\r\n\r\n");
        QCOMPARE(connection.read().body, QByteArray("program"));
        QCOMPARE(
            rawGet(port, "/data/mopik/onlinetests.txt", "If-Modified-Since: " + modified + "\r\n")
                .status,
            304);

        // A changed file no longer matches what the cache holds, even when
        // it keeps its size and changes within the same second.
        writeTestFile(m_content + QStringLiteral("/onlinetests.txt"), "Skupina\n\tkos Psi\n");
        const RawAnswer changed
            = rawGet(port, "/data/mopik/onlinetests.txt", "If-None-Match: " + tag + "\r\n");
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.body, QByteArray("Skupina\n\tkos Psi\n"));
        QVERIFY(changed.header("ETag") != tag);
    }

    void otherMethodsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("allow");

        QTest::addRow("put file") << QByteArray("PUT /data/mopik/onlinetests.txt")
                                  << QByteArray("GET, HEAD");
        QTest::addRow("delete file")
            << QByteArray("DELETE /data/mopik/mopika.exe") << QByteArray("GET, HEAD");
        QTest::addRow("post file")
            << QByteArray("POST /data/mopik/onlinetests.txt") << QByteArray("GET, HEAD");
        QTest::addRow("post version")
            << QByteArray("POST /data/mopik/mopik.php") << QByteArray("GET, HEAD");
        QTest::addRow("get log") << QByteArray("GET /data/mopik/logmopik.php")
                                 << QByteArray("POST");
        QTest::addRow("head log") << QByteArray("HEAD /data/mopik/logmopik.php")
                                  << QByteArray("POST");
    }

    void otherMethodsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, allow);
        const quint16 port = start();
        RawConnection connection(port);
        connection.send(request + " HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
        const RawAnswer answer = connection.read(request.startsWith("HEAD"));
        QCOMPARE(answer.status, 405);
        QCOMPARE(answer.header("Allow"), allow);
        QVERIFY(!QFile::exists(m_log));
        QCOMPARE(readTestFile(m_content + QStringLiteral("/mopika.exe")), QByteArray("program"));
    }

    void oversizedHeadersAreRefused()
    {
        const quint16 port = start();
        RawConnection connection(port);
        connection.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\nX-Big: "
            + QByteArray(256 * 1024, 'x') + "\r\n\r\n");
        QCOMPARE(connection.read().status, 431);
        QVERIFY(connection.closedWithin(RawConnection::waitMs));
        // A header that fits is still served.
        QCOMPARE(rawGet(port, "/data/mopik/onlinetests.txt",
                     "X-Fits: " + QByteArray(4 * 1024, 'x') + "\r\n")
                     .status,
            200);
    }

    void oversizedPostsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status"); // 0: closed without an answer

        const QByteArray start = "POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n";
        QTest::addRow("announced")
            << start + "Content-Length: 400000000\r\n\r\nklic=free&verze=" << 413;
        QTest::addRow("announced with continue")
            << start + "Content-Length: 100000\r\nExpect: 100-continue\r\n\r\n"
            << 413;
        const QByteArray chunk
            = "10000\r\nklic=free&verze=" + QByteArray(0x10000 - 16, '1') + "\r\n";
        QTest::addRow("chunked") << start + "Transfer-Encoding: chunked\r\n\r\n" + chunk
                + "0\r\n\r\n" << 413;
        // Far past the limit the connection ends without waiting for the
        // end of the body.
        QTest::addRow("chunked without end")
            << start + "Transfer-Encoding: chunked\r\n\r\n" + chunk.repeated(32) << 0;
    }

    void oversizedPostsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const quint16 port = start();
        RawConnection connection(port);
        connection.send(request);
        if (status)
            QCOMPARE(connection.read().status, status);
        QVERIFY(connection.closedWithin(RawConnection::waitMs));
        QVERIFY(!QFile::exists(m_log));
        QCOMPARE(post(port, "klic=free&verze=1").status, 200);
        QCOMPARE(readTestFile(m_log).count('\n'), 1);
    }

    void connectionsBeyondTheLimitAreRefused()
    {
        ServerLimits limits = testLimits();
        limits.connections = 3;
        const quint16 port = start(limits);
        // Clients taking a file larger than what the sockets buffer, and
        // reading nothing of it: their connections are busy answering.
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), QByteArray(32 << 20, 'v'));
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(port));
            held.back()->socket().setReadBufferSize(1);
            held.back()->send("GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\n\r\n");
            QTRY_VERIFY(held.back()->socket().bytesAvailable() > 0);
        }
        RawConnection beyond(port);
        beyond.send("GET /data/mopik/mopik.php HTTP/1.1\r\nHost: h\r\n\r\n");
        QCOMPARE(beyond.read().status, 503);
        QVERIFY(beyond.closedWithin(RawConnection::waitMs));
        // The busy connections go on.
        for (const auto &connection : held)
            QCOMPARE(connection->socket().state(), QAbstractSocket::ConnectedState);

        // Once one goes, a new client is served again.
        held.pop_back();
        int status = 0;
        for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
            status = rawGet(port, "/data/mopik/onlinetests.txt").status;
            if (status != 200)
                QTest::qSleep(50);
        }
        QCOMPARE(status, 200);
    }

    void waitingConnectionsMakeRoom_data()
    {
        QTest::addColumn<QByteArray>("request");

        QTest::addRow("idle keep-alive")
            << QByteArray("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        QTest::addRow("pending heads")
            << QByteArray("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n");
    }

    void waitingConnectionsMakeRoom()
    {
        QFETCH(QByteArray, request);
        ServerLimits limits = testLimits();
        limits.connections = 3;
        const quint16 port = start(limits);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(port));
            held.back()->send(request);
            if (request.endsWith("\r\n\r\n"))
                QCOMPARE(held.back()->read().status, 200);
            QTest::qWait(100); // taken by the server, in this order
        }
        // A new client is served in place of the one waiting longest.
        std::vector<std::unique_ptr<RawConnection>> newcomers;
        for (int i = 0; i < 2; ++i) {
            newcomers.push_back(std::make_unique<RawConnection>(port));
            newcomers.back()->send("GET /data/mopik/mopik.php HTTP/1.1\r\nHost: h\r\n\r\n");
            QCOMPARE(newcomers.back()->read().status, 200);
            QVERIFY(held[i]->closedWithin(RawConnection::waitMs));
        }
        QVERIFY(!held[2]->closedWithin(200));
    }

    void slowAndSilentClientsHoldNoOneElse()
    {
        ServerLimits limits = testLimits();
        limits.connections = 256;
        const quint16 port = start(limits);
        // Clients that connect and never send a request, and clients that
        // ask for a file larger than what the sockets buffer and read
        // nothing of it.
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), QByteArray(32 << 20, 'v'));
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 100; ++i)
            held.push_back(std::make_unique<RawConnection>(port));
        for (int i = 0; i < 4; ++i) {
            held.push_back(std::make_unique<RawConnection>(port));
            held.back()->socket().setReadBufferSize(1);
            held.back()->send("GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\n\r\n");
        }
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rawGet(port, "/data/mopik/onlinetests.txt").status, 200);
    }

    // Readers on slow links take an answer over many idle timeouts, most of
    // that time from what the kernel already holds, with nothing for the
    // server to write. The server here waits a fifteenth of its own idle
    // timeout and the readers take fifteen times the rates named, so each
    // needs as many idle timeouts as on the link itself.
    void slowReadersGetTheWholeFile_data()
    {
        QTest::addColumn<int>("rate"); // bytes a second on the link
        QTest::addColumn<int>("receiveBuffer");
        QTest::addColumn<int>("size");

        // On loopback a window's worth of bytes arrives as one buffer, which
        // the client's kernel frees only once all of it is read, so the
        // window reopens in steps of most of the receive buffer: a 64 KB
        // buffer read at 2 KB/s takes and acknowledges nothing new for about
        // half a minute, whatever the server does (a small segment size,
        // TCP_MAXSEG, does not change that). On a slow link the client takes
        // bytes as they arrive and the link sets the pace; a buffer of a few
        // kilobytes read at the link's rate stands for that here.
        const int link = 4 * 1024;
        // Far more than the kernel holds for one connection, so the server
        // writes many times while the reader takes it.
        const int large = 576 * 1024;
        QTest::addRow("2 KB/s") << 2 * 1024 << link << large;
        QTest::addRow("10 KB/s") << 10 * 1024 << link << large;
        QTest::addRow("20 KB/s") << 20 * 1024 << link << large;
        QTest::addRow("10 KB/s into 64 KB") << 10 * 1024 << 64 * 1024 << 704 * 1024;
        QTest::addRow("20 KB/s into 64 KB") << 20 * 1024 << 64 * 1024 << 704 * 1024;
        QTest::addRow("50 KB/s into 16 KB, 5 MB") << 50 * 1024 << 16 * 1024 << (5 << 20);
        QTest::addRow("2 KB/s, smaller file") << 2 * 1024 << link << 96 * 1024;
    }

    void slowReadersGetTheWholeFile()
    {
        QFETCH(int, rate);
        QFETCH(int, receiveBuffer);
        QFETCH(int, size);
        ServerLimits limits = testLimits();
        limits.idleTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        const QByteArray content = patterned(size);
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), content);
        ReceivingSocket reader(port, receiveBuffer);
        QVERIFY(reader.fd >= 0);
        reader.send(
            "GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
        const qint64 scaledRate = qint64(rate) * 15;
        const QByteArray received = reader.read(scaledRate, int(size * 3000LL / scaledRate) + 5000);
        QVERIFY(reader.ended);
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        QVERIFY(received.left(headEnd).contains("Content-Length: " + QByteArray::number(size)));
        QCOMPARE(received.size() - headEnd - 4, content.size());
        QVERIFY(received.mid(headEnd + 4) == content);
    }

    // A client that takes nothing of its answer is still closed once the
    // idle timeout has passed, even when it sends a byte now and then: while
    // an answer is sent, only what the client takes counts.
    void readersThatTakeNothingAreClosed_data()
    {
        QTest::addColumn<int>("sendEveryMs"); // 0: sends nothing

        QTest::addRow("silent") << 0;
        QTest::addRow("sending a byte now and then") << 400;
    }

    void readersThatTakeNothingAreClosed()
    {
        QFETCH(int, sendEveryMs);
        ServerLimits limits = testLimits();
        limits.idleTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), patterned(4 << 20));
        ReceivingSocket reader(port, 64 * 1024);
        QVERIFY(reader.fd >= 0);
        reader.send("GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\n\r\n");
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 3000) {
            QTest::qSleep(sendEveryMs ? sendEveryMs : 3000);
            if (sendEveryMs)
                reader.send("x");
        }
        // What the server had put on its way still comes, then the end.
        const QByteArray received = reader.read(0, 5000);
        QVERIFY(reader.ended);
        QVERIFY2(received.size() < (4 << 20), QByteArray::number(received.size()).constData());
    }

    void filesThatShrinkWhileSentEndTheConnection()
    {
        ServerLimits limits = testLimits();
        limits.idleTimeout = std::chrono::seconds(10);
        const quint16 port = start(limits);
        const QString path = m_content + QStringLiteral("/testy/velky.zip");
        writeTestFile(path, patterned(32 << 20));
        ReceivingSocket reader(port, 16 * 1024);
        QVERIFY(reader.fd >= 0);
        reader.send("GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\n\r\n");
        const QByteArray start = reader.read(0, 5000, 64 * 1024);
        QVERIFY(start.size() >= 64 * 1024);
        QVERIFY(QFile::resize(path, 1 << 20));
        // Whatever was on its way still comes, then the connection ends at
        // once rather than at the idle timeout.
        QElapsedTimer timer;
        timer.start();
        const QByteArray rest = reader.read(0, 9000);
        QVERIFY2(timer.elapsed() < 4000, QByteArray::number(timer.elapsed()).constData());
        QVERIFY(reader.ended);
        QVERIFY(start.size() + rest.size() < (32 << 20));
    }

    void fewAddressesCannotTakeEveryConnection_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("addresses");
        QTest::addColumn<int>("each"); // connections from each address

        // A head sent a line at a time, never finished.
        const QByteArray trickled("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n");
        // Connections kept open after their answer.
        const QByteArray idle("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        QTest::addRow("trickled heads, one address") << trickled << 1 << 80;
        QTest::addRow("idle keep-alive, one address") << idle << 1 << 80;
        // Together past the limit of all connections, each within its share.
        QTest::addRow("trickled heads, ten addresses") << trickled << 10 << 16;
        QTest::addRow("idle keep-alive, ten addresses") << idle << 10 << 16;
    }

    void fewAddressesCannotTakeEveryConnection()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, addresses);
        QFETCH(int, each);
        ServerLimits limits = testLimits();
        limits.connections = 64;
        limits.connectionsPerAddress = 16;
        const quint16 port = start(limits);
        std::vector<std::unique_ptr<RawConnection>> attack;
        for (int address = 1; address <= addresses; ++address) {
            const QHostAddress from(QStringLiteral("127.0.0.%1").arg(address));
            for (int i = 0; i < each; ++i) {
                attack.push_back(std::make_unique<RawConnection>(port, from));
                attack.back()->send(request);
            }
        }
        // A client at another address is served meanwhile.
        for (int i = 0; i < 3; ++i) {
            RawConnection other(port, QHostAddress(QStringLiteral("127.0.0.200")));
            QVERIFY(other.connected());
            other.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
            QCOMPARE(other.read().status, 200);
        }
        // The connections beyond an address's share, or beyond the limit of
        // all, are closed.
        int closed = 0;
        for (const auto &connection : attack)
            closed += connection->closedWithin(50) ? 1 : 0;
        const int kept = std::min(int(limits.connections), addresses * 16);
        QVERIFY2(closed >= int(attack.size()) - kept - int(limits.threads),
            QByteArray::number(closed).constData());
    }

    // Clients of many addresses whose answers stand still, or whose log
    // posts trickle, together past the limit and re-opening what the server
    // closes, keep no client of another address out; a reader on a slow
    // link at one of their addresses keeps its answer meanwhile. The bounds
    // are the server's own at a sixteenth, its times at a fifth or so.
    void standingClientsLockNoOneOut_data()
    {
        QTest::addColumn<bool>("trickle");

        QTest::addRow("answers taken by no one") << false;
        QTest::addRow("trickled log posts") << true;
    }

    void standingClientsLockNoOneOut()
    {
        QFETCH(bool, trickle);
        ServerLimits limits = testLimits();
        limits.connections = 64;
        limits.connectionsPerAddress = 8;
        // As with the real limits, the idle timeout is a few times the stall
        // time: clients closed together re-open together, and until their
        // answers are older than the stall time none of them gives way.
        limits.headTimeout = std::chrono::seconds(3);
        limits.idleTimeout = std::chrono::seconds(6);
        limits.stallTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        const QByteArray content = patterned(4 << 20);
        writeTestFile(m_content + QStringLiteral("/testy/velky.zip"), content);

        ReceivingSocket reader(port, 4 * 1024, 1);
        QVERIFY(reader.fd >= 0);
        reader.send(
            "GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
        std::atomic<bool> stop { false };
        QByteArray slowlyRead;
        std::thread slow([&] {
            while (!stop && !reader.ended)
                slowlyRead += reader.read(20 * 1024, 500);
        });
        std::thread standing([&] { standStill(port, 10, 8, trickle, stop); });
        QTest::qSleep(3000);

        const int asked = 30;
        int answered = 0;
        for (int i = 0; i < asked; ++i) {
            RawConnection other(port, QHostAddress(QStringLiteral("127.0.0.200")));
            other.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n"
                       "Connection: close\r\n\r\n");
            if (other.read().status == 200)
                ++answered;
            QTest::qSleep(250);
        }
        stop = true;
        standing.join();
        slow.join();
        qInfo("answered %d of %d requests from another address; the slow reader took %lld bytes "
              "meanwhile",
            answered, asked, qlonglong(slowlyRead.size()));

        QVERIFY(!reader.ended);
        const QByteArray received = slowlyRead + reader.read(0, 10000);
        QVERIFY(reader.ended);
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        QVERIFY(received.mid(headEnd + 4) == content);
        // Before stalled answers gave way, none was answered. Requests that
        // fall into the stall time after such a re-opening still get 503:
        // about one in five here, so the bound leaves room for a busy machine.
        QVERIFY2(answered >= asked / 2, QByteArray::number(answered).constData());
    }

    void headsMustArriveInTime()
    {
        ServerLimits limits = testLimits();
        limits.headTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        // Each line restarts no clock: the head as a whole is bounded.
        RawConnection trickling(port);
        trickling.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\n");
        QElapsedTimer timer;
        timer.start();
        bool closed = false;
        for (int line = 0; !closed && timer.elapsed() < 8000; ++line) {
            trickling.send("X-Line: " + QByteArray::number(line) + "\r\n");
            closed = trickling.closedWithin(200);
        }
        QVERIFY(closed);
        QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()).constData());

        // The bound holds for each head, not for the connection: requests
        // that come whole are served for longer than it.
        RawConnection steady(port);
        for (int i = 0; i < 4; ++i) {
            steady.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
            QCOMPARE(steady.read().status, 200);
            QTest::qSleep(400);
        }
    }

    // A request's body is bounded with its head: a log post that trickles
    // in is closed however often it sends, on a new connection or after an
    // answer, while one whose body follows its head a moment later is logged.
    void bodiesMustArriveInTime_data()
    {
        QTest::addColumn<bool>("afterAnswer");

        QTest::addRow("first request") << false;
        QTest::addRow("after an answer") << true;
    }

    void bodiesMustArriveInTime()
    {
        QFETCH(bool, afterAnswer);
        ServerLimits limits = testLimits();
        limits.headTimeout = std::chrono::seconds(1);
        const quint16 port = start(limits);
        const QByteArray head = "POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n";
        RawConnection trickling(port);
        if (afterAnswer) {
            trickling.send("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n\r\n");
            QCOMPARE(trickling.read().status, 200);
        }
        trickling.send(head + "Content-Length: 4000\r\n\r\nklic=");
        QElapsedTimer timer;
        timer.start();
        bool closed = false;
        while (!closed && timer.elapsed() < 8000) {
            trickling.send("k");
            closed = trickling.closedWithin(200);
        }
        QVERIFY(closed);
        QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()).constData());
        QVERIFY(!QFile::exists(m_log));

        const QByteArray body = "klic=free&verze=1";
        RawConnection parted(port);
        parted.send(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        QTest::qSleep(300);
        parted.send(body);
        QCOMPARE(parted.read().status, 200);
        QCOMPARE(readTestFile(m_log).count('\n'), 1);
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");

        QTest::addRow("raw NUL in target") << QByteArray("GET /data/mopik/onlinetests.txt") + '\0'
                + QByteArray(".zip HTTP/1.1\r\nHost: h\r\n\r\n");
        QTest::addRow("raw NUL before a query") << QByteArray("GET /data/mopik/onlinetests.txt")
                + '\0' + QByteArray(".zip?a=b HTTP/1.1\r\nHost: h\r\n\r\n");
        QTest::addRow("1.1 without Host")
            << QByteArray("GET /data/mopik/onlinetests.txt HTTP/1.1\r\n\r\n");
        QTest::addRow("two Hosts")
            << QByteArray("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n");
        const QByteArray post = "POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n";
        QTest::addRow("two lengths")
            << post + "Content-Length: 11\r\nContent-Length: 20\r\n\r\nklic=a&verze=1234567";
        QTest::addRow("signed length") << post + "Content-Length: +5\r\n\r\nklic=";
        QTest::addRow("length listed twice") << post + "Content-Length: 5, 5\r\n\r\nklic=";
        QTest::addRow("length and chunked") << post
                + "Content-Length: 11\r\nTransfer-Encoding: chunked\r\n\r\n"
                  "b\r\nklic=a&verz\r\n0\r\n\r\n";
        QTest::addRow("GET with a body")
            << QByteArray("GET /data/mopik/onlinetests.txt HTTP/1.1\r\nHost: h\r\n"
                          "Content-Length: 4\r\n\r\nabcd"
                          "GET /data/mopik/mopika.exe HTTP/1.1\r\nHost: h\r\n\r\n");
    }

    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        const quint16 port = start();
        RawConnection connection(port);
        connection.send(request);
        QCOMPARE(connection.read().status, 400);
        QVERIFY(connection.closedWithin(RawConnection::waitMs));
        // One answer, nothing after it. libmicrohttpd 0.9.75 answers a
        // Content-Length it cannot read with a 400 of its own, before any
        // code of the server runs, and writes that answer's head twice.
        if (QByteArray(QTest::currentDataTag()).contains("length listed")
            || QByteArray(QTest::currentDataTag()).contains("signed length"))
            QEXPECT_FAIL("", "the engine writes the head of its own 400 twice", Continue);
        QCOMPARE(connection.unread(), QByteArray());
        QVERIFY(!QFile::exists(m_log));
        // Well-formed neighbours of the same requests are served.
        QCOMPARE(rawGet(port, "/data/mopik/onlinetests.txt?a=b").status, 200);
        RawConnection old(port);
        old.send("GET /data/mopik/onlinetests.txt HTTP/1.0\r\n\r\n");
        QCOMPARE(old.read().status, 200);
    }

    void logFieldsWithLineBreaksStayOnOneLine()
    {
        const quint16 port = start();
        // CR, LF, NEL (U+0085) and LINE SEPARATOR (U+2028), percent-encoded.
        QCOMPARE(post(port, "klic=a%0Db%0Ac%C2%85d%E2%80%A8e&verze=1%0D%0A2").status, 200);
        const QByteArray log = readTestFile(m_log);
        QCOMPARE(log.count('\n'), 1);
        QVERIFY(log.endsWith("\tklic=a b c d e\tverze=1  2\n"));
    }

    void postsFromManyClientsKeepTheirLines()
    {
        const quint16 port = start();
        constexpr int clients = 6;
        constexpr int postsEach = 10;
        std::vector<std::thread> threads;
        std::atomic<int> answered { 0 };
        const QByteArray longValue(90, 'v');
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                RawConnection connection(port);
                for (int i = 0; i < postsEach; ++i) {
                    const QByteArray body
                        = "klic=k" + QByteArray::number(c) + "&verze=" + longValue;
                    connection.send("POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "Content-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    if (connection.read().status == 200)
                        ++answered;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(answered.load(), clients * postsEach);
        const QList<QByteArray> lines = readTestFile(m_log).split('\n');
        QCOMPARE(lines.size(), clients * postsEach + 1);
        for (int i = 0; i < clients * postsEach; ++i)
            QVERIFY2(lines[i].endsWith("\tverze=" + longValue) && lines[i].contains("\tklic=k"),
                lines[i].constData());
    }

private:
    // A client socket of the test's own, with a receive buffer set before
    // it connects, so the server sees a small window from the start.
    struct ReceivingSocket
    {
        int fd = -1;
        bool ended = false;

        // `from`: the loopback address the client connects from (0: any).
        ReceivingSocket(quint16 port, int receiveBuffer, int from = 0)
            : fd(loopbackSocket(port, receiveBuffer, from))
        {
            const timeval wait { 1, 0 };
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        }
        ~ReceivingSocket()
        {
            if (fd >= 0)
                ::close(fd);
        }

        void send(const QByteArray &bytes)
        {
            ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
        }

        // Reads at most `bytesPerSecond` (0: whatever comes), as a link of
        // that rate would deliver, until the server ends the connection,
        // `enough` bytes have come or `ms` milliseconds have passed. Like a
        // link, the reader saves up no more than a quarter of a second's
        // worth while nothing comes, which is enough to make up for a
        // moment of its own when the machine is busy.
        QByteArray read(qint64 bytesPerSecond, int ms, qsizetype enough = -1)
        {
            QByteArray received;
            QByteArray buffer(64 * 1024, Qt::Uninitialized);
            QElapsedTimer timer;
            timer.start();
            qint64 unused = 0; // what the link could have delivered but had nothing for
            while (timer.elapsed() < ms && (enough < 0 || received.size() < enough)) {
                qint64 wanted = buffer.size();
                if (bytesPerSecond) {
                    qint64 credit
                        = bytesPerSecond * timer.elapsed() / 1000 - unused - received.size();
                    if (credit > bytesPerSecond / 4) {
                        unused += credit - bytesPerSecond / 4;
                        credit = bytesPerSecond / 4;
                    }
                    wanted = std::min(wanted, credit);
                    if (wanted <= 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        continue;
                    }
                }
                const ssize_t got = ::recv(fd, buffer.data(), size_t(wanted), 0);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    ended = true;
                    break;
                }
                if (got > 0)
                    received.append(buffer.constData(), got);
            }
            return received;
        }
    };

    // A socket connected to the server from 127.0.0.`from` (0: any loopback
    // address), with a receive buffer set before it connects, so the server
    // sees a small window from the start; -1 when it cannot connect.
    static int loopbackSocket(quint16 port, int receiveBuffer, int from = 0)
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        // Bounds the wait in connect() when the server's queue is full.
        const timeval wait { 0, 200'000 };
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        if (from) {
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + from);
            ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Clients at 127.0.0.1 to 127.0.0.`addresses`, `each` from every one,
    // whose requests or answers stand still: each asks for the large file and
    // reads none of it, or posts to the log a body that it trickles, and
    // sends a byte now and then; whatever connection the server closes, its
    // client opens again a moment later. Runs until `stop` is set.
    static void standStill(
        quint16 port, int addresses, int each, bool trickle, const std::atomic<bool> &stop)
    {
        struct Client
        {
            int from = 0;
            int fd = -1;
            QElapsedTimer since; // the last byte sent, or the close
        };
        std::vector<Client> clients;
        for (int address = 1; address <= addresses; ++address) {
            for (int i = 0; i < each; ++i)
                clients.push_back({ address, -1, {} });
        }
        const QByteArray request = trickle
            ? QByteArray("POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\n"
                         "Content-Length: 4000\r\n\r\nklic=")
            : QByteArray("GET /data/mopik/testy/velky.zip HTTP/1.1\r\nHost: h\r\n\r\n");
        const auto sendTo = [](Client &client, const QByteArray &bytes) {
            if (::send(client.fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) < 0) {
                ::close(client.fd);
                client.fd = -1;
            }
            client.since.start();
        };
        while (!stop) {
            std::vector<pollfd> polled;
            std::vector<Client *> of;
            for (Client &client : clients) {
                if (client.fd < 0 && (!client.since.isValid() || client.since.elapsed() >= 20)) {
                    client.fd = loopbackSocket(port, 4096, client.from);
                    if (client.fd >= 0)
                        sendTo(client, request);
                    else
                        client.since.start();
                } else if (client.fd >= 0 && client.since.elapsed() >= 500) {
                    sendTo(client, "k");
                }
                if (client.fd >= 0) {
                    polled.push_back({ client.fd, short(POLLRDHUP | (trickle ? POLLIN : 0)), 0 });
                    of.push_back(&client);
                }
            }
            ::poll(polled.data(), polled.size(), 20);
            for (std::size_t i = 0; i < polled.size(); ++i) {
                char drained[4096];
                if ((polled[i].revents & (POLLRDHUP | POLLHUP | POLLERR))
                    || ((polled[i].revents & POLLIN)
                        && ::recv(polled[i].fd, drained, sizeof drained, 0) <= 0)) {
                    ::close(of[i]->fd);
                    of[i]->fd = -1;
                    of[i]->since.start();
                }
            }
        }
        for (Client &client : clients) {
            if (client.fd >= 0)
                ::close(client.fd);
        }
    }

    // Content whose every block differs, so a byte out of place shows.
    static QByteArray patterned(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 4093) & 0xff);
        return bytes;
    }

    static ServerLimits testLimits()
    {
        ServerLimits limits;
        limits.connections = 64;
        limits.threads = 2;
        return limits;
    }

    quint16 start(const ServerLimits &limits = testLimits())
    {
        m_server = std::make_unique<MakerServer>(m_content, m_log, limits);
        const quint16 port = m_server->listen(QStringLiteral("127.0.0.1"), 0);
        if (port == 0)
            qWarning("%s", qPrintable(m_server->errorString()));
        return port;
    }

    static RawAnswer post(quint16 port, const QByteArray &body)
    {
        RawConnection connection(port);
        connection.send("POST /data/mopik/logmopik.php HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return connection.read();
    }

    QTemporaryDir m_dir;
    QString m_content;
    QString m_log;
    std::unique_ptr<MakerServer> m_server;
};

QTEST_GUILESS_MAIN(TestHttpServer)
#include "tst_httpserver.moc"

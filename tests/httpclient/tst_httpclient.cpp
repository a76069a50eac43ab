#include "httpclient.h"
#include "makerserverprocess.h"
#include "testfiles.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A port on loopback on which nobody listens: taken from a server that is
// closed again at once.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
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

    void downloadReplacesTheFile()
    {
        const QString target = m_dir.path() + QStringLiteral("/replace.txt");
        writeTestFile(target, "old content that is longer");
        platform::HttpClient client;
        QVERIFY(client.getToFile(m_server.url(QStringLiteral("a.txt")), target));
        QCOMPARE(readTestFile(target), QByteArray("new content"));
    }

    void failedDownloadKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("url");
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
        QByteArray body("untouched");
        QVERIFY(!client.get(QUrl(url), &body));
        QCOMPARE(body, QByteArray("untouched"));
    }

    void silentServerEndsInTimeout()
    {
        // A server that accepts the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        platform::HttpClient client;
        client.setTimeout(300);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!client.get(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), nullptr));
        QVERIFY(client.lastError().contains(QStringLiteral("Timeout")));
        QVERIFY(!client.postForm(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), {}));
    }

    void targetInMissingFolderFails()
    {
        platform::HttpClient client;
        QVERIFY(!client.getToFile(
            m_server.url(QStringLiteral("a.txt")), m_dir.path() + QStringLiteral("/nic/a.txt")));
    }

    void cacheFolderIsEmptiedByClear()
    {
        const QString cache = m_dir.path() + QStringLiteral("/cache");
        platform::HttpClient client;
        client.setCacheFolder(cache);
        QByteArray body;
        QVERIFY(client.get(m_server.url(QStringLiteral("a.txt")), &body));
        QCOMPARE(body, QByteArray("new content"));
        QVERIFY(QDirIterator(cache, QDir::Files, QDirIterator::Subdirectories).hasNext());
        client.clearCache();
        QDirIterator files(cache, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!files.hasNext());
    }

private:
    QTemporaryDir m_dir;
    QString m_content;
    MakerServerProcess m_server;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"

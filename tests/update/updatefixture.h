#pragma once

// The maker's server for update tests: a temporary content folder with a
// version file and files signed with a key pair of the test's own, served by
// the bundled server on a free loopback port.

#include "makerserverprocess.h"
#include "seams.h"
#include "serverurl.h"
#include "signature.h"
#include "signing.h"
#include "testfiles.h"
#include "trainer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Points the trainer back at its default server when the test is over.
struct ServerUrlGuard
{
    ~ServerUrlGuard() { setMakerBaseUrl(QString()); }
};

// A server on loopback that records what it is sent and answers each request
// with `answer`, or never answers when `answer` is empty.
class CaptureServer : public QObject
{
public:
    explicit CaptureServer(QByteArray answer)
        : m_answer(std::move(answer))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    QByteArray &received = m_received[socket];
                    received += socket->readAll();
                    request = received;
                    if (m_answer.isEmpty() || !complete(received))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                        + QByteArray::number(m_answer.size()) + "\r\nConnection: close\r\n\r\n"
                        + m_answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    void close() { m_server.close(); }
    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    QByteArray request;

private:
    // The head has arrived, and the body as long as the head announces.
    static bool complete(const QByteArray &received)
    {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray &line : received.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        return received.size() >= end + 4 + length;
    }

    QTcpServer m_server;
    QByteArray m_answer;
    QHash<QTcpSocket *, QByteArray> m_received;
};

// How a file on the server is signed: for its name and the offered version;
// for other content; not at all; for another name; for another version.
enum class Podpis { Platny, Zmeneny, Chybi, JineJmeno, JinaVerze };

class UpdateServer
{
public:
    UpdateServer() { QDir().mkpath(content()); }
    ~UpdateServer() { setMakerBaseUrl(QString()); }

    QString content() const { return m_dir.path() + QStringLiteral("/content"); }
    QString logFile() const { return m_dir.path() + QStringLiteral("/log.txt"); }
    QString publicKeyHex() const { return QString::fromLatin1(m_keys.publicKey.toHex()); }

    // The version file: what "mopik.php" answers. The files put on the server
    // are signed for this version.
    void offer(const QByteArray &verzemopik, const QByteArray &soubory,
        const QByteArray &popis = "Nová verze.")
    {
        writeTestFile(content() + QStringLiteral("/verze.txt"),
            "verzemopik: " + verzemopik + "\nsoubory: " + soubory + "\n\n" + popis + "\n");
        m_verze = QString::fromUtf8(verzemopik);
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            sign(it.key(), it.value().first, it.value().second);
    }

    // A file under "/data/mopik/" with its signature as `podpis` says, made
    // when the version is offered (and again whenever it changes).
    void put(const QString &name, const QByteArray &bytes, Podpis podpis = Podpis::Platny)
    {
        const QString path = content() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeTestFile(path, bytes);
        m_files.insert(name, { bytes, podpis });
        if (!m_verze.isNull())
            sign(name, bytes, podpis);
    }

    // The maker's signature of `bytes` as the file `name` of `verze`.
    QByteArray signature(const QString &name, const QString &verze, const QByteArray &bytes) const
    {
        const QByteArray sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        return signing::sign(platform::updateSignedText(name, verze, sha256), m_keys.secretKey);
    }

    // Starts the server and points the trainer at it.
    void start()
    {
        QVERIFY2(m_server.start(content(), logFile()), qPrintable(m_server.error()));
        setMakerBaseUrl(m_server.baseUrl());
    }

    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = readTestFile(logFile()).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

private:
    void sign(const QString &name, const QByteArray &bytes, Podpis podpis)
    {
        const QString sig = content() + QLatin1Char('/') + name + QStringLiteral(".sig");
        QFile::remove(sig);
        switch (podpis) {
        case Podpis::Platny:
            writeTestFile(sig, signature(name, m_verze, bytes));
            break;
        case Podpis::Zmeneny:
            writeTestFile(sig, signature(name, m_verze, bytes + "x"));
            break;
        case Podpis::Chybi:
            break;
        case Podpis::JineJmeno:
            writeTestFile(sig, signature(QStringLiteral("lng/English.lng"), m_verze, bytes));
            break;
        case Podpis::JinaVerze:
            writeTestFile(sig, signature(name, m_verze + QStringLiteral("1"), bytes));
            break;
        }
    }

    QTemporaryDir m_dir;
    signing::KeyPair m_keys = signing::generateKeyPair();
    MakerServerProcess m_server;
    QString m_verze; // null until a version is offered
    QMap<QString, QPair<QByteArray, Podpis>> m_files;
};

// The user brings the about tab forward by clicking its tab, then waits for
// the check that showing it starts.
inline void showAboutTab(Trainer &t)
{
    QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
    QTabBar *bar = t.form->pc1()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
        bar->tabRect(t.form->pc1()->indexOf(t.form->oprogramuts())).center());
    QCOMPARE(t.form->pc1()->currentWidget(), t.form->oprogramuts());
    QVERIFY(t.waitForChecks());
}

// The user presses the update button on the about tab.
inline void pressUpdate(Trainer &t)
{
    if (t.form->pc1()->currentWidget() != t.form->oprogramuts())
        showAboutTab(t);
    QVERIFY(t.form->aktualizovatb()->isVisible());
    QTest::mouseClick(t.form->aktualizovatb(), Qt::LeftButton);
}

// Makes `path` a program file of the version `verze` ("2.0.0.2") and the
// running executable for the trainer.
inline void runningProgram(const QString &path, const QByteArray &verze)
{
    writeTestFile(path,
        "\x7f"
        "ELF program text MOPIK_FILE_VERSION="
            + verze + '\0' + "more");
    platform::seams().programFile = [path] { return path; };
}

// The trainer in its temporary program folder, running as version 2.00.00.02
// and checking update signatures with the test server's key, and the server.
struct UpdateScene
{
    Trainer t;
    UpdateServer s;

    UpdateScene()
    {
        runningProgram(t.folder() + QStringLiteral("mopik"), "2.0.0.2");
        writeTestFile(t.ini(), "[update]\npublickey=" + s.publicKeyHex().toLatin1() + "\n");
    }

    // Starts the server offering `verzemopik` and the files `soubory`, then
    // the window, once its start-up check has shown its result.
    void start(const QByteArray &verzemopik, const QByteArray &soubory,
        const QByteArray &popis = "Nová verze.")
    {
        s.offer(verzemopik, soubory, popis);
        s.start();
        t.start();
    }
};

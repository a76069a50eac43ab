#pragma once

// A loopback server of a test's own that answers every request with bytes
// the test wrote, head and body as they stand: answers no well-behaved
// server gives. Each answer goes out in pieces of `piece` bytes (0: at once)
// a millisecond apart; then the connection closes or, with `hangOn`, stays
// open and silent.

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class RawServer : public QObject
{
public:
    RawServer(QByteArray bytes, int piece, bool hangOn)
        : m_answer(std::move(bytes))
        , m_piece(piece)
        , m_hangOn(hangOn)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    // The answer to the path "/f"; `answerAt` gives other paths their own.
    QUrl url() const { return QUrl(baseUrl() + QStringLiteral("/f")); }
    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void answerAt(const QByteArray &path, QByteArray bytes) { m_byPath.insert(path, bytes); }

private:
    void answer(QTcpSocket *socket)
    {
        m_heads[socket] += socket->readAll();
        if (!m_heads[socket].contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray bytes = m_byPath.value(m_heads[socket].split(' ').value(1), m_answer);
        const int piece = m_piece > 0 ? m_piece : int(bytes.size());
        auto *timer = new QTimer(socket);
        connect(
            timer, &QTimer::timeout, socket, [this, socket, timer, piece, bytes, at = 0]() mutable {
                socket->write(bytes.mid(at, piece));
                socket->flush();
                at += piece;
                if (at < bytes.size())
                    return;
                timer->stop();
                if (!m_hangOn)
                    socket->disconnectFromHost();
            });
        timer->start(1);
    }

    QTcpServer m_server;
    QByteArray m_answer;
    QHash<QByteArray, QByteArray> m_byPath;
    int m_piece;
    bool m_hangOn;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

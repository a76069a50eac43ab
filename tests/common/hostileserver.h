#pragma once

// A small HTTP server on loopback that answers as a test needs, including
// the ways a hostile or broken server answers: an answer that never ends, one
// that trickles, one that stops half-way and stays silent or hangs up. It
// records every request it is sent.

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class HostileServer : public QObject
{
public:
    enum class Mode {
        Whole, // the head and the whole body, then the connection closes
        Endless, // a body without a length that never ends
        Trickle, // the announced body, one byte at a time, slowly
        HalfThenSilence, // half the announced body, then nothing
        HalfThenHangUp, // half the announced body, then the connection closes
    };
    struct Answer
    {
        QByteArray body;
        Mode mode = Mode::Whole;
        int status = 200;
        QByteArray headers; // further header lines, each ending with "\r\n"
    };
    // The answer for a request: its path and its whole head.
    using Handler = std::function<Answer(const QByteArray &path, const QByteArray &head)>;

    explicit HostileServer(Handler handler)
        : m_handler(std::move(handler))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    bool listen(const QHostAddress &address = QHostAddress::LocalHost)
    {
        return m_server.listen(address, 0);
    }
    QString baseUrl() const
    {
        return QStringLiteral("http://%1:%2")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort());
    }

    // The heads of the requests received, in order.
    QList<QByteArray> requests;
    // Body bytes sent so far, over all answers.
    qint64 sent = 0;
    // Set once some answer has sent half its body and stopped.
    bool halfSent = false;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &received = m_received[socket];
        received += socket->readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0 || m_answered.contains(socket))
            return;
        m_answered.insert(socket, true);
        const QByteArray head = received.left(end);
        requests.append(head);
        const QByteArray path = head.split(' ').value(1);
        answer(socket, m_handler(path, head));
    }

    void answer(QTcpSocket *socket, const Answer &a)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n" + a.headers
            + "Connection: close\r\n";
        if (a.mode != Mode::Endless)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        switch (a.mode) {
        case Mode::Whole:
            send(socket, a.body);
            socket->disconnectFromHost();
            break;
        case Mode::Endless: {
            const QByteArray block(64 * 1024, 'x');
            const auto more = [this, socket, block] {
                if (socket->state() == QAbstractSocket::ConnectedState
                    && socket->bytesToWrite() < 4 * block.size())
                    send(socket, block);
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        case Mode::Trickle: {
            auto *timer = new QTimer(socket);
            connect(
                timer, &QTimer::timeout, socket, [this, socket, body = a.body, at = 0]() mutable {
                    if (at < body.size())
                        send(socket, body.mid(at++, 1));
                });
            timer->start(50);
            break;
        }
        case Mode::HalfThenSilence:
        case Mode::HalfThenHangUp:
            send(socket, a.body.left(a.body.size() / 2));
            socket->flush();
            halfSent = true;
            if (a.mode == Mode::HalfThenHangUp)
                socket->disconnectFromHost();
            break;
        }
    }

    void send(QTcpSocket *socket, const QByteArray &bytes)
    {
        socket->write(bytes);
        sent += bytes.size();
    }

    QTcpServer m_server;
    Handler m_handler;
    QHash<QTcpSocket *, QByteArray> m_received;
    QHash<QTcpSocket *, bool> m_answered;
};

#pragma once

// HTTP over a plain loopback socket, byte for byte as written, so tests can
// send what no HTTP client library would (HTTP/1.0, bad paths, oversized
// headers) and see exactly what comes back and when the server closes.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QTcpSocket>

struct RawAnswer
{
    int status = 0; // 0: no complete answer came
    QByteArray version;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

class RawConnection
{
public:
    static constexpr int waitMs = 5000;

    // `from`, when given, is the loopback address the client connects from.
    explicit RawConnection(quint16 port, const QHostAddress &from = {})
    {
        if (!from.isNull())
            m_socket.bind(from);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_connected = m_socket.waitForConnected(waitMs);
    }

    bool connected() const { return m_connected; }
    QTcpSocket &socket() { return m_socket; }
    // What came after the answers read so far.
    const QByteArray &unread() const { return m_buffer; }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(waitMs);
    }

    // Reads one answer; `head` for an answer to HEAD.
    RawAnswer read(bool head = false)
    {
        RawAnswer answer;
        qsizetype end = -1;
        while ((end = m_buffer.indexOf("\r\n\r\n")) < 0) {
            if (!fill())
                return answer;
        }
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        m_buffer.remove(0, end + 4);
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        if (statusLine.size() < 2)
            return answer;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                answer.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
        }
        // The answer to HEAD and a 304 have no body, whatever their
        // Content-Length says.
        const int status = statusLine[1].toInt();
        const bool bodiless = head || status == 304;
        const qsizetype length = bodiless ? 0 : answer.header("Content-Length").toLongLong();
        while (m_buffer.size() < length) {
            if (!fill())
                return answer;
        }
        answer.body = m_buffer.left(length);
        m_buffer.remove(0, length);
        answer.version = statusLine[0];
        answer.status = status;
        return answer;
    }

    // Whether the server closes the connection within `ms` milliseconds,
    // with nothing more sent.
    bool closedWithin(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                return true;
            m_socket.waitForReadyRead(int(ms - timer.elapsed()) + 1);
            m_buffer += m_socket.readAll();
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

private:
    bool fill()
    {
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(waitMs))
            return false;
        m_buffer += m_socket.readAll();
        return true;
    }

    QTcpSocket m_socket;
    bool m_connected = false;
    QByteArray m_buffer;
};

// One GET of `target` with the request line and headers exactly as given.
inline RawAnswer rawGet(quint16 port, const QByteArray &target, const QByteArray &headers = {})
{
    RawConnection connection(port);
    connection.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        + headers + "\r\n");
    return connection.read();
}

#pragma once

// Starts the built mopik-server on a free loopback port for one test and
// stops it again. The server lies next to the test programs (all executables
// land in one folder); the test's CMakeLists makes it a dependency.

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QUrl>

class MakerServerProcess
{
public:
    // Starts the server on `contentFolder`, logging posts into `logFile`.
    // Returns false (with the reason in error()) when it did not come up.
    bool start(const QString &contentFolder, const QString &logFile)
    {
        const QString program
            = QCoreApplication::applicationDirPath() + QStringLiteral("/mopik-server");
        m_process.setProgram(program);
        m_process.setArguments({ QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--content"), contentFolder, QStringLiteral("--log"), logFile });
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            m_error = m_process.errorString();
            return false;
        }
        // The server prints its port alone on the first line once it listens.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000)) {
                m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
                return false;
            }
        }
        bool ok = false;
        m_port = m_process.readLine().trimmed().toUShort(&ok);
        if (!ok || m_port == 0) {
            m_error = QStringLiteral("no port printed");
            return false;
        }
        return true;
    }

    ~MakerServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // The URL of `path` under "/data/mopik/".
    QUrl url(const QString &path) const
    {
        return QUrl(baseUrl() + QStringLiteral("/data/mopik/") + path);
    }
    QString error() const { return m_error; }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

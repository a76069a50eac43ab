#pragma once

#include <QAbstractHttpServer>
#include <QString>

namespace makerserver {

// The maker's web server: serves the content folder under "/data/mopik/",
// answers "mopik.php" with the version XML built from the folder's
// "verze.txt" and appends each form post to "logmopik.php" as one line of the
// log file. The log file itself is never served, even when it lies in the
// content folder.
class MakerServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    MakerServer(const QString &contentFolder, const QString &logFile, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answerVersion(QHttpServerResponder &responder);
    void answerLog(const QHttpServerRequest &request, QHttpServerResponder &responder);
    void answerFile(const QString &urlPath, QHttpServerResponder &responder);

    QString m_content;
    QString m_logFile;
};

// One line of the log for a post of `klic` and `verze`: the time (UTC), the
// two fields, tab-separated. Control characters in the values become blanks,
// so a post can never add a line of its own.
QString logLine(const QDateTime &when, const QString &klic, const QString &verze);

} // namespace makerserver

#pragma once

// A blocking HTTP client: each request runs on a local event loop, so the
// calling window keeps being painted while it waits (user input is held back
// until the request ends, as the trainer's downloads block the window). Every
// request carries a transfer timeout: a server that stays silent that long
// ends the request as a failure instead of freezing the caller for ever.
//
// An instance belongs to the thread that made it; a worker thread makes its
// own instance.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;
class QNetworkRequest;

namespace platform {

class HttpClient
{
public:
    using Header = QPair<QByteArray, QByteArray>;
    using FormField = QPair<QString, QString>;
    // Bytes received so far and the total (-1 or 0 while the total is unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static constexpr int defaultTimeoutMs = 30000;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // How long a request may go without receiving anything, in milliseconds.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeoutMs; }

    // Keeps answers in a disk cache in `folder` (created when missing); an
    // empty folder turns the cache off.
    void setCacheFolder(const QString &folder);
    // Empties the disk cache; nothing happens without one.
    void clearCache();

    // GET into `body`. False on a connection failure, a timeout or an error
    // status; lastError() then tells why.
    bool get(const QUrl &url, QByteArray *body, const QList<Header> &headers = {});
    // GET into the file `path`. The file is replaced only when the whole
    // answer arrived; on failure an existing file stays as it was.
    bool getToFile(const QUrl &url, const QString &path, const Progress &progress = {});
    // POST of a form (application/x-www-form-urlencoded), fields in the given
    // order; the answer's body lands in `reply` when it is given.
    bool postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply = nullptr);

    QString lastError() const { return m_lastError; }

private:
    bool run(QNetworkReply *reply, const std::function<bool(QNetworkReply *)> &onData,
        const Progress &progress);
    void prepare(QNetworkRequest &request) const;

    QNetworkAccessManager m_manager;
    int m_timeoutMs = defaultTimeoutMs;
    QString m_lastError;
};

// The body of a form post for `fields`: name=value pairs joined by "&", each
// part percent-encoded as forms are (a blank becomes "+").
QByteArray encodeForm(const QList<HttpClient::FormField> &fields);

} // namespace platform

#include "httpclient.h"

#include "filereplacement.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkInformation>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Redirects followed in a row before the request fails.
constexpr int maxRedirects = 5;
// The most libcurl reads from the socket at once and hands on as one piece.
constexpr long pieceBytes = 64 * 1024;
// The most an answer's head may take, its lines together: far more than any
// server of ours sends, and below libcurl's own bound, which it reports in
// words of its own that cannot be told from other failures.
constexpr qint64 headBytes = 64 * 1024;

QString headTooLarge()
{
    return QCoreApplication::translate(
        "httpclient", "The head of the server's answer is too large.");
}

QString tooLarge(qint64 bound)
{
    return QCoreApplication::translate("httpclient", "The answer is larger than %1 bytes.")
        .arg(bound);
}

QString tookTooLong(int deadlineMs)
{
    return QCoreApplication::translate("httpclient", "Timeout: the transfer took longer than %1 ms")
        .arg(deadlineMs);
}

QString statusFailure(long status, const QString &reason)
{
    return QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed();
}

QString notHttp()
{
    return QCoreApplication::translate("httpclient", "The server's answer is not valid HTTP.");
}

QString cutOff()
{
    return QCoreApplication::translate(
        "httpclient", "The connection closed before the whole answer arrived.");
}

// The statuses that send the request on; any other but 200 fails it.
bool redirects(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The items of header fields that hold comma-separated lists, trimmed, in
// order (an empty item too).
QList<QByteArray> listItems(const QList<QByteArray> &fields)
{
    QList<QByteArray> items;
    for (const QByteArray &field : fields) {
        for (const QByteArray &item : field.split(','))
            items.append(item.trimmed());
    }
    return items;
}

// Whether the Content-Length fields name one decimal number (a field may
// repeat it as a list). libcurl reads the leading number of a field and
// ignores the rest, which would take "600, 1200" as 600.
bool oneLength(const QList<QByteArray> &fields)
{
    std::optional<qint64> length;
    for (const QByteArray &number : listItems(fields)) {
        bool ok = !number.isEmpty() && std::all_of(number.cbegin(), number.cend(), [](char c) {
            return c >= '0' && c <= '9';
        });
        const qint64 value = number.toLongLong(ok ? &ok : nullptr);
        if (!ok || (length && *length != value))
            return false;
        length = value;
    }
    return true;
}

// The first coding that the fields name other than those `taken`, empty when
// there is none.
QByteArray otherCoding(const QList<QByteArray> &fields, std::initializer_list<QByteArrayView> taken)
{
    for (const QByteArray &item : listItems(fields)) {
        const QByteArray coding = item.toLower();
        if (!coding.isEmpty() && std::find(taken.begin(), taken.end(), coding) == taken.end())
            return coding;
    }
    return QByteArray();
}

QByteArray encodeFormPart(const QString &part)
{
    // Unreserved characters stay, a blank becomes "+", everything else is
    // percent-encoded from UTF-8, as browsers encode form fields.
    QByteArray encoded = part.toUtf8().toPercentEncoding(QByteArray(" "));
    encoded.replace(' ', '+');
    return encoded;
}

// Whether `target` lies on the same server as `origin`: scheme, host and
// port. Only such a redirect is followed.
bool sameServer(const QUrl &origin, const QUrl &target)
{
    const auto defaultPort
        = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return origin.scheme() == target.scheme()
        && origin.host().compare(target.host(), Qt::CaseInsensitive) == 0
        && origin.port(defaultPort(origin)) == target.port(defaultPort(target));
}

// Takes a piece of the answer's body; a non-empty message fails the request.
using Consumer = std::function<QString(QByteArrayView piece)>;

struct EasyHandle
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiHandle
{
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct HeaderList
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Holds back the user's input to the program's windows while a request
// blocks the user-interface thread: the windows are still painted, but keys
// and clicks do nothing. Closing a window still goes through; when that ends
// the application, the request is abandoned.
class InputBlock : public QObject
{
public:
    InputBlock()
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (application && application->thread() == QThread::currentThread())
            application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->isInputEvent() || event->type() == QEvent::Shortcut;
    }
};

// One request with its redirects. Each hop is a libcurl transfer that the
// calling thread's event loop drives: libcurl names the sockets it waits on
// and when it next wants to run, and the loop's socket notifiers and timer
// call it back.
class Transfer
{
public:
    Transfer(const HttpClient::Bounds &bounds, int deadlineMs, int timeoutMs)
        : m_bounds(bounds)
        , m_deadlineMs(deadlineMs)
        , m_timeoutMs(timeoutMs)
    {
        // libcurl's own set-up, once, before its first handle.
        static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        Q_UNUSED(initialised);
        m_easy.reset(curl_easy_init());
        m_multi.reset(curl_multi_init());
    }

    QString run(QUrl url, const QList<HttpClient::Header> &headers, const QByteArray *form,
        const QString &authorities, const Consumer &take, const HttpClient::Progress &progress);

private:
    void configure(const QList<HttpClient::Header> &headers, const QByteArray *form,
        const QString &authorities);
    // Runs the transfer that the easy handle describes; empty when the event
    // loop ended before it did.
    std::optional<CURLcode> perform();
    void act(curl_socket_t socket, int events);
    bool receive(QByteArrayView piece);
    QString failure(CURLcode code) const;
    QList<QByteArray> headerValues(const char *name) const;
    long status() const;
    QString answerFault() const;
    template <typename Value> void set(CURLoption option, Value value);

    static size_t onData(char *data, size_t, size_t size, void *transfer);
    static size_t onHeader(char *data, size_t, size_t size, void *transfer);
    static int onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *);
    static int onTimer(CURLM *, long milliseconds, void *transfer);

    // The notifiers of one socket libcurl waits on.
    struct Watch
    {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    const HttpClient::Bounds m_bounds;
    const int m_deadlineMs;
    const int m_timeoutMs;
    std::unique_ptr<CURL, EasyHandle> m_easy;
    std::unique_ptr<CURLM, MultiHandle> m_multi;
    std::unique_ptr<curl_slist, HeaderList> m_headers;
    char m_error[CURL_ERROR_SIZE] = {};
    // The first option libcurl refused.
    CURLcode m_setup = CURLE_OK;
    QElapsedTimer m_clock;

    // The hop under way.
    QEventLoop *m_loop = nullptr;
    QTimer *m_timer = nullptr;
    std::map<curl_socket_t, Watch> m_watches;
    // Notifiers of sockets libcurl let go of during the hop: deleted after
    // it, never inside their own signal.
    std::vector<Watch> m_retired;
    std::optional<CURLcode> m_result;
    qint64 m_hopBytes = 0;
    qint64 m_headBytes = 0;
    // Whether the hop's last head ended with its empty line.
    bool m_headEnded = false;
    qint64 m_taken = 0;
    QString m_reason;
    QString m_failure;
    Consumer m_take;
    HttpClient::Progress m_progress;
};

// Sets an option of the transfer; the first that libcurl refuses fails the
// request, which would otherwise run without it (a bound, a callback).
template <typename Value> void Transfer::set(CURLoption option, Value value)
{
    const CURLcode result = curl_easy_setopt(m_easy.get(), option, value);
    if (m_setup == CURLE_OK)
        m_setup = result;
}

QString Transfer::run(QUrl url, const QList<HttpClient::Header> &headers, const QByteArray *form,
    const QString &authorities, const Consumer &take, const HttpClient::Progress &progress)
{
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QCoreApplication::translate("httpclient", "Protocol \"%1\" is not supported.")
            .arg(url.scheme());
    if (!m_easy || !m_multi)
        return QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    m_take = take;
    m_progress = progress;
    configure(headers, form, authorities);
    m_clock.start();
    const QUrl origin = url;
    for (int redirects = 0;; ++redirects) {
        const qint64 left = m_deadlineMs - m_clock.elapsed();
        if (left <= 0)
            return tookTooLong(m_deadlineMs);
        set(CURLOPT_URL, url.toEncoded().constData());
        set(CURLOPT_TIMEOUT_MS, long(left));
        if (m_setup != CURLE_OK)
            return failure(m_setup);
        m_hopBytes = 0;
        m_headBytes = 0;
        m_headEnded = false;
        m_taken = 0;
        m_reason.clear();
        m_error[0] = '\0';
        const std::optional<CURLcode> result = perform();
        if (!m_failure.isEmpty())
            return m_failure;
        if (!result)
            return QCoreApplication::translate(
                "httpclient", "The transfer was interrupted before it ended.");
        if (*result != CURLE_OK)
            return failure(*result);
        // libcurl takes a head that the connection's close cut off as a whole
        // answer without a body.
        if (!m_headEnded)
            return cutOff();

        // An answer without a body was not looked at yet.
        if (const QString fault = answerFault(); !fault.isEmpty())
            return fault;
        if (status() == 200)
            return QString();
        const char *location = nullptr;
        curl_easy_getinfo(m_easy.get(), CURLINFO_REDIRECT_URL, &location);
        if (!location)
            return statusFailure(status(), m_reason);
        const QUrl target = QUrl::fromEncoded(location);
        // The trainer speaks to one server; an answer from another is not
        // taken.
        if (!sameServer(origin, target))
            return QCoreApplication::translate(
                "httpclient", "Redirect to another server refused: %1")
                .arg(target.toDisplayString());
        if (redirects == maxRedirects)
            return QCoreApplication::translate("httpclient", "Too many redirects.");
        // A form sent on is sent again only where the server asks for that
        // (307, 308); otherwise the next hop is a GET, as browsers do it.
        if (form && status() != 307 && status() != 308)
            set(CURLOPT_HTTPGET, 1L);
        url = target;
    }
}

void Transfer::configure(
    const QList<HttpClient::Header> &headers, const QByteArray *form, const QString &authorities)
{
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    // An abandoned transfer does not wait for a name lookup to end.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_ERRORBUFFER, m_error);
    set(CURLOPT_WRITEFUNCTION, onData);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_HEADERFUNCTION, onHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_BUFFERSIZE, pieceBytes);
    set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_bounds.maxBytes));
    // An error status ends the transfer at its head; its body is not read.
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, long(m_timeoutMs));
    // Silence: less than a byte a second for the timeout, in whole seconds.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, long((m_timeoutMs + 999) / 1000));
    if (!authorities.isEmpty()) {
        set(CURLOPT_CAINFO, QFile::encodeName(authorities).constData());
        set(CURLOPT_CAPATH, nullptr);
    }
    curl_slist *list = nullptr;
    for (const HttpClient::Header &header : headers)
        list = curl_slist_append(list, (header.first + ": " + header.second).constData());
    m_headers.reset(list);
    set(CURLOPT_HTTPHEADER, list);
    if (form) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form->size()));
        set(CURLOPT_COPYPOSTFIELDS, form->constData());
    }
}

std::optional<CURLcode> Transfer::perform()
{
    const InputBlock block;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    m_loop = &loop;
    m_timer = &timer;
    m_result.reset();
    CURLM *multi = m_multi.get();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    const CURLMcode added = curl_multi_add_handle(multi, m_easy.get());
    if (added != CURLM_OK)
        m_failure = QString::fromUtf8(curl_multi_strerror(added));
    // The loop also ends when its thread or the application quits; the
    // transfer is then abandoned where it stands.
    else if (!m_result)
        loop.exec();
    curl_multi_remove_handle(multi, m_easy.get());
    m_loop = nullptr;
    m_timer = nullptr;
    m_watches.clear();
    m_retired.clear();
    return m_result;
}

void Transfer::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi.get(), socket, events, &running);
    int queued = 0;
    while (const CURLMsg *message = curl_multi_info_read(m_multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && !m_result) {
            m_result = message->data.result;
            m_loop->quit();
        }
    }
}

int Transfer::onSocket(CURL *, curl_socket_t socket, int what, void *transfer, void *)
{
    auto *self = static_cast<Transfer *>(transfer);
    const auto found = self->m_watches.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (found != self->m_watches.end()) {
            found->second.read->setEnabled(false);
            found->second.write->setEnabled(false);
            self->m_retired.push_back(std::move(found->second));
            self->m_watches.erase(found);
        }
        return 0;
    }
    Watch &watch = self->m_watches[socket];
    if (!watch.read) {
        const auto notifier = [self, socket](QSocketNotifier::Type type, int events) {
            auto made = std::make_unique<QSocketNotifier>(socket, type);
            QObject::connect(made.get(), &QSocketNotifier::activated, self->m_loop,
                [self, socket, events] { self->act(socket, events); });
            return made;
        };
        watch.read = notifier(QSocketNotifier::Read, CURL_CSELECT_IN);
        watch.write = notifier(QSocketNotifier::Write, CURL_CSELECT_OUT);
    }
    watch.read->setEnabled(what & CURL_POLL_IN);
    watch.write->setEnabled(what & CURL_POLL_OUT);
    return 0;
}

int Transfer::onTimer(CURLM *, long milliseconds, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    if (!self->m_timer)
        return 0;
    if (milliseconds < 0)
        self->m_timer->stop();
    else
        self->m_timer->start(int(milliseconds));
    return 0;
}

size_t Transfer::onHeader(char *data, size_t, size_t size, void *transfer)
{
    auto *self = static_cast<Transfer *>(transfer);
    self->m_headBytes += qint64(size);
    if (self->m_headBytes > headBytes) {
        self->m_failure = headTooLarge();
        return 0;
    }
    // libcurl hands on every head, an interim one's too, from its status line
    // to its empty line (no field's name holds a "/"). The status line's
    // reason phrase goes into the message of a failed status ("HTTP 404 Not
    // Found").
    const QByteArray line = QByteArray::fromRawData(data, qsizetype(size));
    if (line.startsWith("HTTP/")) {
        self->m_reason = QString::fromLatin1(line.split(' ').mid(2).join(' ').trimmed());
        self->m_headEnded = false;
    } else if (line == "\r\n" || line == "\n") {
        self->m_headEnded = true;
    }
    return size;
}

size_t Transfer::onData(char *data, size_t, size_t size, void *transfer)
{
    // A different count than was handed in makes libcurl end the transfer.
    return static_cast<Transfer *>(transfer)->receive(QByteArrayView(data, qsizetype(size))) ? size
                                                                                             : 0;
}

bool Transfer::receive(QByteArrayView piece)
{
    // The head is whole when its body begins: one that does not make the
    // body the whole answer ends the transfer before any of it is taken.
    if (m_hopBytes == 0) {
        m_failure = answerFault();
        if (!m_failure.isEmpty())
            return false;
    }
    m_hopBytes += piece.size();
    if (m_hopBytes > m_bounds.maxBytes) {
        m_failure = tooLarge(m_bounds.maxBytes);
        return false;
    }
    if (status() != 200)
        return true; // the body of a redirect, not the answer
    if (const QString error = m_take(piece); !error.isEmpty()) {
        m_failure = error;
        return false;
    }
    m_taken += piece.size();
    if (m_progress) {
        curl_off_t total = -1;
        curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        m_progress(m_taken, qint64(total));
    }
    return true;
}

// The values of the answer's header fields called `name`, in order.
QList<QByteArray> Transfer::headerValues(const char *name) const
{
    QList<QByteArray> values;
    curl_header *header = nullptr;
    for (size_t index = 0;
         curl_easy_header(m_easy.get(), name, index, CURLH_HEADER, -1, &header) == CURLHE_OK;
         ++index) {
        values.append(QByteArray(header->value).trimmed());
        if (index + 1 >= header->amount)
            break;
    }
    return values;
}

long Transfer::status() const
{
    long status = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Why the answer's head does not let its body pass as the whole answer;
// empty when it does. Only a 200 delivers a body, and only a plain one with
// at most one length: libcurl would undo a coding without telling whether
// the coded stream was whole, so a cut one would pass. A redirect's body is
// not the answer.
QString Transfer::answerFault() const
{
    const long status = this->status();
    if (redirects(status))
        return QString();
    if (status != 200)
        return statusFailure(status, m_reason);
    if (!oneLength(headerValues("Content-Length")))
        return notHttp();
    QByteArray coding = otherCoding(headerValues("Transfer-Encoding"), { "chunked", "identity" });
    if (coding.isEmpty())
        coding = otherCoding(headerValues("Content-Encoding"), { "identity" });
    if (!coding.isEmpty())
        return QCoreApplication::translate(
            "httpclient", "The server's answer is in a coding the program does not take: %1")
            .arg(QString::fromLatin1(coding));
    return QString();
}

QString Transfer::failure(CURLcode code) const
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return m_clock.elapsed() >= m_deadlineMs
            ? tookTooLong(m_deadlineMs)
            : QCoreApplication::translate("httpclient", "Timeout: no answer within %1 ms")
                  .arg(m_timeoutMs);
    case CURLE_FILESIZE_EXCEEDED:
        return tooLarge(m_bounds.maxBytes);
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return statusFailure(status, m_reason);
    }
    case CURLE_COULDNT_CONNECT: {
        long error = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_OS_ERRNO, &error);
        if (error == ECONNREFUSED)
            return QCoreApplication::translate("httpclient", "Connection refused");
        break;
    }
    case CURLE_COULDNT_RESOLVE_HOST: {
        const char *url = nullptr;
        curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &url);
        return QCoreApplication::translate("httpclient", "The server %1 was not found.")
            .arg(QUrl::fromEncoded(url).host());
    }
    case CURLE_GOT_NOTHING:
        return QCoreApplication::translate(
            "httpclient", "The server closed the connection without an answer.");
    case CURLE_PARTIAL_FILE:
        return cutOff();
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return QCoreApplication::translate("httpclient", "The connection to the server broke off.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QCoreApplication::translate(
            "httpclient", "The server's certificate is not trusted.");
    case CURLE_SSL_CONNECT_ERROR:
        return QCoreApplication::translate(
            "httpclient", "A secure connection to the server could not be made.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        return notHttp();
    case CURLE_BAD_CONTENT_ENCODING:
        // libcurl undoes a transfer coding before the body reaches the client,
        // and so may fail on one before the client refuses it.
        if (const QString fault = answerFault(); !fault.isEmpty())
            return fault;
        break;
    case CURLE_OUT_OF_MEMORY: {
        // libcurl keeps a line of the answer's head in a buffer of 100 KB and
        // tells of a longer line as of a lack of memory, before the client
        // sees the line.
        long sent = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_REQUEST_SIZE, &sent);
        if (sent > 0 && m_hopBytes == 0)
            return headTooLarge();
        break;
    }
    default:
        break;
    }
    return QString::fromUtf8(m_error[0] ? m_error : curl_easy_strerror(code));
}

} // namespace

QByteArray encodeForm(const QList<HttpClient::FormField> &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += encodeFormPart(field.first) + '=' + encodeFormPart(field.second);
    }
    return body;
}

bool networkReachable()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true; // no way to ask: let the request itself decide
    return QNetworkInformation::instance()->reachability()
        != QNetworkInformation::Reachability::Disconnected;
}

bool HttpClient::fetch(const QUrl &url, const QList<Header> &headers, const QByteArray *form,
    const Consumer &take, const Progress &progress, const Bounds &bounds)
{
    const int deadlineMs
        = m_deadlineLimitMs > 0 ? qMin(bounds.deadlineMs, m_deadlineLimitMs) : bounds.deadlineMs;
    Transfer transfer(bounds, deadlineMs, m_timeoutMs);
    m_lastError = transfer.run(url, headers, form, m_authorities, take, progress);
    return m_lastError.isEmpty();
}

bool HttpClient::get(const QUrl &url, QByteArray *body, const QList<Header> &headers,
    const Progress &progress, const Bounds &bounds)
{
    QByteArray received;
    const auto take = [&received](QByteArrayView piece) {
        received += piece;
        return QString();
    };
    if (!fetch(url, headers, nullptr, take, progress, bounds))
        return false;
    if (body)
        *body = received;
    return true;
}

bool HttpClient::getToFile(const QUrl &url, const QString &path, const Progress &progress,
    const Bounds &bounds, const Acceptance &accept)
{
    // Never written in place: a download must be whole and accepted before
    // it may take the old file's place.
    FileReplacement file(path, FileReplacement::Fallback::Refuse);
    if (!file.open()) {
        m_lastError = file.errorString();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto take = [&file, &hash](QByteArrayView piece) {
        hash.addData(piece);
        return file.write(piece) ? QString() : file.errorString();
    };
    if (!fetch(url, {}, nullptr, take, progress, bounds)) {
        file.cancel();
        return false;
    }
    if (accept && !accept(hash.result())) {
        file.cancel();
        m_lastError
            = QCoreApplication::translate("httpclient", "The downloaded file was not accepted.");
        return false;
    }
    if (!file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    return true;
}

bool HttpClient::postForm(const QUrl &url, const QList<FormField> &fields, QByteArray *reply)
{
    QByteArray received;
    const auto take = [&received](QByteArrayView piece) {
        received += piece;
        return QString();
    };
    const QByteArray form = encodeForm(fields);
    if (!fetch(url, {}, &form, take, {}, answerBounds))
        return false;
    if (reply)
        *reply = received;
    return true;
}

} // namespace platform

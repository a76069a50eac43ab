#include "makerserver.h"

#include "contentpath.h"
#include "versionfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

namespace makerserver {

namespace {

using Status = QHttpServerResponder::StatusCode;

QByteArray mimeTypeFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("lng"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    if (suffix == QLatin1String("xml"))
        return "text/xml; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    return "application/octet-stream";
}

QString withoutControls(QString value)
{
    for (QChar &c : value) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    }
    return value;
}

// A form body as the trainer posts it (application/x-www-form-urlencoded):
// "+" stands for a blank, the rest is percent-encoded.
QString formField(const QByteArray &body, const QString &name)
{
    QByteArray plus = body;
    plus.replace('+', ' ');
    const QUrlQuery query(QString::fromUtf8(plus));
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

void sendText(QHttpServerResponder &responder, const char *text, Status status)
{
    responder.write(QByteArray(text), "text/plain; charset=utf-8", status);
}

} // namespace

QString logLine(const QDateTime &when, const QString &klic, const QString &verze)
{
    return when.toUTC().toString(Qt::ISODate) + QLatin1String("\tklic=") + withoutControls(klic)
        + QLatin1String("\tverze=") + withoutControls(verze);
}

MakerServer::MakerServer(const QString &contentFolder, const QString &logFile, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_content(contentFolder)
    , m_logFile(logFile)
{
}

bool MakerServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    const QString name = pathUnderDataMopik(path);
    const auto method = request.method();
    if (name == QLatin1String("logmopik.php")) {
        if (method == QHttpServerRequest::Method::Post)
            answerLog(request, responder);
        else
            sendText(responder, "POST only\n", Status::MethodNotAllowed);
        return true;
    }
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Post) {
        sendText(responder, "GET only\n", Status::MethodNotAllowed);
        return true;
    }
    if (name == QLatin1String("mopik.php"))
        answerVersion(responder);
    else
        answerFile(path, responder);
    return true;
}

void MakerServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    sendText(responder, "Not found\n", Status::NotFound);
}

void MakerServer::answerVersion(QHttpServerResponder &responder)
{
    // Read afresh on every request, so the maker can change the offered
    // version without restarting the server.
    QFile file(m_content + QLatin1String("/verze.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        sendText(responder, "Not found\n", Status::NotFound);
        return;
    }
    responder.write(versionXml(parseVersionFile(file.readAll())), "text/xml; charset=utf-8");
}

void MakerServer::answerLog(const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    const QByteArray body = request.body();
    const QString line = logLine(QDateTime::currentDateTimeUtc(),
        formField(body, QStringLiteral("klic")), formField(body, QStringLiteral("verze")));
    QFile log(m_logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)
        || log.write((line + QLatin1Char('\n')).toUtf8()) < 0) {
        sendText(responder, "Log not written\n", Status::InternalServerError);
        return;
    }
    sendText(responder, "OK\n", Status::Ok);
}

void MakerServer::answerFile(const QString &urlPath, QHttpServerResponder &responder)
{
    const QString file = resolveContentFile(m_content, urlPath);
    const QString logCanonical = QFileInfo(m_logFile).canonicalFilePath();
    if (file.isEmpty() || (!logCanonical.isEmpty() && file == logCanonical)) {
        sendText(responder, "Not found\n", Status::NotFound);
        return;
    }
    auto *device = new QFile(file);
    if (!device->open(QIODevice::ReadOnly)) {
        delete device;
        sendText(responder, "Not found\n", Status::NotFound);
        return;
    }
    // The responder takes the device over and sends it in chunks, so a large
    // update file is never held in memory whole.
    responder.write(device, mimeTypeFor(file));
}

} // namespace makerserver

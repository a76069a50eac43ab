/*
 * Builds one-line log entries from posted form fields and appends them to the log file. logLine
 * passes each field through logField, and LogFile reopens the file on each append under its mutex,
 * while is() compares the path's current identity.
 */
#include "logfile.h"

#include <QFile>
#include <QUrlQuery>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace makerserver {

namespace {

bool breaksTheLine(char16_t c)
{
    // C0 and C1 controls (NEL, U+0085, among them) and the two Unicode
    // separators that some readers take for a line end.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

QString logField(const QString &value)
{
    QString field = value.left(maxLogFieldLength);
    // Never keep half of a surrogate pair at the cut.
    if (field.size() == maxLogFieldLength && field.back().isHighSurrogate())
        field.chop(1);
    for (QChar &c : field) {
        if (breaksTheLine(c.unicode()))
            c = QLatin1Char(' ');
    }
    return field;
}

} // namespace

QString logLine(const QDateTime &when, const QString &klic, const QString &verze)
{
    return when.toUTC().toString(Qt::ISODate) + QLatin1String("\tklic=") + logField(klic)
        + QLatin1String("\tverze=") + logField(verze);
}

QString formField(const QByteArray &body, const QString &name)
{
    QByteArray plus = body;
    // Plus signs become blanks before QUrlQuery decodes, since it keeps a literal plus; an encoded
    // %2B still decodes to a plus.
    plus.replace('+', ' ');
    const QUrlQuery query(QString::fromUtf8(plus));
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

LogFile::LogFile(const QString &path)
    : m_path(QFile::encodeName(path))
{
}

bool LogFile::append(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const std::lock_guard lock(m_mutex);
    // Opening on each append follows the path anew, so a rotated or removed log is recreated
    // rather than written through an old descriptor.
    const int fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-length or failed write ends the loop; the short count then makes append return
        // false.
        if (n <= 0)
            break;
        written += n;
    }
    return ::close(fd) == 0 && written == bytes.size();
}

bool LogFile::is(quint64 device, quint64 inode) const
{
    struct stat info;
    return ::stat(m_path.constData(), &info) == 0 && quint64(info.st_dev) == device
        && quint64(info.st_ino) == inode;
}

} // namespace makerserver

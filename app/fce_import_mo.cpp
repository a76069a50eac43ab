#include "fce_import_mo.h"

#include "httpclient.h"
#include "seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

EInOutError::EInOutError(int errorCode, const QString &message)
    : std::runtime_error(message.toStdString())
    , ErrorCode(errorCode)
{
}

// ---- downloads --------------------------------------------------------------

platform::HttpClient &sharedHttpClient()
{
    static platform::HttpClient client;
    return client;
}

void vymazcacheurl()
{
}

bool stahnisoubor(const QString &url, const QString &cil, const platform::HttpClient::Bounds &meze)
{
    try {
        return sharedHttpClient().getToFile(QUrl(url), cil, {}, meze);
    } catch (...) {
        return false;
    }
}

namespace {

// Whether `path` is a folder of this user's that nobody else may enter. A
// folder of the user's with looser permissions is made private; a link, a
// file or another user's folder is not taken.
bool soukromaslozka(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return false;
    return true;
}

// Makes the folder `path` private to the user, creating it when missing.
bool vytvorsoukromou(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return soukromaslozka(path);
}

} // namespace

QString tempslozka()
{
    // The downloads keep their names (the catalogue stays for a later start
    // that finds no connection), so they lie where nobody else can plant,
    // replace or block them: a folder of the user's own cache that only the
    // user may enter.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        const QString mopik = cache + QStringLiteral("/mopik");
        const QString temp = mopik + QStringLiteral("/temp");
        if (vytvorsoukromou(mopik) && vytvorsoukromou(temp))
            return temp + QLatin1Char('/');
    }
    // Without such a folder: one of this run's own, under a name nobody can
    // guess, made private by its creation.
    static std::unique_ptr<QTemporaryDir> docasna;
    if (!docasna || !docasna->isValid())
        docasna
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mopik-XXXXXX"));
    return docasna->isValid() ? docasna->path() + QLatin1Char('/') : QString();
}

bool jeinternet()
{
    return platform::seams().internetConnected();
}

void spust(const QString &soubor, const QString &parametry, const QString &slozka)
{
    const QString path = slozka.isEmpty() || QFileInfo(soubor).isAbsolute()
        ? soubor
        : QDir(slozka).filePath(soubor);
    const QFileInfo info(path);
    // A program is started with its parameters; any other file (or a URL)
    // goes to the desktop's default action, as the shell's open would.
    if (info.isFile() && info.isExecutable())
        platform::seams().startProgram(info.absoluteFilePath(), QProcess::splitCommand(parametry));
    else
        platform::seams().shellOpen(soubor, slozka);
}

// ---- Processes --------------------------------------------------------------

namespace {

QString foldAscii(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return folded;
}

// The executable of process `pid`: the target of its "exe" link, or, where
// that cannot be read (another user's process), the first word of its command
// line, else its short name. A zombie has ended and counts as no process.
QString processExecutable(const QString &pid)
{
    const QString base = QStringLiteral("/proc/") + pid;
    QFile stat(base + QStringLiteral("/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
            return QString();
    }
    QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
    if (!exe.isEmpty()) {
        // A program whose file was replaced while it runs still is that program.
        exe.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
        return exe;
    }
    QFile cmdline(base + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.readAll().split('\0').value(0);
        if (!first.isEmpty())
            return QFile::decodeName(first);
    }
    QFile comm(base + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QFile::decodeName(comm.readAll().trimmed());
    return QString();
}

QList<pid_t> processesNamed(const QString &name)
{
    QList<pid_t> found;
    const QStringList entries
        = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric || pid <= 0)
            continue;
        const QString executable = processExecutable(entry);
        if (!executable.isEmpty() && processNameMatches(executable, name))
            found.append(pid);
    }
    return found;
}

} // namespace

bool processNameMatches(const QString &executable, const QString &name)
{
    const QString wanted = foldAscii(name);
    const QString whole = foldAscii(executable);
    return whole == wanted || whole.mid(whole.lastIndexOf(QLatin1Char('/')) + 1) == wanted;
}

bool procesbezi(const QString &nazev)
{
    return !processesNamed(nazev).isEmpty();
}

bool ukoncitproces(const QString &nazev)
{
    bool last = false;
    for (const pid_t pid : processesNamed(nazev))
        last = ::kill(pid, SIGKILL) == 0;
    return last;
}

// ---- File copy --------------------------------------------------------------

namespace {

constexpr qint64 copyBlock = 8194;

// The error's code and text in the form the trainer shows them.
[[noreturn]] void raiseIoError(int error, bool creating)
{
    switch (error) {
    case ENOENT:
        if (creating)
            throw EInOutError(3, QStringLiteral("Path not found"));
        throw EInOutError(2, QStringLiteral("File not found"));
    case ENOTDIR:
        throw EInOutError(3, QStringLiteral("Path not found"));
    case EMFILE:
    case ENFILE:
        throw EInOutError(4, QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        throw EInOutError(5, QStringLiteral("File access denied"));
    case ENOSPC:
    case EDQUOT:
        throw EInOutError(101, QStringLiteral("Disk full"));
    default:
        throw EInOutError(error, QStringLiteral("I/O error %1").arg(error));
    }
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

void writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            raiseIoError(errno, false);
        }
        data += written;
        size -= written;
    }
}

} // namespace

void kopirujsoubor(const QString &zdroj, const QString &cil)
{
    FileDescriptor source(::open(QFile::encodeName(zdroj).constData(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0)
        raiseIoError(errno, false);
    struct stat info
    {
    };
    if (::fstat(source.get(), &info) != 0)
        raiseIoError(errno, false);

    // The copy goes to a temporary file beside the target and is renamed over
    // it at the end, so a failed copy leaves the old target whole; renaming
    // also works while the old program file is still running.
    QByteArray pattern = QFile::encodeName(cil) + ".XXXXXX";
    FileDescriptor target(::mkostemp(pattern.data(), O_CLOEXEC));
    if (target.get() < 0)
        raiseIoError(errno, true);
    const QByteArray temporary = pattern;
    try {
        QByteArray block(copyBlock, Qt::Uninitialized);
        qint64 remaining = info.st_size;
        while (remaining > 0) {
            const ssize_t got
                = ::read(source.get(), block.data(), size_t(qMin(remaining, copyBlock)));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                raiseIoError(errno, false);
            }
            // The source shrank while being copied: the copy is not whole,
            // and a short program must not replace the target.
            if (got == 0)
                throw EInOutError(100, QStringLiteral("Read beyond end of file"));
            remaining -= got;
            writeAll(target.get(), block.constData(), got);
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
        // The copy of a program must stay runnable: it takes the source's
        // permissions.
        if (::fchmod(target.get(), info.st_mode & 07777) != 0 || ::fsync(target.get()) != 0)
            raiseIoError(errno, false);
        if (::close(target.release()) != 0)
            raiseIoError(errno, false);
        if (::rename(temporary.constData(), QFile::encodeName(cil).constData()) != 0)
            raiseIoError(errno, true);
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
}

// ---- File version -----------------------------------------------------------

QString formatFileVersion(quint16 major, quint16 minor, quint16 release, quint16 build)
{
    return QString::asprintf("%d.%02d.%02d.%02d", major, minor, release, build);
}

QString versionFromMarker(QByteArrayView data)
{
    static constexpr QByteArrayView marker("MOPIK_FILE_VERSION=");
    qsizetype from = 0;
    while (true) {
        const qsizetype at = data.indexOf(marker, from);
        if (at < 0)
            return QString();
        from = at + 1;
        qsizetype pos = at + marker.size();
        quint16 parts[4] = {};
        bool wellFormed = true;
        for (int i = 0; i < 4 && wellFormed; ++i) {
            if (i > 0) {
                if (pos >= data.size() || data.at(pos) != '.') {
                    wellFormed = false;
                    break;
                }
                ++pos;
            }
            quint32 value = 0;
            qsizetype digits = 0;
            while (pos < data.size() && data.at(pos) >= '0' && data.at(pos) <= '9' && digits < 6) {
                value = value * 10 + quint32(data.at(pos) - '0');
                ++pos;
                ++digits;
            }
            wellFormed = digits > 0 && value <= 0xFFFF;
            parts[i] = quint16(value);
        }
        // The marker text ends with its string's terminating zero.
        if (wellFormed && pos < data.size() && data.at(pos) == '\0')
            return formatFileVersion(parts[0], parts[1], parts[2], parts[3]);
    }
}

QString verzesouboru(const QString &soubor)
{
    QFile file(soubor);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QString();
    const uchar *mapped = file.map(0, file.size());
    if (mapped)
        return versionFromMarker(QByteArrayView(mapped, file.size()));
    return versionFromMarker(file.readAll());
}

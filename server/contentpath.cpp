#include "contentpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace makerserver {

namespace {
const QString prefix = QStringLiteral("/data/mopik/");

bool safeSegment(const QString &segment)
{
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..")
        && !segment.contains(QLatin1Char('\\')) && !segment.contains(QChar(0));
}

bool safeRelativePath(const QString &relative)
{
    if (relative.isEmpty())
        return false;
    for (const QString &segment : relative.split(QLatin1Char('/'))) {
        if (!safeSegment(segment))
            return false;
    }
    return true;
}

// `fd` when it is open on a regular file, with its status in `info`;
// otherwise closes it and gives -1.
int regularFileOrNone(int fd, struct stat &info)
{
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opening does not wait, so a named pipe put in the folder cannot hold a
// worker; reading a regular file is not affected.
constexpr int openFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// `relative` opened beneath `root` by the kernel, which refuses any
// resolution that leaves the root or follows a link with an absolute
// target; -1 with errno set otherwise.
int openBeneath(const QByteArray &root, const QByteArray &relative)
{
    const int folder = ::open(root.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    open_how how {};
    how.flags = openFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const int fd = int(::syscall(SYS_openat2, folder, relative.constData(), &how, sizeof how));
    const int error = errno;
    ::close(folder);
    errno = error;
    return fd;
}

} // namespace

QString pathUnderDataMopik(const QString &urlPath)
{
    if (!urlPath.startsWith(prefix))
        return QString();
    return urlPath.mid(prefix.size());
}

QString resolveContentFile(const QString &root, const QString &urlPath)
{
    const QString relative = pathUnderDataMopik(urlPath);
    if (!safeRelativePath(relative))
        return QString();
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty())
        return QString();
    // The canonical path resolves every symbolic link on the way, so a link
    // inside the folder that points elsewhere ends up outside the root.
    const QFileInfo target(rootCanonical + QLatin1Char('/') + relative);
    const QString canonical = target.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(rootCanonical + QLatin1Char('/')))
        return QString();
    if (!QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

int openContentFile(const QString &root, const QString &urlPath, struct stat &info)
{
    const QString relative = pathUnderDataMopik(urlPath);
    if (!safeRelativePath(relative))
        return -1;
    const int fd = openBeneath(QFile::encodeName(root), QFile::encodeName(relative));
    if (fd >= 0)
        return regularFileOrNone(fd, info);
    // Missing is missing either way; a link out, a link with an absolute
    // target, or a kernel without the call goes through the full check.
    if (errno == ENOENT || errno == ENOTDIR)
        return -1;
    const QString file = resolveContentFile(root, urlPath);
    if (file.isEmpty())
        return -1;
    return regularFileOrNone(::open(QFile::encodeName(file).constData(), openFlags), info);
}

} // namespace makerserver

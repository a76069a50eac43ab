#include "zipextract.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class ZipArchive
{
public:
    explicit ZipArchive(zip_t *archive)
        : m_archive(archive)
    {
    }
    ~ZipArchive()
    {
        // Opened read-only: nothing to write back.
        if (m_archive)
            zip_discard(m_archive);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;
    zip_t *get() const { return m_archive; }

private:
    zip_t *m_archive;
};

struct Entry
{
    zip_uint64_t index;
    QString name;
    QString path;
    bool directory;
    // The size the archive claims, when it claims one.
    std::optional<qint64> declaredSize;
};

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// An unpacking holds its staging folder under an exclusive lock on the
// folder itself for as long as it uses it. The system drops the lock with
// the process, so a staging folder whose lock can be had is one that an
// interrupted unpacking left behind, while one that a running unpacking (of
// this or another program) uses is left alone.
const QString stagingTemplate = QStringLiteral(".unpack-XXXXXX");

bool isStagingName(const QString &name)
{
    // QTemporaryDir puts letters in place of the X's.
    static const QRegularExpression pattern(QStringLiteral("^\\.unpack-[A-Za-z]{6}$"));
    return pattern.match(name).hasMatch();
}

// The folder opened and locked without waiting; -1 when it is locked
// already (`busy`), is no folder of its own (a link), or its file system
// has no locks.
int lockFolder(const QString &path, bool *busy = nullptr)
{
    if (busy)
        *busy = false;
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (busy)
            *busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the path still names the folder that is open: another program's
// clean-up may take a folder away between its making and its locking.
bool namesFolder(int fd, const QString &path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new staging folder in `target`, locked until it is removed with the
// object.
class StagingFolder
{
public:
    explicit StagingFolder(const QDir &target)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_dir.emplace(target.filePath(stagingTemplate));
            if (!m_dir->isValid()) {
                m_error = m_dir->errorString();
                m_dir.reset();
                return;
            }
            bool busy = false;
            m_fd = lockFolder(m_dir->path(), &busy);
            if (m_fd >= 0 && namesFolder(m_fd, m_dir->path()))
                return;
            // A file system without locks: unpacked all the same, and its
            // clean-up, which cannot lock either, never takes the folder.
            if (m_fd < 0 && !busy && QFileInfo(m_dir->path()).isDir())
                return;
            // Taken by another program's clean-up: it is that one's to remove.
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
            m_dir->setAutoRemove(false);
            m_dir.reset();
        }
        m_error = QCoreApplication::translate("zipextract", "Cannot create the folder %1.")
                      .arg(target.filePath(stagingTemplate));
    }
    ~StagingFolder()
    {
        // Removed while still locked, so no clean-up takes it half-way.
        m_dir.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    bool isValid() const { return m_dir.has_value(); }
    QString path() const { return m_dir->path(); }
    QString errorString() const { return m_error; }

private:
    std::optional<QTemporaryDir> m_dir;
    int m_fd = -1;
    QString m_error;
};

// Links, devices and pipes are recorded by archives made on Unix in the
// upper half of the external attributes; only plain files and folders may
// be unpacked.
bool isSpecialFile(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

bool isDirectoryEntry(zip_t *archive, zip_uint64_t index, const QString &name)
{
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        return true;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFDIR;
}

// Reads every entry and checks it before anything is written.
bool listEntries(zip_t *archive, const ZipLimits &limits, QList<Entry> *entries, QString *error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    qint64 declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0 || !stat.name)
            return fail(error, QString::fromUtf8(zip_strerror(archive)));
        Entry entry;
        entry.index = index;
        entry.name = QString::fromUtf8(stat.name);
        const std::optional<QString> path = zipEntryPath(entry.name);
        if (!path)
            return fail(error,
                QCoreApplication::translate(
                    "zipextract", "The entry \"%1\" lies outside the target folder.")
                    .arg(entry.name));
        if (isSpecialFile(archive, index))
            return fail(error,
                QCoreApplication::translate(
                    "zipextract", "The entry \"%1\" is a link or a special file.")
                    .arg(entry.name));
        if (limits.reserved && !path->isEmpty() && limits.reserved(*path))
            return fail(error,
                QCoreApplication::translate(
                    "zipextract", "The entry \"%1\" would replace a file of the program.")
                    .arg(entry.name));
        entry.path = *path;
        entry.directory = isDirectoryEntry(archive, index, entry.name) || path->isEmpty();
        if (!entry.directory && (stat.valid & ZIP_STAT_SIZE)) {
            entry.declaredSize = qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(limits.maxTotalBytes) + 1));
            declaredTotal += *entry.declaredSize;
            if (declaredTotal > limits.maxTotalBytes)
                return fail(error,
                    QCoreApplication::translate(
                        "zipextract", "The archive unpacks to more than %1 bytes.")
                        .arg(limits.maxTotalBytes));
        }
        entries->append(entry);
    }
    return true;
}

// Unpacks one entry into `target`, counting what actually comes out.
bool unpackEntry(zip_t *archive, const Entry &entry, const QString &target,
    const ZipLimits &limits, qint64 *total, QString *error)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, out.errorString());
    zip_file_t *file = zip_fopen_index(archive, entry.index, 0);
    if (!file)
        return fail(error,
            QStringLiteral("%1: %2").arg(
                entry.name, QString::fromUtf8(zip_strerror(archive))));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 written = 0;
    bool ok = true;
    while (ok) {
        const zip_int64_t got
            = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            ok = fail(error,
                QStringLiteral("%1: %2").arg(
                    entry.name, QString::fromUtf8(zip_file_strerror(file))));
            break;
        }
        if (got == 0)
            break;
        written += got;
        *total += got;
        if (entry.declaredSize && written > *entry.declaredSize)
            ok = fail(error,
                QCoreApplication::translate(
                    "zipextract", "The entry \"%1\" is larger than the archive says.")
                    .arg(entry.name));
        else if (*total > limits.maxTotalBytes)
            ok = fail(error,
                QCoreApplication::translate(
                    "zipextract", "The archive unpacks to more than %1 bytes.")
                    .arg(limits.maxTotalBytes));
        else if (out.write(buffer.constData(), got) != got)
            ok = fail(error, out.errorString());
    }
    if (zip_fclose(file) != 0 && ok)
        ok = fail(
            error, QCoreApplication::translate("zipextract", "%1: damaged entry").arg(entry.name));
    if (ok && !out.flush())
        ok = fail(error, out.errorString());
    return ok;
}

} // namespace

std::optional<QString> zipEntryPath(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // "C:..." names a drive, not a file below the folder.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).unicode() < 128
        && path.at(0).isLetter())
        return std::nullopt;
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

void removeStaleStaging(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QStringLiteral(".unpack-*") },
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isStagingName(name))
            continue;
        const QString path = dir.filePath(name);
        const int fd = lockFolder(path);
        if (fd < 0)
            continue;
        if (namesFolder(fd, path))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

bool extractZip(
    const QString &archive, const QString &folder, QString *error, const ZipLimits &limits)
{
    int openCode = 0;
    ZipArchive zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &openCode));
    if (!zip.get())
        return fail(error, QStringLiteral("%1: %2").arg(archive, openError(openCode)));

    QList<Entry> entries;
    if (!listEntries(zip.get(), limits, &entries, error))
        return false;

    const QDir target(folder);
    if (!target.exists() && !QDir().mkpath(folder))
        return fail(error,
            QCoreApplication::translate("zipextract", "Cannot create the folder %1.").arg(folder));
    removeStaleStaging(folder);
    // Staged beside the targets, so moving into place is a rename on one disk.
    const StagingFolder staging(target);
    if (!staging.isValid())
        return fail(error, staging.errorString());
    const QDir stage(staging.path());

    qint64 total = 0;
    QStringList files;
    QSet<QString> seen;
    for (const Entry &entry : std::as_const(entries)) {
        if (entry.directory) {
            if (!stage.mkpath(entry.path.isEmpty() ? QStringLiteral(".") : entry.path))
                return fail(error,
                    QCoreApplication::translate("zipextract", "Cannot create the folder \"%1\".")
                        .arg(entry.name));
            continue;
        }
        const QString staged = stage.filePath(entry.path);
        if (!QDir().mkpath(QFileInfo(staged).path()))
            return fail(error,
                QCoreApplication::translate("zipextract", "Cannot create the folder for \"%1\".")
                    .arg(entry.name));
        if (!unpackEntry(zip.get(), entry, staged, limits, &total, error))
            return false;
        // A name that comes twice is unpacked twice; the later one holds.
        if (!seen.contains(entry.path)) {
            seen.insert(entry.path);
            files.append(entry.path);
        }
    }

    for (const Entry &entry : std::as_const(entries)) {
        if (entry.directory && !entry.path.isEmpty() && !target.mkpath(entry.path))
            return fail(error,
                QCoreApplication::translate("zipextract", "Cannot create the folder %1.")
                    .arg(target.filePath(entry.path)));
    }
    for (const QString &path : std::as_const(files)) {
        const QString destination = target.filePath(path);
        if (!QDir().mkpath(QFileInfo(destination).path()))
            return fail(error,
                QCoreApplication::translate("zipextract", "Cannot create the folder for %1.")
                    .arg(destination));
        // rename replaces an existing file in one step.
        if (std::rename(QFile::encodeName(stage.filePath(path)).constData(),
                QFile::encodeName(destination).constData())
            != 0)
            return fail(error,
                QCoreApplication::translate("zipextract", "Cannot write %1.").arg(destination));
    }
    return true;
}

} // namespace platform

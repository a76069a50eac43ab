#include "filereplacement.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace platform {

namespace {

constexpr int knownCodes[] = { ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS };

// The program's words for the reason QSaveFile gives: it words a system
// failure as qt_error_string does for its code.
QString reasonOf(const QSaveFile &file)
{
    const QString system = file.errorString();
    for (const int code : knownCodes) {
        if (system == qt_error_string(code))
            return fileErrorText(code);
    }
    return system;
}

} // namespace

QString fileErrorText(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QCoreApplication::translate(
            "filereplacement", "There is not enough space on the disk.");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("filereplacement", "The program may not write there.");
    case EROFS:
        return QCoreApplication::translate("filereplacement", "The disk is read-only.");
    default:
        return QString();
    }
}

FileReplacement::FileReplacement(const QString &path, Fallback fallback)
    : m_file(path)
{
    m_file.setDirectWriteFallback(fallback == Fallback::WriteInPlace);
}

bool FileReplacement::open()
{
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    // QSaveFile words an old file that may not be written itself.
    const QFileInfo target(m_file.fileName());
    if (target.exists() && !target.isDir() && !target.isWritable()) {
        m_error = fileErrorText(EACCES);
        return false;
    }
    return fail();
}

bool FileReplacement::setPermissions(QFileDevice::Permissions permissions)
{
    return m_file.setPermissions(permissions) || fail();
}

bool FileReplacement::write(QByteArrayView bytes)
{
    // A write the disk cuts short reports the bytes it took without an
    // error; writing the rest then fails with the reason.
    while (!bytes.isEmpty()) {
        const qint64 written = m_file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return fail();
        bytes = bytes.sliced(written);
    }
    return true;
}

bool FileReplacement::commit()
{
    return m_file.commit() || fail();
}

void FileReplacement::cancel()
{
    m_file.cancelWriting();
}

bool FileReplacement::fail()
{
    m_error = reasonOf(m_file);
    return false;
}

bool replaceFile(const QString &path, QByteArrayView bytes, QString *error)
{
    FileReplacement file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace platform

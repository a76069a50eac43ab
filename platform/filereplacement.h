#pragma once

// Replacing a file whole or not at all: the one way the program writes a file
// over an old one. The new content goes into a temporary file beside the
// target, renamed over it once every byte is written, so a failure or a crash
// leaves the old file whole. Every write goes straight to the file: a
// buffered write that the disk cuts short shows only when the buffer is
// flushed, which QSaveFile::commit() does not notice, so it would rename the
// cut file over the old one.
//
// A failure is told with its reason: the common ones (no space left, no
// permission, a read-only disk) in the program's own words, translated into
// the interface language; any other as the system words it.

#include <QFileDevice>
#include <QSaveFile>
#include <QString>

namespace platform {

class FileReplacement
{
public:
    // A folder that allows no temporary file while the file itself is
    // writable (a read-only program folder): WriteInPlace writes the file in
    // place so the data is not lost, though a failure part-way then cuts the
    // old content; Refuse fails, for content that must not reach the target
    // before it is checked whole.
    enum class Fallback { WriteInPlace, Refuse };

    explicit FileReplacement(const QString &path, Fallback fallback = Fallback::WriteInPlace);
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Each is false on a failure, which errorString() then tells; the old
    // file is still whole. What was written and not committed is dropped when
    // the object goes.
    bool open();
    bool setPermissions(QFileDevice::Permissions permissions);
    bool write(QByteArrayView bytes);
    // Puts the new file in place of the old one.
    bool commit();
    // Drops what was written; the old file stays.
    void cancel();

    QString errorString() const { return m_error; }

private:
    bool fail();

    QSaveFile m_file;
    QString m_error;
};

// Replaces the file at `path` with `bytes`, written in place where the folder
// takes no temporary file. False with the reason in `error`.
bool replaceFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// The program's words for a failure with the system's error code (errno),
// in the interface language; empty for a code it has no words for.
QString fileErrorText(int code);

} // namespace platform

#pragma once

// Zip archives for test fixtures, written with libzip: plain files, folders
// and links, plus a way to make an archive lie about its unpacked sizes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>

#include <sys/stat.h>

struct ZipMember
{
    // Program: a plain file that the archive records as runnable.
    enum Kind { File, Folder, Link, Fifo, Program };
    QByteArray name;
    QByteArray data; // a link's target for Link
    Kind kind = File;
};

// Writes `members` into a new archive at `path` (deflated); false on failure.
inline bool makeZip(const QString &path, const QList<ZipMember> &members)
{
    QFile::remove(path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const ZipMember &m : members) {
        zip_int64_t index = -1;
        if (m.kind == ZipMember::Folder) {
            index = zip_dir_add(zip, m.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *source = zip_source_buffer(zip, m.data.constData(), zip_uint64_t(m.data.size()), 0);
            if (!source) {
                zip_discard(zip);
                return false;
            }
            index = zip_file_add(zip, m.name.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(zip);
            return false;
        }
        if (m.kind == ZipMember::Link || m.kind == ZipMember::Fifo
            || m.kind == ZipMember::Program) {
            const zip_uint32_t type = m.kind == ZipMember::Link ? S_IFLNK
                : m.kind == ZipMember::Fifo                     ? S_IFIFO
                                                                : S_IFREG;
            zip_file_set_external_attributes(
                zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (type | 0777u) << 16);
        }
    }
    return zip_close(zip) == 0;
}

// Makes every entry of the archive at `path` claim `size` unpacked bytes, in
// its local header and in the central directory alike.
inline bool claimUnpackedSize(const QString &path, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    auto put = [&bytes, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4)) {
        put(at + 22);
        ++patched;
    }
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        put(at + 24);
        ++patched;
    }
    file.seek(0);
    return patched > 0 && file.write(bytes) == bytes.size();
}

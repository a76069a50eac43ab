#pragma once

// Unpacking a zip archive into a folder, keeping the archive's folders and
// replacing existing files. An archive comes from outside, so it may only
// write inside the folder: an entry with an absolute path or a ".." step, a
// link or any other special file refuses the whole archive, and so does an
// archive that unpacks to more than a bound (counted from the bytes actually
// unpacked, since the size fields of an archive can lie) or one with an entry
// at a path the caller keeps for itself. A refused or damaged archive writes
// nothing: every entry is unpacked into a staging folder first and moved into
// place only when all of them came out whole. No unpacked file may be run:
// files are made without run permission, whatever the archive records.

#include <QString>

#include <functional>
#include <optional>

namespace platform {

inline constexpr qint64 defaultMaxUnpackedBytes = qint64(256) * 1024 * 1024;

struct ZipLimits
{
    // Unpacked bytes of all entries together.
    qint64 maxTotalBytes = defaultMaxUnpackedBytes;
    // Whether an entry's path below the folder ("/"-separated, as
    // zipEntryPath gives it) is kept from the archive; none when unset.
    std::function<bool(const QString &path)> reserved;
};

// The path an entry named `name` takes below the target folder, "/"-separated
// ("\" counts as a separator too, as archives made on Windows write it);
// empty for an entry that names the folder itself ("./"). Nothing when the
// name would leave the folder: absolute, a drive letter, or a ".." step.
std::optional<QString> zipEntryPath(const QString &name);

// Removes the staging folders that unpackings into `folder` left when they
// were cut off (a killed program, a lost power), with the partial files in
// them; a staging folder that a running unpacking uses stays, and so does
// everything else. Unpacking does it first.
void removeStaleStaging(const QString &folder);

// Unpacks `archive` into `folder`. False when the archive cannot be read, is
// refused, or a file cannot be written; `error` then tells why.
bool extractZip(const QString &archive, const QString &folder, QString *error = nullptr,
    const ZipLimits &limits = {});

} // namespace platform

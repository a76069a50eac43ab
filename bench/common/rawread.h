#pragma once

// The raw read that the dictionary benchmarks compare with: a file's bytes
// by one read(2) into a block of its size allocated afresh, and nothing
// more.

#include <QFile>
#include <QString>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct RawBytes
{
    std::unique_ptr<char[]> data;
    ssize_t size = 0;
};

inline RawBytes readBytes(const QString &path)
{
    RawBytes bytes;
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return bytes;
    struct stat info = {};
    if (::fstat(file, &info) == 0) {
        bytes.data.reset(new char[std::size_t(info.st_size)]);
        bytes.size = ::read(file, bytes.data.get(), std::size_t(info.st_size));
    }
    ::close(file);
    return bytes;
}

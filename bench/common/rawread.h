#pragma once

// The raw read that the dictionary benchmarks compare with: a file's bytes,
// read as the trainer reads a dictionary (a large one into huge pages, see
// nactibajty), and nothing more.

#include "slovnik.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return slovnik::nactibajty(file);
}

#pragma once

// Whole-file reads and writes for test fixtures.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <sys/stat.h>

inline QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A FIFO and a link to it: opening either for reading would block until a
// writer came, which never does.
inline void makePipeAndLink(const QString &pipe, const QString &link)
{
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(QFile::link(pipe, link));
}

inline void writeTestFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

// Every path below `folder`, sorted: a file with "=" and its content, a
// folder with a trailing "/", a link with " -> " and its target.
inline QStringList folderListing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries.append(relative + QStringLiteral(" -> ") + info.symLinkTarget());
        else if (info.isDir())
            entries.append(relative + QLatin1Char('/'));
        else
            entries.append(relative + QLatin1Char('=') + QString::fromUtf8(readTestFile(info.filePath())));
    }
    entries.sort();
    return entries;
}

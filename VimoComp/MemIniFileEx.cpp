#include "MemIniFileEx.h"

#include "seams.h"
#include "vstring.h"
#include "zlib_interface.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <optional>

namespace {

QString decodeSystem(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw EZLibError(LoadKitStr(vstring::sNotSystemText));
    return text;
}

} // namespace

QByteArray TMemIniFileEx::CompressText(const QString &text)
{
    return ZStreamInMemory(QStringEncoder(QStringConverter::System).encode(text), CompressStreamZ);
}

QString TMemIniFileEx::DecompressText(const QByteArray &packed)
{
    QByteArray input = packed;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    auto inflater = NewZDecompressionStream(&source);
    QByteArray plain;
    QByteArray chunk(65536, Qt::Uninitialized);
    while (true) {
        const qint64 got = inflater->read(chunk.data(), chunk.size());
        if (got < 0)
            throw EZDecompressionError(inflater->errorString());
        if (got == 0)
            break;
        if (plain.size() + got > MaxInflatedSize)
            throw EZDecompressionError(
                FormatKitStr(vstring::sContentTooLarge, QString::number(MaxInflatedSize)));
        plain.append(chunk.constData(), got);
    }
    // The compressed form is exactly one zlib stream.
    if (!source.atEnd())
        throw EZDecompressionError(LoadKitStr(vstring::sDataAfterStream));
    return decodeSystem(plain);
}

bool TMemIniFileEx::SetCompress(bool compress, bool showErr)
{
    UseCompress = compress;
    if (!compress)
        return true;
    const QString name = FileName();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return true;
    m_readName = name;
    std::optional<QByteArray> bytes;
    try {
        QFile file(name);
        // A folder or a device in the file's place is refused before reading.
        if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
            throw EZFileError(name);
        // Compressed data is never much larger than its content, so a file
        // larger than the bound would inflate past it.
        if (file.size() > MaxInflatedSize)
            throw EZDecompressionError(name);
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            bytes.reset();
            throw EZFileError(name);
        }
        SetContentAsString(DecompressText(*bytes));
        m_reading = Reading::CompressedOk;
        return true;
    } catch (const std::exception &) {
        // The document stays as it stands, with what was written since it
        // was read. When the file is text that gives settings, the plain
        // reading took them in, so saving over it loses nothing; a file that
        // gives none (no section, or no bytes at all), like anything else
        // unreadable, is not written over.
        bool keptAsText = false;
        if (bytes) {
            TMemIniFileEx plain(QString(), Encoding());
            keptAsText = plain.parseBytes(*bytes) && !plain.isEmpty();
        }
        m_reading = keptAsText ? Reading::CompressedAsText : Reading::CompressedFailed;
        if (showErr) {
            platform::messageBox(nullptr, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                FormatKitStr(vstring::sCannotOpenFile, name));
        }
        return false;
    }
}

bool TMemIniFileEx::FileUnreadable() const
{
    if (FileName() != m_readName)
        return false;
    switch (m_reading) {
    case Reading::Plain:
        return loadError();
    case Reading::CompressedOk:
    case Reading::CompressedAsText:
        return false;
    case Reading::CompressedFailed:
        return true;
    }
    return false;
}

bool TMemIniFileEx::UpdateFile()
{
    if (FileUnreadable()) {
        setErrorString(FormatKitStr(vstring::sFileKeptUnread, FileName()));
        return false;
    }
    if (!UseCompress)
        return TMemIniFile::UpdateFile();
    if (FileName().isEmpty())
        return true;
    const QByteArray plain = QStringEncoder(QStringConverter::System).encode(GetContentAsString());
    // What could not be read back is not written.
    if (plain.size() > MaxInflatedSize) {
        setErrorString(FormatKitStr(vstring::sContentTooLarge, QString::number(MaxInflatedSize)));
        return false;
    }
    return saveBytes(ZStreamInMemory(plain, CompressStreamZ));
}

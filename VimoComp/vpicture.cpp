#include "vpicture.h"

#include "vpicturedata.h"
#include "vstring.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <limits>

EInvalidGraphic::EInvalidGraphic(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

TPicture::TPicture(const TPicture &other)
    : m_image(other.m_image)
    , m_encoded(other.m_encoded)
    , m_kind(other.m_kind)
    , m_transparent(other.m_transparent)
{
}

TPicture &TPicture::operator=(const TPicture &other)
{
    Assign(other);
    return *this;
}

void TPicture::Assign(const TPicture &other)
{
    if (&other == this)
        return;
    m_image = other.m_image;
    m_encoded = other.m_encoded;
    m_kind = other.m_kind;
    m_transparent = other.m_transparent;
    changed();
}

void TPicture::Assign(const TBitmap &bitmap)
{
    if (bitmap.Empty()) {
        Clear();
        return;
    }
    m_image = bitmap.Image();
    m_encoded.clear();
    m_kind = TGraphicKind::Bitmap;
    m_transparent = bitmap.Transparent();
    changed();
}

void TPicture::SetGraphic(const QImage &image, TGraphicKind kind, const QByteArray &encoded)
{
    if (image.isNull() || kind == TGraphicKind::None) {
        Clear();
        return;
    }
    m_image = image;
    m_kind = kind;
    m_encoded = kind == TGraphicKind::Jpeg ? encoded : QByteArray();
    m_transparent = image.hasAlphaChannel();
    changed();
}

void TPicture::Clear()
{
    m_image = QImage();
    m_encoded.clear();
    m_kind = TGraphicKind::None;
    m_transparent = false;
    changed();
}

TGraphicKind GraphicKindOfFormat(const QByteArray &format)
{
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib")
        return TGraphicKind::Bitmap;
    if (f == "jpeg" || f == "jpg")
        return TGraphicKind::Jpeg;
    if (f == "png")
        return TGraphicKind::Png;
    if (f == "gif")
        return TGraphicKind::Gif;
    if (f == "ico" || f == "cur")
        return TGraphicKind::Icon;
    if (f == "emf" || f == "wmf")
        return TGraphicKind::Metafile;
    return TGraphicKind::Other;
}

void TPicture::LoadFromFile(const QString &fileName, const QByteArray &format)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf"))
        throw EInvalidGraphic(
            FormatKitStr(vstring::sPictureMetafileNotShown, QFileInfo(fileName).fileName()));

    // Read whole in one go: no buffer of the file's own in between.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EInvalidGraphic(FormatKitStr(vstring::sCannotOpenFile, fileName) + QLatin1Char(' ')
            + file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();

    if (OnProgress)
        OnProgress(nullptr, TProgressStage::psStarting, 0, false, QRect(), QString());
    QByteArray readFormat;
    const QImage image = ReadPicture(bytes, format, fileName, &readFormat);
    if (OnProgress)
        OnProgress(nullptr, TProgressStage::psEnding, 100, false, QRect(), QString());
    SetGraphic(image, GraphicKindOfFormat(readFormat), bytes);
}

qint64 PictureBytes(const QSize &size, QImage::Format format)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    const qint64 depth
        = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 4 bytes, as QImage lays them out.
    const qint64 bytesPerLine = (size.width() * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<qint64>::max() / size.height())
        return std::numeric_limits<qint64>::max();
    return bytesPerLine * size.height();
}

namespace {

QString shortName(const QString &name)
{
    return QFileInfo(name).fileName();
}

} // namespace

QImage ReadPicture(
    const QByteArray &data, const QByteArray &format, const QString &name, QByteArray *readFormat)
{
    // Qt's own bound (128 MB unless set) would refuse a 36-megapixel photo;
    // the readers' allocations are held to the kit's bound instead, which
    // also catches a picture whose size is known only while it is decoded.
    constexpr int limitMegabytes = int(MaxPictureBytes >> 20);
    if (QImageReader::allocationLimit() != limitMegabytes)
        QImageReader::setAllocationLimit(limitMegabytes);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Data of a common kind name it in their first bytes: the reader is
    // made for that kind straight away, instead of asking every image
    // plugin in turn whether it can read them.
    QImageReader reader(&buffer, format.isEmpty() ? PictureFormatBySignature(data) : format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    const QByteArray kind = reader.format().toLower();
    if (readFormat)
        *readFormat = kind;
    auto unreadable = [&] {
        return EInvalidGraphic(
            FormatKitStr(vstring::sPictureUnreadable, { shortName(name), reader.errorString() }));
    };
    if (kind.isEmpty())
        throw unreadable();

    // The size the decoder will fill: Qt's readers tell it for most formats,
    // but not for a BMP beyond their own limit, and for a GIF they tell the
    // first frame while decoding onto the whole screen (in 32 bits).
    const QSize size = ClaimedPictureSize(data, kind).value_or(reader.size());
    // The reader's format means something only once it has read the header,
    // which its size tells (the JPEG reader's is left unset otherwise).
    auto readerFormat = [&reader] {
        return reader.size().isValid() ? reader.imageFormat() : QImage::Format_Invalid;
    };
    const QImage::Format pixels = kind == "gif" ? QImage::Format_ARGB32 : readerFormat();
    const bool vector = kind == "svg" || kind == "svgz";
    const qint64 limit = vector
        ? MaxPictureBytes
        : std::min(MaxPictureBytes, qint64(data.size()) * MaxPictureBytesPerDataByte);
    auto tooLarge = [&](const QSize &claimed, qint64 needed) {
        return EInvalidGraphic(FormatKitStr(vstring::sPictureTooLarge,
            { shortName(name), QString::number(claimed.width()), QString::number(claimed.height()),
                QString::number(needed >> 20), QString::number(limit >> 20) }));
    };
    if (const qint64 needed = PictureBytes(size, pixels); needed > limit)
        throw tooLarge(size, needed);
    if (PictureDataEnd(data, kind) == TPictureDataEnd::EndsEarly)
        throw EInvalidGraphic(FormatKitStr(vstring::sPictureEndsEarly, shortName(name)));

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const qint64 needed = PictureBytes(reader.size(), readerFormat());
        if (needed > limit)
            throw tooLarge(reader.size(), needed);
        throw unreadable();
    }
    return image;
}

void TPicture::changed()
{
    ++m_generation;
    if (OnChange)
        OnChange(this);
}

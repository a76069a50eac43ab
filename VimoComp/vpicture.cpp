#include "vpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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
            QStringLiteral("Obrázky typu metafile (%1) nelze na tomto systému zobrazit.")
                .arg(QFileInfo(fileName).fileName()));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(
            QStringLiteral("Soubor %1 nelze otevřít: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    if (OnProgress)
        OnProgress(nullptr, TProgressStage::psStarting, 0, false, QRect(), QString());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    const QByteArray readFormat = reader.format();
    const QImage image = ReadPicture(reader, fileName);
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

// The picture the reader describes is beyond the bound; its size is known
// from the file's header, often before any pixel is decoded.
bool tooLarge(const QImageReader &reader)
{
    return PictureBytes(reader.size(), reader.imageFormat()) > MaxPictureBytes;
}

EInvalidGraphic tooLargeError(const QImageReader &reader, const QString &fileName)
{
    const QSize size = reader.size();
    return EInvalidGraphic(
        QStringLiteral("Obrázek %1 je příliš velký: %2 × %3 bodů by v paměti zabralo %4 MB, "
                       "nejvýše lze %5 MB.")
            .arg(QFileInfo(fileName).fileName())
            .arg(size.width())
            .arg(size.height())
            .arg(PictureBytes(size, reader.imageFormat()) >> 20)
            .arg(MaxPictureBytes >> 20));
}

} // namespace

QImage ReadPicture(QImageReader &reader, const QString &fileName)
{
    // Qt's own bound (128 MB unless set) would refuse a 36-megapixel photo;
    // the readers' allocations are held to the kit's bound instead, which
    // also catches a picture whose size is known only while it is decoded.
    constexpr int limitMegabytes = int(MaxPictureBytes >> 20);
    if (QImageReader::allocationLimit() != limitMegabytes)
        QImageReader::setAllocationLimit(limitMegabytes);
    if (tooLarge(reader))
        throw tooLargeError(reader, fileName);
    QImage image;
    if (reader.format().isEmpty() || !reader.read(&image) || image.isNull()) {
        if (tooLarge(reader))
            throw tooLargeError(reader, fileName);
        throw EInvalidGraphic(QStringLiteral("Soubor %1 není čitelný obrázek: %2")
                                  .arg(QFileInfo(fileName).fileName(), reader.errorString()));
    }
    return image;
}

void TPicture::changed()
{
    ++m_generation;
    if (OnChange)
        OnChange(this);
}

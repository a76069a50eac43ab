#include "vpictureactions.h"

#include "vstring.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>

#include <climits>
#include <cmath>

const QString PictureMimeType = QStringLiteral("application/x-vimocomp-picture");

namespace {

// Pixels as they are, for a picture PNG cannot hold (libpng takes no side
// beyond a million pixels): a mark, the size, whether there is alpha, then
// the rows of 32-bit pixels in this machine's byte order (the clipboard
// does not leave the machine).
const QByteArray rawMark("VIMOCOMP-RAW-1");

QByteArray rawData(const QImage &image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels
        = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull())
        return {};
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.writeRawData(rawMark.constData(), int(rawMark.size()));
    stream << qint32(pixels.width()) << qint32(pixels.height()) << quint8(alpha);
    const int rowBytes = pixels.width() * 4;
    for (int y = 0; y < pixels.height(); ++y)
        stream.writeRawData(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes);
    return stream.status() == QDataStream::Ok ? out : QByteArray();
}

// The picture of rawData(); a null image for data that do not hold exactly
// the pixels their size claims, or claim more than the kit's bound.
QImage fromRawData(const QByteArray &data)
{
    QDataStream stream(data);
    stream.skipRawData(int(rawMark.size()));
    qint32 width = 0;
    qint32 height = 0;
    quint8 alpha = 0;
    stream >> width >> height >> alpha;
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QSize size(width, height);
    if (stream.status() != QDataStream::Ok || width <= 0 || height <= 0
        || PictureBytes(size, format) > MaxPictureBytes
        || data.size() - stream.device()->pos() != qint64(width) * height * 4)
        return {};
    QImage image(size, format);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        stream.readRawData(reinterpret_cast<char *>(image.scanLine(y)), width * 4);
    return image;
}

QByteArray pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return {};
    return data;
}

} // namespace

QByteArray PictureClipboardRecord(const TPicture &picture)
{
    if (!picture.HasGraphic())
        return {};
    // A JPEG's own bytes; any other graphic as PNG, which keeps every pixel
    // and alpha, or as its pixels where PNG cannot hold it.
    QByteArray data;
    if (picture.Kind() == TGraphicKind::Jpeg && !picture.EncodedData().isEmpty())
        data = picture.EncodedData();
    else if (data = pngData(picture.Graphic()); data.isEmpty())
        data = rawData(picture.Graphic());
    if (data.isEmpty())
        return {};
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint8(picture.Kind()) << data;
    return out;
}

bool PictureFromClipboardRecord(TPicture &picture, const QByteArray &record)
{
    QDataStream stream(record);
    quint8 kind = 0;
    QByteArray data;
    stream >> kind >> data;
    if (stream.status() != QDataStream::Ok || kind == quint8(TGraphicKind::None)
        || kind > quint8(TGraphicKind::Other))
        return false;
    if (data.startsWith(rawMark)) {
        const QImage image = fromRawData(data);
        if (image.isNull())
            return false;
        picture.SetGraphic(image, TGraphicKind(kind));
        return true;
    }
    // Decoded within the kit's picture-size bound, as a file would be: the
    // data comes from outside the program.
    try {
        const QImage image = ReadPicture(data, {}, LoadKitStr(vstring::sClipboardName));
        picture.SetGraphic(image, TGraphicKind(kind), data);
        return true;
    } catch (const EInvalidGraphic &) {
        return false;
    }
}

bool CopyPictureToClipboard(const TPicture &picture)
{
    try {
        const QByteArray own = PictureClipboardRecord(picture);
        if (own.isEmpty())
            return false;
        auto *mime = new QMimeData;
        mime->setImageData(picture.Graphic());
        mime->setData(PictureMimeType, own);
        QGuiApplication::clipboard()->setMimeData(mime);
        return true;
    } catch (...) {
        return false;
    }
}

bool PastePictureFromClipboard(TPicture &picture)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) {
            picture.Assign(TBitmap(image.convertToFormat(
                image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)));
            return true;
        }
    }
    if (mime->hasFormat(PictureMimeType))
        return PictureFromClipboardRecord(picture, mime->data(PictureMimeType));
    return false;
}

TvGraphicType SavePictureAs(
    const TPicture &picture, const QString &fileName, TvGraphicType dialogType)
{
    if (fileName.isEmpty())
        return SavePictureDialog(picture, QString(), dialogType);
    TvGraphicType type = GraphicTypeOfFile(fileName);
    if (type != gtJPG && type != gtPNG)
        type = gtBMP;
    return SavePictureToFile(picture, fileName, type);
}

TvGraphicType LoadPictureInto(TPicture &picture, const QString &fileName, TvGraphicType dialogType)
{
    return fileName.isEmpty() ? LoadPictureDialog(picture, QString(), dialogType)
                              : LoadPictureFromFile(picture, fileName, true);
}

namespace {

// Trunc(size * ratio / 100) kept inside the int range.
int scaledSide(int size, double ratio)
{
    const double v = std::trunc(size * ratio / 100);
    if (!(v > INT_MIN))
        return INT_MIN;
    return v < INT_MAX ? int(v) : INT_MAX;
}

} // namespace

void ResizePictureByRatio(TPicture &picture, double ratio)
{
    TBitmap bitmap(picture.Graphic());
    ResizeBitmapProportional(
        bitmap, scaledSide(bitmap.Width(), ratio), scaledSide(bitmap.Height(), ratio), true);
    picture.Assign(bitmap);
}

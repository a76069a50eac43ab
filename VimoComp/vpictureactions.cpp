#include "vpictureactions.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include <climits>
#include <cmath>

const QString PictureMimeType = QStringLiteral("application/x-vimocomp-picture");

QByteArray PictureClipboardRecord(const TPicture &picture)
{
    if (!picture.HasGraphic())
        return {};
    // A JPEG's own bytes; any other graphic as PNG, which keeps every pixel
    // and alpha.
    QByteArray data;
    if (picture.Kind() == TGraphicKind::Jpeg && !picture.EncodedData().isEmpty()) {
        data = picture.EncodedData();
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(picture.Graphic()))
            return {};
    }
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
    // Decoded within the kit's picture-size bound, as a file would be: the
    // data comes from outside the program.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    try {
        const QImage image = ReadPicture(reader, QStringLiteral("clipboard"));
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

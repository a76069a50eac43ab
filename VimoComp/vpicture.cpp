#include "vpicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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
    QImage image;
    if (readFormat.isEmpty() || !reader.read(&image) || image.isNull())
        throw EInvalidGraphic(QStringLiteral("Soubor %1 není čitelný obrázek: %2")
                                  .arg(QFileInfo(fileName).fileName(), reader.errorString()));
    if (OnProgress)
        OnProgress(nullptr, TProgressStage::psEnding, 100, false, QRect(), QString());
    SetGraphic(image, GraphicKindOfFormat(readFormat), bytes);
}

void TPicture::changed()
{
    ++m_generation;
    if (OnChange)
        OnChange(this);
}

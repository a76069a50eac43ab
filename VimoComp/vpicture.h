#pragma once

// The kit's picture: one decoded graphic together with its kind (the file
// format it came from), the encoded bytes of a JPEG so that saving it
// unchanged needs no new compression, and change and progress events.

#include "vbitmap.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <stdexcept>

class QObject;

enum class TGraphicKind { None, Bitmap, Jpeg, Png, Gif, Metafile, Icon, Other };

enum class TProgressStage { psStarting, psRunning, psEnding };

using TProgressEvent = std::function<void(QObject *sender, TProgressStage stage, quint8 percentDone,
    bool redrawNow, const QRect &r, const QString &msg)>;

// A picture that cannot be read or written; the message is for the user.
class EInvalidGraphic : public std::runtime_error
{
public:
    explicit EInvalidGraphic(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

class TPicture
{
public:
    TPicture() = default;
    TPicture(const TPicture &other);
    TPicture &operator=(const TPicture &other);

    bool HasGraphic() const { return m_kind != TGraphicKind::None; }
    TGraphicKind Kind() const { return m_kind; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Graphic() const { return m_image; }
    // The file bytes the graphic was decoded from; kept only for JPEG.
    const QByteArray &EncodedData() const { return m_encoded; }
    // A graphic drawn with its transparent parts left out (a bitmap with its
    // flag set, or a format that carries alpha).
    bool GraphicTransparent() const { return m_transparent; }
    // Counts every change, so a view can tell whether its prepared copy is stale.
    quint64 Generation() const { return m_generation; }

    // Copies the other picture's graphic; fires OnChange.
    void Assign(const TPicture &other);
    // Takes the bitmap as a bitmap graphic; fires OnChange.
    void Assign(const TBitmap &bitmap);
    void SetGraphic(const QImage &image, TGraphicKind kind, const QByteArray &encoded = {});
    void Clear();

    // Reads a file; the kind follows the content, or, when a reader format
    // ("bmp", "jpeg", "png") is given, the file must hold that format. Throws
    // EInvalidGraphic (the picture keeps its earlier graphic) for a file that
    // cannot be read, a damaged one or a metafile, which this system cannot
    // draw.
    void LoadFromFile(const QString &fileName, const QByteArray &format = {});

    // Fired after every change of the graphic.
    std::function<void(TPicture *)> OnChange;
    TProgressEvent OnProgress;

private:
    void changed();

    QImage m_image;
    QByteArray m_encoded;
    TGraphicKind m_kind = TGraphicKind::None;
    bool m_transparent = false;
    quint64 m_generation = 0;
};

// The kind of graphic a reader format name stands for ("jpeg", "png", ...).
TGraphicKind GraphicKindOfFormat(const QByteArray &format);

// The bound of every picture the kit decodes, in bytes of decoded pixels:
// 1 GiB holds the photos of today's cameras (36 megapixels take 144 MB,
// 100 megapixels 400 MB), while a small file that claims a gigantic picture
// (a decompression bomb) is refused before its pixels are allocated.
inline constexpr qint64 MaxPictureBytes = qint64(1) << 30;
// A second bound, for data that claim far more pixels than they can hold:
// no compression of real pictures comes near a million bytes of pixels a
// byte of data (deflate stops near a thousand, a one-bit picture adds
// eight times four), while a GIF of 60 bytes can claim a screen of 1 GB.
inline constexpr qint64 MaxPictureBytesPerDataByte = qint64(1) << 20;

// The bytes the decoded pixels of a picture of that size and format take
// (QImage::Format_Invalid counts as 32 bits a pixel).
qint64 PictureBytes(const QSize &size, QImage::Format format);

// Decodes the picture the data hold; every kit picture load goes through
// here. `format` is the reader format ("bmp", "jpeg", "png") the data must
// hold, or empty to take the one the content shows; `readFormat`, when
// given, receives the format read. Throws EInvalidGraphic naming `name`:
// "too large" for a picture beyond the bounds above (said before any pixel
// is decoded), "damaged" for data that break off inside the picture, else
// "not a readable picture".
QImage ReadPicture(const QByteArray &data, const QByteArray &format, const QString &name,
    QByteArray *readFormat = nullptr);

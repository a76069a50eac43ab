#include "vimagelistex.h"

#include "VimoCompGlobalCfg.h"
#include "filereplacement.h"
#include "guarded.h"
#include "vcanvas.h"
#include "vimageliststream.h"
#include "vpictool.h"
#include "vstring.h"
#include "vtool.h"
#include "zlib_interface.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <limits>
#include <new>

namespace {

// The pixel format of ResizeImages' image bitmaps. The kit's bitmaps and
// image lists hold full colour whatever depth a list names, so the depths
// below 24 bits work in the device format rather than losing colours.
TPixelFormat workPixelFormat(TColorDepth depth)
{
    switch (depth) {
    case TColorDepth::cd24Bit:
        return TPixelFormat::pf24bit;
    case TColorDepth::cd32Bit:
        return TPixelFormat::pf32bit;
    default:
        return TPixelFormat::pfDevice;
    }
}

// The list's image i as the list draws it (masked parts transparent), on
// white.
void drawImageNormal(TBitmap &onto, const TImageList &list, int i)
{
    QPainter painter(&onto.Image());
    painter.drawImage(0, 0, list.ShownImage(i));
}

// The list's mask i, black where the image is opaque; an image without a
// mask is opaque all over.
void drawImageMask(TBitmap &onto, const TImageList &list, int i)
{
    const TBitmap &mask = list.Mask(i);
    if (mask.Empty()) {
        onto.Image().fill(Qt::black);
        return;
    }
    QPainter painter(&onto.Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, mask.Image());
}

void clearWhite(TBitmap &bitmap)
{
    bitmap.Image().fill(Qt::white);
}

void drawCentered(TBitmap &onto, const TBitmap &bitmap)
{
    TCanvas canvas(onto);
    DrawBitmapCentered(canvas, TRect { 0, 0, onto.Width(), onto.Height() }, bitmap);
}

// Holds the decompressed external file in memory, up to a bound: a damaged
// or hostile file that inflates without end fails instead of filling memory.
// A thousand images of 64 x 64 pixels take some 20 MB.
class BoundedBuffer : public QBuffer
{
public:
    static constexpr qint64 limit = qint64(64) << 20;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (pos() + size > limit) {
            setErrorString(FormatKitStr(vstring::sContentTooLarge, QString::number(limit)));
            return -1;
        }
        return QBuffer::writeData(data, size);
    }
};

// The kit's message for a file that cannot be created, with the system's reason.
std::string cannotCreate(const QString &path, const QString &why)
{
    return FormatKitStr(vstring::sCannotCreateFile, { path, why }).toStdString();
}

} // namespace

std::optional<QSize> ResizedCellSize(int width, int height, double scaleRatio)
{
    if (!std::isfinite(scaleRatio) || scaleRatio <= 0)
        return std::nullopt;
    // Halves to even, as the platform's Round.
    const double w = std::nearbyint(width * scaleRatio);
    const double h = std::nearbyint(height * scaleRatio);
    constexpr double most = std::numeric_limits<int>::max();
    if (w > most || h > most)
        return std::nullopt;
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

TvImageListEx::TvImageListEx(QObject *owner)
    : TImageList(owner)
    , FOriginalImages(new TImageList(this))
    , FExternalFileDesignTimeDir(DocumentsFolder())
{
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

TvImageListEx::~TvImageListEx()
{
    delete FOriginalImages;
}

QString TvImageListEx::DocumentsFolder()
{
    return GetSpecialFolder(CSIDL_PERSONAL);
}

void TvImageListEx::StoreAsOriginalImages()
{
    FOriginalImages->BeginUpdate();
    FOriginalImages->Clear();
    FOriginalImages->SetSize(Width(), Height());
    FOriginalImages->SetColorDepth(ColorDepth());
    FOriginalImages->SetBkColor(BkColor());
    FOriginalImages->SetBlendColor(BlendColor());
    FOriginalImages->SetMasked(Masked());
    for (int i = 0; i < Count(); ++i)
        FOriginalImages->Add(Image(i), Mask(i));
    FOriginalImages->EndUpdate();
}

void TvImageListEx::ResizeImages(double ScaleRatio)
{
    const TImageList &originals = *FOriginalImages;
    const std::optional<QSize> cell
        = ResizedCellSize(originals.Width(), originals.Height(), ScaleRatio);
    if (!cell || (cell->width() == Width() && cell->height() == Height()))
        return;
    const bool bilinear = ScaleRatio >= FMinScaleToResize;

    CursorHourGlass();
    BeginUpdate();
    auto finish = [this] {
        EndUpdate();
        CursorDefault();
    };
    try {
        SetSize(cell->width(), cell->height());
        const TPixelFormat format = workPixelFormat(ColorDepth());
        TBitmap image(originals.Width(), originals.Height(), format);
        TBitmap mask(originals.Width(), originals.Height(), TPixelFormat::pfDevice);
        TBitmap newImage(cell->width(), cell->height(), format);
        TBitmap newMask(cell->width(), cell->height(), TPixelFormat::pfDevice);
        // A cell too large to allocate would otherwise fill the list with
        // empty images as if the resize had worked.
        if (image.Empty() || mask.Empty() || newImage.Empty() || newMask.Empty())
            throw std::bad_alloc();
        for (int i = 0; i < originals.Count(); ++i) {
            clearWhite(image);
            clearWhite(mask);
            drawImageNormal(image, originals, i);
            drawImageMask(mask, originals, i);
            clearWhite(newImage);
            clearWhite(newMask);
            if (bilinear) {
                // Turns all four bitmaps into 24-bit ones for the rest of the run.
                ResampleBilinear(image, newImage);
                ResampleBilinear(mask, newMask);
            } else {
                drawCentered(newImage, image);
                drawCentered(newMask, mask);
            }
            Add(newImage, newMask);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TvImageListEx::Loaded()
{
    TvComponent::Loaded();
    if (FStoreToExternalFile) {
        // The form goes on with the images it was built with; the reason the
        // file could not be read is shown, as a failed load of the form would be.
        platform::runGuarded(qobject_cast<QWidget *>(parent()), [this] { ReadExternalFile(); });
    }
    StoreAsOriginalImages();
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

bool TvImageListEx::ExternalFileStored() const
{
    return FStoreToExternalFile && Count() > 0;
}

QString TvImageListEx::GetExternalFilePath(bool checkFolder) const
{
    QString folder;
    if (IsDesigning())
        folder
            = FExternalFileDesignTimeDir.isEmpty() ? DocumentsFolder() : FExternalFileDesignTimeDir;
    else
        folder = GetAppDir();
    QString name = FExternalFileName;
    if (name.isEmpty()) {
        // A list without an owner is named after itself alone.
        name = objectName() + QStringLiteral(".rsc");
        if (parent())
            name.prepend(parent()->objectName() + QLatin1Char('_'));
    }
    const QString path = AddBackslash(folder) + name;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) && checkFolder)
        throw EWriteError(SImageWriteFail);
    return path;
}

QString TvImageListEx::WriteExternalFile() const
{
    const QString path = GetExternalFilePath(true);
    QByteArray stored;
    QBuffer plain(&stored);
    plain.open(QIODevice::WriteOnly);
    if (!WriteImageListStream(*this, &plain))
        throw EWriteError(SImageWriteFail);
    plain.close();
    // Whole or not at all: a failure or a crash leaves the old file whole.
    QString why;
    if (!platform::replaceFile(path, ZStreamInMemory(stored, CompressStreamZ), &why))
        throw EWriteError(cannotCreate(path, why));
    return path;
}

void TvImageListEx::ReadExternalFile()
{
    const QString path = GetExternalFilePath(false);
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError((FormatKitStr(vstring::sCannotOpenFile, path) + QLatin1Char(' ')
            + file.errorString())
                .toStdString());
    BoundedBuffer plain;
    plain.open(QIODevice::ReadWrite);
    if (DecompressStreamZ(&file, &plain) == 0)
        return;
    plain.seek(0);
    if (!ReadImageListStream(&plain, *this))
        throw EReadError(SImageReadFail);
}

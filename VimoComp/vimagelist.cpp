/*
 * Keeps a row of same-size images, each with an optional mask, and announces changes through
 * Change. Add runs every bitmap through atListSize, so stored images and masks always have the
 * list's size. ShownImage applies the mask only when drawing and leaves stored bitmaps unchanged.
 * Changes go through changed, which emits at once or, between BeginUpdate and EndUpdate, owes one
 * emission.
 */
#include "vimagelist.h"

#include <QPainter>

TImageList::TImageList(QObject *owner)
    : QObject(owner)
{
}

void TImageList::SetSize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    // Sizes below 1 become 1, and old images are dropped because they no longer fit the cell.
    m_width = qMax(1, width);
    m_height = qMax(1, height);
    m_images.clear();
    changed();
}

TBitmap TImageList::atListSize(const TBitmap &bitmap) const
{
    if (bitmap.Width() == m_width && bitmap.Height() == m_height)
        return bitmap;
    // Example: a 20x10 bitmap in a 16x16 list keeps its left 16 columns, and rows 10 to 15 stay
    // white.
    QImage image(m_width, m_height,
        bitmap.Image().format() == QImage::Format_Invalid ? QImage::Format_RGB32
                                                          : bitmap.Image().format());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, bitmap.Image());
    painter.end();
    return TBitmap(image);
}

int TImageList::Add(const TBitmap &image, const TBitmap &mask)
{
    // An empty mask is kept empty, which ShownImage treats as opaque all over.
    m_images.append({ atListSize(image), mask.Empty() ? TBitmap() : atListSize(mask) });
    changed();
    return Count() - 1;
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_images.removeAt(index);
    changed();
}

void TImageList::Clear()
{
    if (m_images.isEmpty())
        return;
    m_images.clear();
    changed();
}

QPixmap TImageList::Pixmap(int index) const
{
    const QImage shown = ShownImage(index);
    return shown.isNull() ? QPixmap() : QPixmap::fromImage(shown);
}

QImage TImageList::ShownImage(int index) const
{
    if (index < 0 || index >= Count())
        return QImage();
    const Entry &entry = m_images.at(index);
    QImage shown = entry.image.Image().convertToFormat(QImage::Format_ARGB32);
    if (m_masked && !entry.mask.Empty()) {
        const QImage &mask = entry.mask.Image();
        for (int y = 0; y < shown.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                // Mask pixels with a gray of 128 or more make the image pixel fully transparent.
                if (qGray(mask.pixel(x, y)) >= 128)
                    row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return shown;
}

void TImageList::SetMasked(bool value)
{
    if (m_masked == value)
        return;
    m_masked = value;
    changed();
}

void TImageList::SetColorDepth(TColorDepth value)
{
    m_colorDepth = value;
}

void TImageList::SetBkColor(TColor value)
{
    if (m_bkColor == value)
        return;
    m_bkColor = value;
    changed();
}

void TImageList::SetBlendColor(TColor value)
{
    m_blendColor = value;
}

void TImageList::BeginUpdate()
{
    ++m_updating;
}

void TImageList::EndUpdate()
{
    // Only the outermost EndUpdate emits, and only if something changed in between.
    if (m_updating > 0 && --m_updating == 0 && m_changedWhileUpdating) {
        m_changedWhileUpdating = false;
        Q_EMIT Change();
    }
}

void TImageList::changed()
{
    if (m_updating > 0)
        m_changedWhileUpdating = true;
    else
        Q_EMIT Change();
}

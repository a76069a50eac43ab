#pragma once

// Small image lists whose pixels show where every part of an image went.

#include "vimagelist.h"

#include <QImage>
#include <QPainter>

// Four coloured quadrants, each pixel's blue part its column and green part
// its row, so a shifted or cut image shows by how much.
inline QImage quadrants(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int red = (x < w / 2 ? 60 : 120) + (y < h / 2 ? 0 : 100);
            image.setPixel(x, y, qRgb(red, 10 + 10 * y, 10 + 10 * x));
        }
    }
    return image.convertToFormat(format);
}

// Opaque (black) but for a transparent (white) block of 4 x 4 at the top left.
inline QImage cornerMask(int w, int h)
{
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter(&mask).fillRect(0, 0, 4, 4, Qt::white);
    return mask;
}

// A 16 x 16 list of two images: quadrants with the corner mask, and the
// quadrants turned upside down without a mask.
inline void fillSample(TImageList &list)
{
    list.SetSize(16, 16);
    list.Add(TBitmap(quadrants(16, 16)), TBitmap(cornerMask(16, 16)));
    list.Add(TBitmap(quadrants(16, 16).mirrored(false, true)));
}

// The list's image as it shows on white.
inline QImage onWhite(const TImageList &list, int index)
{
    QImage image(list.Width(), list.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, list.ShownImage(index));
    return image;
}

// Whether every pixel of the two images has the same colour, whatever their formats.
inline bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

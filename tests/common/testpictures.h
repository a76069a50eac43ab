#pragma once

// Small pictures for the picture tests, and the format of encoded data.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>

// A picture of one colour.
inline QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The reader format of encoded picture data ("bmp", "jpeg", "png"), empty
// when it is no picture.
inline QByteArray formatOf(const QByteArray &data)
{
    QBuffer b;
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).format();
}

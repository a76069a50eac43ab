#pragma once

// Encoded pictures built byte by byte for the picture-loading tests: GIFs
// (Qt writes none), run-length BMPs (Qt writes none either) and headers
// that claim sizes their data cannot hold.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace testpic {

inline void le16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void le32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A GIF of the picture in 256 grey levels, drawn on a screen of
// `screen` (the picture's size when empty). Every pixel is a literal LZW
// code of 9 bits, with a clear code before the code table would need 10.
inline QByteArray greyGif(const QImage &image, QSize screen = {}, bool trailer = true)
{
    if (screen.isEmpty())
        screen = image.size();
    QByteArray gif("GIF89a");
    le16(gif, screen.width());
    le16(gif, screen.height());
    gif.append(char(0xF7)); // a global table of 256 colours
    gif.append(char(0)); // background colour
    gif.append(char(0)); // aspect ratio
    for (int i = 0; i < 256; ++i)
        gif.append(3, char(i));
    gif.append(char(0x2C));
    le16(gif, 0);
    le16(gif, 0);
    le16(gif, image.width());
    le16(gif, image.height());
    gif.append(char(0)); // no local table, not interlaced
    gif.append(char(8)); // minimum code size

    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const int clearCode = 256;
    const int endCode = 257;
    put(clearCode);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == 250) {
                put(clearCode);
                sinceClear = 0;
            }
            put(qGray(image.pixel(x, y)));
            ++sinceClear;
        }
    put(endCode);
    if (count > 0)
        codes.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    if (trailer)
        gif.append(char(0x3B));
    return gif;
}

// The file and information headers of a BMP whose pixels follow
// `paletteBytes` of colours and take `pixelBytes`.
inline QByteArray bmpHeaders(
    int width, int height, int bitCount, quint32 compression, int paletteBytes, int pixelBytes)
{
    const int pixelsAt = 14 + 40 + paletteBytes;
    QByteArray bmp("BM");
    le32(bmp, quint32(pixelsAt + pixelBytes));
    le32(bmp, 0);
    le32(bmp, quint32(pixelsAt));
    le32(bmp, 40);
    le32(bmp, quint32(width));
    le32(bmp, quint32(height));
    le16(bmp, 1);
    le16(bmp, bitCount);
    le32(bmp, compression);
    le32(bmp, quint32(pixelBytes));
    le32(bmp, 2835);
    le32(bmp, 2835);
    le32(bmp, quint32(paletteBytes / 4));
    le32(bmp, 0);
    return bmp;
}

// An 8-bit BMP of `width` x `height` whose pixels are the run-length coded
// `runs` (compression 1, RLE8), with a grey palette.
inline QByteArray rle8Bmp(int width, int height, const QByteArray &runs)
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i) {
        palette.append(3, char(i));
        palette.append(char(0));
    }
    return bmpHeaders(width, height, 8, 1, int(palette.size()), int(runs.size())) + palette + runs;
}

// Run-length rows of one grey value each, ended by the end-of-bitmap code.
inline QByteArray rle8Rows(int width, int height)
{
    QByteArray runs;
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255) {
            runs.append(char(std::min(left, 255)));
            runs.append(char(y * 16));
        }
        runs.append(QByteArray("\0\0", 2));
    }
    runs.append(QByteArray("\0\1", 2));
    return runs;
}

// A 24-bit BMP header claiming `width` x `height` with a few bytes of pixels.
inline QByteArray bmpClaiming(int width, int height)
{
    return bmpHeaders(width, height, 24, 0, 0, 16) + QByteArray(16, '\0');
}

// The picture encoded by Qt's writer; `progressive` for a JPEG of several scans.
inline QByteArray encodedBy(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

// A picture of many colours, so that its encoded data are not trivially short.
inline QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) & 0xFF));
    return image;
}

} // namespace testpic

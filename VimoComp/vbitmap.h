#pragma once

// The kit's bitmap: a QImage with the pixel formats the picture routines
// name and the transparent flag the drawing routines honour.

#include "vcolor.h"

#include <QImage>

enum class TPixelFormat {
    pfDevice, // the screen's own format: 32-bit RGB
    pf24bit, // three bytes per pixel, blue, green, red
    pf32bit // four bytes per pixel with alpha
};

enum class TTransparentMode {
    tmAuto, // the colour of the bottom-left pixel is the transparent one
    tmFixed // the colour set by SetTransparentColor
};

class TBitmap
{
public:
    TBitmap() = default;
    TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pfDevice);
    // Takes the image as it is; its format decides the pixel format.
    explicit TBitmap(const QImage &image);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }

    // A new size keeps the pixel format; the pixels of a resized bitmap are
    // black (callers fill it before drawing).
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }

    TPixelFormat PixelFormat() const;
    // Converts the pixels; 24-bit drops any alpha channel.
    void SetPixelFormat(TPixelFormat format);

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value) { m_transparent = value; }
    TTransparentMode TransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode) { m_transparentMode = mode; }
    // The colour that drawing leaves out when the bitmap is transparent:
    // the bottom-left pixel in automatic mode, else the fixed colour.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);

    // Becomes a copy of the other bitmap: size, pixels and transparency.
    void Assign(const TBitmap &other) { *this = other; }

    // Direct access to the pixels, row by row.
    QImage &Image() { return m_image; }
    const QImage &Image() const { return m_image; }
    uchar *ScanLine(int y) { return m_image.scanLine(y); }
    const uchar *ScanLine(int y) const { return m_image.constScanLine(y); }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    QImage m_image;
    bool m_transparent = false;
    TTransparentMode m_transparentMode = TTransparentMode::tmAuto;
    TColor m_transparentColor = clDefault;
};

QImage::Format QImageFormatOf(TPixelFormat format);

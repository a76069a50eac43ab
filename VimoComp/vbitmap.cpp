/*
 * Maps the kit's pixel formats to QImage formats and back, creates bitmaps filled with black,
 * resolves the transparent colour, and reads or writes single pixels with a bounds check.
 */
#include "vbitmap.h"

// pfDevice and any unlisted value give Format_RGB32.
QImage::Format QImageFormatOf(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf24bit:
        return QImage::Format_BGR888;
    case TPixelFormat::pf32bit:
        return QImage::Format_ARGB32;
    case TPixelFormat::pfDevice:
        break;
    }
    return QImage::Format_RGB32;
}

// A non-positive width or height leaves a null image, so Empty is true.
TBitmap::TBitmap(int width, int height, TPixelFormat format)
{
    if (width > 0 && height > 0) {
        m_image = QImage(width, height, QImageFormatOf(format));
        m_image.fill(Qt::black);
    }
}

TBitmap::TBitmap(const QImage &image)
    : m_image(image)
{
}

// Resizing to the same size keeps the pixels. Any other size drops them and fills black, a null
// bitmap gets RGB32, and a non-positive side empties the bitmap.
void TBitmap::SetSize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    const QImage::Format format = m_image.isNull() ? QImage::Format_RGB32 : m_image.format();
    if (width <= 0 || height <= 0) {
        m_image = QImage();
        return;
    }
    m_image = QImage(width, height, format);
    m_image.fill(Qt::black);
}

// Both ARGB32 forms read as pf32bit; RGB32 and every other format read as pfDevice.
TPixelFormat TBitmap::PixelFormat() const
{
    switch (m_image.format()) {
    case QImage::Format_BGR888:
        return TPixelFormat::pf24bit;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return TPixelFormat::pf32bit;
    default:
        return TPixelFormat::pfDevice;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (m_image.isNull() || PixelFormat() == format)
        return;
    // A new image rather than QImage::convertTo: Qt 6.4 converts in place
    // without dropping the paint engine of an image painted on before, and
    // the next fill or paint then writes into the freed pixels.
    m_image = m_image.convertToFormat(QImageFormatOf(format));
}

// An empty bitmap in automatic mode yields clDefault, because it has no bottom-left pixel to read.
TColor TBitmap::TransparentColor() const
{
    if (m_transparentMode == TTransparentMode::tmFixed)
        return m_transparentColor;
    if (m_image.isNull())
        return clDefault;
    return Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color)
{
    m_transparentColor = color;
    // Setting clDefault switches back to automatic mode.
    m_transparentMode = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
}

TColor TBitmap::Pixel(int x, int y) const
{
    // Out-of-range reads give clNone, and SetPixel ignores out-of-range writes.
    if (!m_image.valid(x, y))
        return clNone;
    return QColorToColor(m_image.pixelColor(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (m_image.valid(x, y))
        m_image.setPixelColor(x, y, ColorToQColor(color));
}

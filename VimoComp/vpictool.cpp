#include "vpictool.h"

#include "arith.h"
#include "vstring.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

const std::array<const char *, 7> GraphicTypeNames
    = { "None", "Error", "BMP", "JPG", "PNG", "EMF", "Other" };

std::array<TColorNameEntry, 21> ColorNameTable = { {
    { clBlack, {}, {} },
    { clMaroon, {}, {} },
    { clGreen, {}, {} },
    { clOlive, {}, {} },
    { clNavy, {}, {} },
    { clPurple, {}, {} },
    { clTeal, {}, {} },
    { clGray, {}, {} },
    { clSilver, {}, {} },
    { clRed, {}, {} },
    { clLime, {}, {} },
    { clYellow, {}, {} },
    { clBlue, {}, {} },
    { clFuchsia, {}, {} },
    { clAqua, {}, {} },
    { clWhite, {}, {} },
    { clMoneyGreen, {}, {} },
    { clSkyBlue, {}, {} },
    { clCream, {}, {} },
    { clMedGray, {}, {} },
    { clNone, {}, {} },
} };

void InitColorNameTable()
{
    for (std::size_t i = 0; i < ColorNameTable.size(); ++i) {
        ColorNameTable[i].NameEN = LoadKitStr(vstring::ColorNameIds[i].English);
        ColorNameTable[i].NameCZ = LoadKitStr(vstring::ColorNameIds[i].Czech);
    }
}

void FreeColorNameTable()
{
    for (TColorNameEntry &e : ColorNameTable) {
        e.NameEN.clear();
        e.NameCZ.clear();
    }
}

// --- drawing --------------------------------------------------------------

void NormalizeRectRTL(const TCanvas &canvas, TRect &r)
{
    if (canvas.RightToLeft)
        std::swap(r.Left, r.Right);
}

namespace {

// The canvas routines expect Left <= Right; a mirrored rectangle covers the
// same pixels.
TRect ordered(TRect r)
{
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    return r;
}

} // namespace

void ColorFrameRect(TCanvas &canvas, const TRect &r, TColor color)
{
    TRect n = r;
    NormalizeRectRTL(canvas, n);
    if (color != clNone)
        canvas.Brush.Color = color;
    canvas.FrameRect(ordered(n));
}

void FocusRectRTL(TCanvas &canvas, const TRect &r)
{
    TRect n = r;
    NormalizeRectRTL(canvas, n);
    canvas.DrawFocusRect(ordered(n));
}

void GraphicToBitmap(TBitmap &bitmap, const TPicture &picture)
{
    // Metafiles are never loaded on this system, so every graphic is a
    // raster one: the bitmap becomes a copy of it.
    TBitmap copy(picture.Graphic());
    copy.SetTransparent(picture.Kind() == TGraphicKind::Bitmap && picture.GraphicTransparent());
    bitmap = copy;
}

void DrawBitmapInRect(TCanvas &canvas, const TRect &r, const TBitmap &bitmap, bool stretch)
{
    if (bitmap.Width() == 0 || r.Width() < 3 || r.Height() < 3)
        return;
    if (stretch) {
        canvas.StretchDraw(r, bitmap);
        return;
    }
    const int bw = bitmap.Width();
    const int bh = bitmap.Height();
    const int w = std::min(bw, r.Width());
    const int h = std::min(bh, r.Height());
    const int dx = std::max(r.Left + (r.Width() - bw) / 2, r.Left);
    const int dy = std::max(r.Top + (r.Height() - bh) / 2, r.Top);
    const int sx = std::max((bw - w) / 2, 0);
    const int sy = std::max((bh - h) / 2, 0);
    const QRect target(dx, dy, w, h);
    const QRect source(sx, sy, w, h);
    QPainter &p = canvas.Painter();
    if (bitmap.Transparent()) {
        p.drawImage(target, ImageWithoutColor(bitmap.Image(), bitmap.TransparentColor()), source);
    } else {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target, bitmap.Image(), source);
        p.restore();
    }
}

void DrawBitmapCentered(TCanvas &canvas, const TRect &r, const TBitmap &bitmap)
{
    DrawBitmapInRect(canvas, r, bitmap, false);
}

// --- resizing -------------------------------------------------------------

void ResizeBitmapProportional(TBitmap &bitmap, int maxWidth, int maxHeight, bool enlarge)
{
    using platform::MulDiv;
    int w = bitmap.Width();
    if (maxWidth > 0 && (w > maxWidth || enlarge))
        w = maxWidth;
    int h = MulDiv(w, bitmap.Height(), bitmap.Width());
    if (maxHeight > 0 && (h > maxHeight || (maxWidth == 0 && enlarge))) {
        h = maxHeight;
        w = MulDiv(maxHeight, bitmap.Width(), bitmap.Height());
    }
    if (w == bitmap.Width())
        return;
    TBitmap resized(w, h, TPixelFormat::pf24bit);
    ResampleBilinear(bitmap, resized);
    bitmap = resized;
}

namespace {

// MulDiv(a, b, 65536) for the resampler's weights, which are never negative
// and never overflow: halves round up, as MulDiv rounds them away from zero.
// With a < 65536 and b <= 65536, a * b + 32768 stays below 2^32.
inline std::uint32_t weight(std::uint32_t a, std::uint32_t b)
{
    return (a * b + 32768) >> 16;
}

// The distance in 16.16 fixed point between the source positions of two
// neighbouring destination pixels: MulDiv(source - 1, 65536, destination),
// but in 64 bits, since shrinking by 32768:1 or more does not fit 32.
inline std::uint64_t step(int source, int destination)
{
    const auto span = static_cast<std::uint64_t>(source - 1) << 16;
    const auto count = static_cast<std::uint64_t>(destination);
    return (span + count / 2) / count;
}

// A bilinear resampling of 24-bit rows, made row by row. The positions run
// in 64 bits and stop at the last source pixel: with 32 bits they would wrap
// for sources wider than 65536 pixels, and the rounded step can carry past
// the edge for destinations wider than 131072 pixels. For every other size
// the result is the same.
class Resampling
{
public:
    Resampling(const QImage &source, QImage &destination)
        : m_src(source.constBits())
        , m_srcLine(source.bytesPerLine())
        , m_sh(source.height())
        , m_dst(destination.bits())
        , m_dstLine(destination.bytesPerLine())
        , m_stepY(step(source.height(), destination.height()))
        , m_columns(std::size_t(destination.width()))
    {
        // What each destination column takes from a source row is the same
        // for every row: worked out once.
        const int sw = source.width();
        const std::uint64_t stepX = step(sw, destination.width());
        std::uint64_t sx = 0;
        for (Column &column : m_columns) {
            const int ix = std::min(static_cast<int>(sx >> 16), sw - 1);
            column.left = std::uint32_t(3 * ix);
            column.right = ix < sw - 1 ? 3 : 0;
            column.fx = std::uint16_t(sx & 0xFFFF);
            sx += stepX;
        }
    }

    // Makes the destination rows [from, to).
    void rows(int from, int to) const
    {
        std::uint64_t sy = std::uint64_t(from) * m_stepY;
        for (int y = from; y < to; ++y, sy += m_stepY) {
            const int iy = std::min(static_cast<int>(sy >> 16), m_sh - 1);
            const uchar *upper = m_src + iy * m_srcLine;
            const uchar *lower = m_src + (iy < m_sh - 1 ? iy + 1 : iy) * m_srcLine;
            const std::uint32_t fy = sy & 0xFFFF;
            uchar *out = m_dst + y * m_dstLine;
            for (std::size_t x = 0; x < m_columns.size(); ++x)
                pixel(m_columns[x], upper, lower, fy, out + 3 * x);
        }
    }

private:
    struct Column
    {
        std::uint32_t left; // the left source pixel's first byte
        std::uint16_t right; // from there to the right one: 3, or 0 at the edge
        std::uint16_t fx; // the fraction of the way to the right one
    };

    static void pixel(
        const Column &column, const uchar *upper, const uchar *lower, std::uint32_t fy, uchar *out)
    {
        const std::uint32_t wUpper = 65536 - fy;
        const std::uint32_t wLower = fy + 1;
        const std::uint32_t wUR = weight(column.fx, wUpper);
        const std::uint32_t wUL = wUpper - wUR;
        const std::uint32_t wLR = weight(column.fx, wLower);
        const std::uint32_t wLL = wLower - wLR;
        const uchar *ul = upper + column.left;
        const uchar *ur = ul + column.right;
        const uchar *ll = lower + column.left;
        const uchar *lr = ll + column.right;
        for (int c = 0; c < 3; ++c)
            out[c] = uchar((ul[c] * wUL + ur[c] * wUR + ll[c] * wLL + lr[c] * wLR) >> 16);
    }

    const uchar *m_src;
    qsizetype m_srcLine;
    int m_sh;
    uchar *m_dst;
    qsizetype m_dstLine;
    std::uint64_t m_stepY;
    std::vector<Column> m_columns;
};

} // namespace

void ResampleBilinear(TBitmap &source, TBitmap &destination)
{
    // Either bitmap without pixels is refused before anything is written; a
    // source without pixels would otherwise be read outside its rows.
    if (destination.Width() <= 0 || destination.Height() <= 0)
        throw EResampleError(LoadKitStr(vstring::sTargetHasNoPixels).toStdString());
    if (source.Width() <= 0 || source.Height() <= 0)
        throw EResampleError(LoadKitStr(vstring::sSourceHasNoPixels).toStdString());
    source.SetPixelFormat(TPixelFormat::pf24bit);
    destination.SetPixelFormat(TPixelFormat::pf24bit);
    const int sw = source.Width();
    const int sh = source.Height();
    const int dw = destination.Width();
    const int dh = destination.Height();
    if (sw == dw && sh == dh) {
        destination.Image() = source.Image().copy();
        return;
    }
    const Resampling r(source.Image(), destination.Image());
    // Rows of a large picture are spread over the threads of Qt's pool that
    // are free, the calling thread taking its share; each row comes out the
    // same whichever thread makes it.
    constexpr qint64 minimumPixels = 256 * 1024;
    constexpr int rowsPerTask = 32;
    const int helpers = qint64(dw) * dh < minimumPixels
        ? 0
        : std::min(QThreadPool::globalInstance()->maxThreadCount() - 1, dh / rowsPerTask - 1);
    if (helpers <= 0) {
        r.rows(0, dh);
        return;
    }
    std::atomic<int> next { 0 };
    const auto work = [&] {
        for (int y; (y = next.fetch_add(rowsPerTask, std::memory_order_relaxed)) < dh;)
            r.rows(y, std::min(y + rowsPerTask, dh));
    };
    QSemaphore done;
    int started = 0;
    for (int i = 0; i < helpers; ++i) {
        if (!QThreadPool::globalInstance()->tryStart([&] {
                work();
                done.release();
            }))
            break;
        ++started;
    }
    work();
    done.acquire(started);
}

// --- rotation -------------------------------------------------------------

void RotateDC(QImage &surface, int &width, int &height, double angle)
{
    // The corners of a turn by an angle that is no finite number are no
    // numbers either, and no size can be made of them. Any finite angle,
    // however large, has a sine and cosine within [-1, 1].
    if (!std::isfinite(angle))
        throw EOutOfResources(
            FormatKitStr(vstring::sPictureCannotTurn, QString::number(angle)).toStdString());
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double w1 = width - 1;
    const double h1 = height - 1;
    const double xs[4]
        = { 0, std::nearbyint(w1 * c), std::nearbyint(-h1 * s), std::nearbyint(w1 * c - h1 * s) };
    const double ys[4]
        = { 0, std::nearbyint(w1 * s), std::nearbyint(h1 * c), std::nearbyint(w1 * s + h1 * c) };
    const double minX = *std::min_element(xs, xs + 4);
    const double minY = *std::min_element(ys, ys + 4);
    const double spanX = *std::max_element(xs, xs + 4) - minX + 1;
    const double spanY = *std::max_element(ys, ys + 4) - minY + 1;

    // The turned picture may be past the kit's picture bound: the rotation
    // fails then, before anything is allocated or written, and the surface
    // stays.
    const QImage::Format format
        = surface.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    auto cannotMake = [&] {
        return EOutOfResources(FormatKitStr(vstring::sPictureCannotMake,
            { QString::number(spanX, 'f', 0), QString::number(spanY, 'f', 0) })
                                   .toStdString());
    };
    if (spanX > INT_MAX || spanY > INT_MAX || spanX * spanY * 4 > double(MaxPictureBytes))
        throw cannotMake();
    const int nw = int(spanX);
    const int nh = int(spanY);
    QImage out(nw, nh, format);
    const QImage src = surface.convertToFormat(format);
    // An empty source has no pixels to convert; no pixel of the turned
    // surface lies inside it, so all of them stay white.
    if (out.isNull() || (src.isNull() && width > 0 && height > 0))
        throw cannotMake();
    out.fill(QColor(Qt::white));
    auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    for (int y = 0; y < nh; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int Y = y + int(minY);
        for (int x = 0; x < nw; ++x) {
            const int X = x + int(minX);
            const int sx = round(X * c + Y * s);
            const int sy = round(Y * c - X * s);
            if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                line[x] = reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
        }
    }
    surface = out;
    width = nw;
    height = nh;
}

void RotateBitmapTo(const TBitmap &source, TBitmap &destination, double degrees)
{
    QImage surface = source.Image();
    int w = source.Width();
    int h = source.Height();
    if (surface.isNull()) {
        destination = TBitmap();
        return;
    }
    RotateDC(surface, w, h, std::numbers::pi * degrees / 180);
    destination.Image() = surface;
}

void RotateBitmap(TBitmap &bitmap, double degrees)
{
    TBitmap turned;
    RotateBitmapTo(bitmap, turned, degrees);
    const TPixelFormat format = bitmap.PixelFormat();
    turned.SetPixelFormat(format);
    bitmap.Image() = turned.Image();
}

bool JpegAvailable()
{
    return true;
}

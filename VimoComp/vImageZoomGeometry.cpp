/*
 * Pure geometry for the zoom control. It turns a picture's size by quarter turns, picks the
 * effective zoom from the requested one and the fit flags, and lays out the visible part with its
 * source rectangle. It also clamps the scroll offset and maps points, scroll codes and pan drags
 * between control and picture coordinates. No state is kept, so each function works only on its
 * arguments. ComputeView takes the zoom EffectiveZoom yields, and ClampZoomOffset works on the
 * TScaleInfo that ComputeView fills.
 */
#include "vImageZoomGeometry.h"

#include "arith.h"

#include <algorithm>
#include <cmath>

using platform::MulDiv;
using platform::roundHalfEven;
using platform::saturate32;

// Quarter and three-quarter turns swap the sides, so 640x480 at rt090 becomes 480x640.
QSize RotatedSize(int pictureWidth, int pictureHeight, TRotateType rotate)
{
    if (rotate == TRotateType::rt090 || rotate == TRotateType::rt270)
        return QSize(pictureHeight, pictureWidth);
    return QSize(pictureWidth, pictureHeight);
}

// Fitting is considered only when the zoomed picture is over one pixel on both sides. Reducing
// starts when either side overflows, enlarging only when both sides are smaller. The smaller
// per-axis zoom then fits the whole picture: 800x600 in 400x400 gives min(50, 66.7) = 50.
long double EffectiveZoom(const ZoomRequest &r)
{
    if (r.lockOriginalZoom)
        return 100;
    const long double w = static_cast<long double>(r.rotated.width()) * r.zoom / 100;
    const long double h = static_cast<long double>(r.rotated.height()) * r.zoom / 100;
    if (w > 1 && h > 1) {
        const bool reduce = r.reduceToFit && (w > r.outer.width() || h > r.outer.height());
        const bool enlarge = r.enlargeToFit && w < r.outer.width() && h < r.outer.height();
        if (reduce || enlarge) {
            const long double zx
                = static_cast<long double>(r.outer.width()) * 100 / r.rotated.width();
            const long double zy
                = static_cast<long double>(r.outer.height()) * 100 / r.rotated.height();
            return std::min(zx, zy);
        }
    }
    return r.zoom;
}

namespace {

// Scales by factor percent, rounding halves to even: size 3 at 50 gives 1.5, which becomes 2.
int scaled(int size, long double factor)
{
    return roundHalfEven(static_cast<long double>(size) * factor / 100);
}

} // namespace

ViewResult ComputeView(const ViewInput &in)
{
    ViewResult out;
    TScaleInfo &s = out.info;
    s.DstOffset = QPoint(0, 0);
    s.SrcOffset = in.zoomOffset;
    const int dw = scaled(in.rotated.width(), in.internalZoom);
    const int dh = scaled(in.rotated.height(), in.internalZoom);
    s.DstSize = QSize(dw, dh);

    // The view scrolls when the zoomed picture overflows either side and stretch is off. An axis
    // that fits in the client area is centred and its offset zeroed. An overflowing axis shows
    // only a client-sized strip.
    out.scrollMode = (dw > in.outer.width() || dh > in.outer.height()) && !in.stretch;
    if (out.scrollMode) {
        out.showBars = in.scrollBarWanted;
        out.keepBars = !in.scrollBarWanted;
        const QSize client = in.scrollBarWanted ? in.clientWithBars : in.clientKept;
        if (client.width() >= dw) {
            s.SrcOffset.setX(0);
            s.DstOffset.setX((client.width() - dw) / 2);
        } else {
            s.DstSize.setWidth(client.width());
        }
        if (client.height() >= dh) {
            s.SrcOffset.setY(0);
            s.DstOffset.setY((client.height() - dh) / 2);
        } else {
            s.DstSize.setHeight(client.height());
        }
        // Zero zoom only happens before the first recomputation; the view
        // then has no size rather than an undefined one.
        if (in.internalZoom > 0)
            s.SrcSize = QSize(
                roundHalfEven(static_cast<long double>(s.DstSize.width()) * 100 / in.internalZoom),
                roundHalfEven(
                    static_cast<long double>(s.DstSize.height()) * 100 / in.internalZoom));
        return out;
    }

    // Without scrolling the whole picture is the source. Stretch fills the client area unless the
    // zoomed size collapsed below one pixel; otherwise the picture is centred.
    const QSize client = in.clientWithoutBars;
    s.SrcSize = in.rotated;
    s.SrcOffset = QPoint(0, 0);
    if (in.stretch && dw >= 1 && dh >= 1) {
        s.DstSize = client;
        s.DstOffset = QPoint(0, 0);
    } else {
        s.DstOffset = QPoint((client.width() - dw) / 2, (client.height() - dh) / 2);
    }
    return out;
}

// Keeps the offset within 0 to rotated minus SrcSize. When the source already covers an axis, only
// the lower bound applies there.
QPoint ClampZoomOffset(const TScaleInfo &s, QSize rotated)
{
    const int dx = rotated.width() - s.SrcSize.width();
    const int dy = rotated.height() - s.SrcSize.height();
    QPoint p = s.SrcOffset;
    p.setX(std::max(p.x(), 0));
    p.setY(std::max(p.y(), 0));
    if (dx > 0 && p.x() > dx)
        p.setX(dx);
    if (dy > 0 && p.y() > dy)
        p.setY(dy);
    return p;
}

// Each axis percentage is truncated and the smaller one wins: 1000x500 in 300x300 gives min(30,
// 60) = 30. An empty picture gives 0.
int FitZoom(QSize rotated, QSize outer)
{
    if (rotated.width() <= 0 || rotated.height() <= 0)
        return 0;
    const long double zx
        = std::trunc(static_cast<long double>(outer.width()) * 100 / rotated.width());
    const long double zy
        = std::trunc(static_cast<long double>(outer.height()) * 100 / rotated.height());
    return saturate32(static_cast<std::int64_t>(std::min(zx, zy)));
}

namespace {

// Saturates before converting, since casting an out-of-range long double to int is undefined.
int toZoom(long double v)
{
    if (v >= 2147483647.0L)
        return 2147483647;
    if (v <= -2147483648.0L)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

} // namespace

// Zooming in rounds up and zooming out rounds down. From 72 with a 10 percent step, in gives
// ceil(79.2) = 80 and out gives floor(64.8) = 64.
int ZoomInValue(long double internalZoom, int percent)
{
    return toZoom(std::ceil((100.0L + percent) * internalZoom / 100));
}

int ZoomOutValue(long double internalZoom, int percent)
{
    return toZoom(std::floor((100.0L - percent) * internalZoom / 100));
}

// Subtracts the destination offset, scales by SrcSize over DstSize, then adds the scroll offset;
// Pict2Src applies the inverse steps.
int Src2Pict(int v, int dstOffset, int srcSize, int dstSize, int srcOffset)
{
    return MulDiv(v - dstOffset, srcSize, dstSize) + srcOffset;
}

int Pict2Src(int v, int srcOffset, int dstSize, int srcSize, int dstOffset)
{
    return MulDiv(v - srcOffset, dstSize, srcSize) + dstOffset;
}

// Page steps move half a page. The result is clamped, with max raised to min when the range is
// empty, so End keeps pos but still clamps it.
int CalcScrollPos(int pos, int min, int max, ScrollCode code, int page, int trackPos)
{
    switch (code) {
    case ScrollCode::LineUp:
        pos -= 1;
        break;
    case ScrollCode::LineDown:
        pos += 1;
        break;
    case ScrollCode::PageUp:
        pos -= page / 2;
        break;
    case ScrollCode::PageDown:
        pos += page / 2;
        break;
    case ScrollCode::Track:
        pos = trackPos;
        break;
    case ScrollCode::Top:
        pos = min;
        break;
    case ScrollCode::Bottom:
        pos = max;
        break;
    case ScrollCode::End:
        break;
    }
    return std::clamp(pos, min, std::max(min, max));
}

// Moving the mouse left or up raises the offset by the distance in picture pixels: 50 screen
// pixels at zoom 200 move it by 25.
QPoint PanOffset(QPoint startOffset, QPoint startPoint, QPoint mouse, long double internalZoom)
{
    if (internalZoom <= 0)
        return startOffset;
    const long double dx
        = static_cast<long double>(startPoint.x() - mouse.x()) * 100 / internalZoom;
    const long double dy
        = static_cast<long double>(startPoint.y() - mouse.y()) * 100 / internalZoom;
    return QPoint(saturate32(static_cast<std::int64_t>(startOffset.x()) + roundHalfEven(dx)),
        saturate32(static_cast<std::int64_t>(startOffset.y()) + roundHalfEven(dy)));
}

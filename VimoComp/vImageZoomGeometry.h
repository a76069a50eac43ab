#pragma once

// The zoomable picture control's rules as functions of values: the effective
// zoom, the view (which part of the turned picture lands where), the offset
// clamp, fit and zoom steps, the coordinate mappings, scroll positions and
// the pan offset. The control feeds them its state; tests feed them tables.
//
// Sizes and zooms that multiply can pass the 32-bit range (a large picture at
// a large zoom), so the products are taken in long double and the results
// saturate to the 32-bit range instead of wrapping.

#include <QPoint>
#include <QSize>

enum class TRotateType { rt0, rt090, rt180, rt270 };

// The current view: the part of the turned picture that is shown (SrcSize at
// SrcOffset, picture pixels) and the client rectangle it is drawn onto.
struct TScaleInfo
{
    QSize SrcSize;
    QPoint SrcOffset;
    QSize DstSize;
    QPoint DstOffset;
    bool operator==(const TScaleInfo &) const = default;
};

// The picture's size after its turn.
QSize RotatedSize(int pictureWidth, int pictureHeight, TRotateType rotate);

struct ZoomRequest
{
    QSize rotated; // turned picture size
    int zoom = 100; // requested zoom, percent
    bool lockOriginalZoom = false;
    bool reduceToFit = false;
    bool enlargeToFit = false;
    QSize outer; // the control's outer size
};

// The zoom the whole view uses: 100 when locked, the unrounded fitting ratio
// when a fit condition holds, else the requested zoom.
long double EffectiveZoom(const ZoomRequest &r);

struct ViewInput
{
    QSize rotated;
    long double internalZoom = 0;
    QSize outer;
    // The client size once the scroll bars are shown (scroll mode with bars
    // wanted) and once they are hidden (whole-picture mode). In scroll mode
    // without bars wanted, the bars keep their state: clientKept.
    QSize clientWithBars;
    QSize clientWithoutBars;
    QSize clientKept;
    bool scrollBarWanted = false;
    bool stretch = false;
    QPoint zoomOffset;
};

struct ViewResult
{
    TScaleInfo info;
    bool scrollMode = false; // the view scrolls: dragging pans it
    bool showBars = false; // the bars are to be shown (else hidden, or kept
                           // as they are in scroll mode without bars wanted)
    bool keepBars = false;
};

ViewResult ComputeView(const ViewInput &in);

// The offset after the view: an axis on which the picture fits goes to 0,
// negative values to 0, and values beyond the hidden part to its size.
QPoint ClampZoomOffset(const TScaleInfo &s, QSize rotated);

// The requested zoom that makes the whole turned picture fit the outer size;
// 0 when the picture has no size (the zoom's guard then ignores it).
int FitZoom(QSize rotated, QSize outer);

// The requested zoom one step of percent above or below the effective zoom.
int ZoomInValue(long double internalZoom, int percent);
int ZoomOutValue(long double internalZoom, int percent);

// Client to picture space and back, along one axis.
int Src2Pict(int v, int dstOffset, int srcSize, int dstSize, int srcOffset);
int Pict2Src(int v, int srcOffset, int dstSize, int srcSize, int dstOffset);

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Track, Top, Bottom, End };

// The new position of a scroll bar whose range is min..max: a line is one
// picture pixel, a page half the client extent.
int CalcScrollPos(int pos, int min, int max, ScrollCode code, int page, int trackPos);

// The offset while panning: the picture follows the mouse, so a mouse move
// of d client pixels moves the offset by d * 100 / zoom picture pixels.
QPoint PanOffset(QPoint startOffset, QPoint startPoint, QPoint mouse, long double internalZoom);

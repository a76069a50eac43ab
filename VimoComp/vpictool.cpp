#include "vpictool.h"

const std::array<const char *, 7> GraphicTypeNames
    = { "None", "Error", "BMP", "JPG", "PNG", "EMF", "Other" };

#include <utility>

void NormalizeRectRTL(const TCanvas &canvas, TRect &r)
{
    if (canvas.RightToLeft)
        std::swap(r.Left, r.Right);
}

namespace {

// The canvas routines expect Left <= Right; a mirrored rectangle is drawn
// over the same pixels.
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

#pragma once

// The kit's picture handling: picture types, names, colours, right-to-left
// aware drawing, proportional resizing over a fixed-point bilinear resampler
// and rotation by any angle.

#include "vcolor.h"

#include <QString>

#include <array>

// The order is relied on: a dialog's filter index follows it, and a result
// of gtBMP or above means success.
enum TvGraphicType { gtNone, gtError, gtBMP, gtJPG, gtPNG, gtEMF, gtOther };

extern const std::array<const char *, 7> GraphicTypeNames;

#include "vcanvas.h"
#include "vrect.h"

// Right-to-left aware drawing: on a right-to-left canvas a rectangle's left
// and right edges change places.
void NormalizeRectRTL(const TCanvas &canvas, TRect &r);
// Frames the rectangle with a one-pixel line; the canvas brush takes the
// colour (and keeps it) unless the colour is clNone.
void ColorFrameRect(TCanvas &canvas, const TRect &r, TColor color);
void FocusRectRTL(TCanvas &canvas, const TRect &r);

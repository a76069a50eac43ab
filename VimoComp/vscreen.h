#pragma once

// The application-wide screen state the kit reads and sets: the cursor shown
// over every window (crDefault lets each control show its own) and the
// screen's pixels per inch.

#include <Qt>

#include <cstdint>

class QCursor;

using TCursor = std::int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

// The Qt cursor shape that shows the cursor id.
Qt::CursorShape CursorShapeOf(TCursor cursor);

namespace Screen {

TCursor Cursor();
// Shows the cursor over the whole application; crDefault removes it again.
void SetCursor(TCursor cursor);
// Logical pixels per inch of the screen, through the platform seam.
int PixelsPerInch();

} // namespace Screen

#include "vfont.h"

#include "arith.h"

int TFont::Size() const
{
    return -platform::MulDiv(Height, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = -platform::MulDiv(points, PixelsPerInch, 72);
}

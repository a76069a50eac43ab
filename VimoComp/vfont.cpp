#include "vfont.h"

#include "arith.h"

namespace {

// -(a × b / c): the height of a size or the size of a height. Computed in
// 64 bits, so the least integer is never negated, and kept in range, so a
// damaged stored value gives the nearest font the integers can hold.
int negatedScale(int a, int b, int c)
{
    if (c == 0)
        return -platform::MulDiv(a, b, c);
    return platform::saturate32(-platform::MulDiv64(a, b, c));
}

} // namespace

int TFont::Size() const
{
    return negatedScale(Height, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = negatedScale(points, PixelsPerInch, 72);
}

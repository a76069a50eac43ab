#pragma once

// Pictures for the picture benchmarks.

#include "vbitmap.h"

// A 24-bit bitmap with a different pattern in each channel.
inline TBitmap patternBitmap(int width, int height)
{
    TBitmap b(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < b.Height(); ++y) {
        uchar *line = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) {
            line[3 * x] = static_cast<uchar>(x);
            line[3 * x + 1] = static_cast<uchar>(y);
            line[3 * x + 2] = static_cast<uchar>(x ^ y);
        }
    }
    return b;
}

#pragma once

// A rectangle as the kit's drawing rules describe it: Left and Top inside,
// Right and Bottom just outside, so Width is Right - Left. QRect counts its
// right edge inside, which would put every rule off by one.

#include <QRect>

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect &) const = default;

    QRect toQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect fromQRect(const QRect &r)
    {
        return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }
    static TRect bounds(int left, int top, int width, int height)
    {
        return { left, top, left + width, top + height };
    }
};

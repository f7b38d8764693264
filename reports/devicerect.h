#pragma once
// A rectangle in printer pixels held as its four edges. Right and bottom lie just outside it, so
// width is right - left, which is the arithmetic the engine's layout is written in (QRect's
// right() is one pixel less).

#include <QRect>
#include <utility>

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }

    // Swaps edges given in the wrong order, so that width and height are never negative.
    void Normalise()
    {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }

    bool operator==(const DeviceRect&) const = default;
};

// A pixel rectangle: (left, top, right, bottom) with right and bottom exclusive.
// Every rectangle the platform and the images pass around has this shape; a rectangle whose
// right is not beyond its left (or bottom beyond top) is empty and covers no pixel.
#pragma once

#include <algorithm>

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    Rect Intersect(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

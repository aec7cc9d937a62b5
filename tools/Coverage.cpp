// Coverage maps; see Coverage.h.
#include "tools/Coverage.h"

Coverage Coverage::Rotated(bool clockwise) const {
    Coverage r;
    r.width = height;
    r.height = width;
    r.alpha.resize(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int rx = clockwise ? height - 1 - y : y;
            const int ry = clockwise ? x : width - 1 - x;
            r.alpha[static_cast<std::size_t>(ry) * static_cast<std::size_t>(r.width) +
                    static_cast<std::size_t>(rx)] = At(x, y);
        }
    }
    // Keep the shape's vertical centre where the unrotated one had it.
    const int centre = top - height / 2;
    r.top = centre + r.height / 2;
    r.left = left + (width - r.width) / 2;
    r.advance = advance;
    return r;
}

// An 8-bit coverage map (0 transparent, 255 full) of one glyph or shape, with the pen
// metrics a font strip needs to place it.
#pragma once

#include <cstdint>
#include <vector>

struct Coverage {
    int width = 0;
    int height = 0;
    int left = 0;    // columns from the pen position to the map's first column
    int top = 0;     // rows from the baseline up to the map's first row
    int advance = 0; // pen advance in pixels
    std::vector<std::uint8_t> alpha;

    std::uint8_t At(int x, int y) const {
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    // The map turned a quarter: clockwise makes '<' point up.
    Coverage Rotated(bool clockwise) const;
};

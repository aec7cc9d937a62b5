// ColourPalette: the ten colours of the colour marks (index 1..10), shared by the board cells,
// the colour pad's buttons and the sketch pen. Colours are 0x00BBGGRR; index 0 means no mark
// and every index outside 1..10 is black.
#pragma once

#include <cstdint>

class ColourPalette {
public:
    static constexpr int kColours = 10;

    static uint32_t Colour(int index);
};

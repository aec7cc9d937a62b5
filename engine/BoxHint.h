// BoxHint: the 3x3 box that holds the next solution (type 17).
#pragma once

#include "engine/Hint.h"

class BoxHint : public Hint {
public:
    // (x, y) the placement's cell, number 0..8.
    BoxHint(const int16_t values[81], const uint16_t masks[81], int x, int y, int number);

    void Show(String* output) override;

private:
    int16_t m_x;
    int16_t m_y;
    // Kept with the hint's cell; the box is all that is shown.
    [[maybe_unused]] int16_t m_number;
};

// StuckHint: no technique advances the board (type 11). It shows every cell's candidates and
// marks the cells with the fewest of them.
#pragma once

#include "engine/Hint.h"

class StuckHint : public Hint {
public:
    StuckHint(const int16_t values[81], const uint16_t masks[81]);

    void Show(String* output) override;
};

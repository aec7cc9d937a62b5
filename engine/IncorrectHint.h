// IncorrectHint: a number the player entered that is wrong (type 19).
#pragma once

#include "engine/Hint.h"

class IncorrectHint : public Hint {
public:
    IncorrectHint(const int16_t values[81], const uint16_t masks[81], int x, int y);

    void Show(String* output) override;

private:
    int16_t m_x;
    int16_t m_y;
};

// XYWingHint: a pivot with candidates {x, y} and two wings {y, z} and {x, z} that it sees
// (type 10): z goes in one wing, so no cell that sees both wings can hold it.
#pragma once

#include "engine/Hint.h"

class XYWingHint : public Hint {
public:
    // z 1..9; pair holds the pivot's numbers 0..8: x (shared with the second wing) in the low
    // byte, y (shared with the first wing) in the high byte.
    XYWingHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int z,
               int pivotY, int pivotX, int firstY, int firstX, int secondY, int secondX,
               uint16_t pair);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    int16_t m_z;
    int16_t m_pivotY;
    int16_t m_pivotX;
    int16_t m_firstY;
    int16_t m_firstX;
    int16_t m_secondY;
    int16_t m_secondX;
    uint16_t m_pair;
};

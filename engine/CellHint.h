// CellHint: the placement of one number, explained as a naked or hidden single (type 1), or
// shown only as the cell that holds the next solution (type 21, the cell hint).
#pragma once

#include "engine/Hint.h"

class CellHint : public Hint {
public:
    // number is 0..8; kind the unit of a hidden single (1 row, 2 column, 3 box).
    CellHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x, int y,
             int number, bool hidden, int kind);

    // Turns the placement into a plain cell hint, which names the cell and not the technique.
    void HideTechnique() { m_type = kCellOnly; }

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Number() const { return m_number; }

    void Show(String* output) override;

private:
    int16_t m_x;
    int16_t m_y;
    int16_t m_number;
    uint8_t m_hidden;
    int32_t m_kind;
};

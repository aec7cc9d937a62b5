// ReductionHint: a number with one position left in a row or column (type 4).
#pragma once

#include "engine/Hint.h"

class ReductionHint : public Hint {
public:
    // (x, y) the remaining position; number 0..8; kind 1 row or 2 column.
    ReductionHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                  int y, int number, int kind);

    void Show(String* output) override;

private:
    int16_t m_x;
    int16_t m_y;
    int16_t m_number;
    int32_t m_kind;
};

// NumberHint: where a number stands (types 18 and 22) or where the selected numbers may go
// (type 23).
//
// Type 18 names the number the next placement puts at (x, y) and marks every other cell that
// already holds it; type 22 marks every cell holding the number; type 23 marks every empty cell
// where one of the selected numbers is still a candidate.
#pragma once

#include "engine/Hint.h"

class NumberHint : public Hint {
public:
    // Types 18 and 22: number 0..8; type 23: the selected numbers, bit n-1 for n. (x, y) is
    // (-1, -1) for 22 and 23.
    NumberHint(int32_t type, const int16_t values[81], const uint16_t masks[81], int x, int y,
               int number);

    void Show(String* output) override;

    // As given to the constructor.
    int Number() const { return m_number; }

private:
    int16_t m_x;
    int16_t m_y;
    int16_t m_number;
};

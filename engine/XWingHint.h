// XWingHint: a number with two positions left in each of two lines, in the same two cross
// lines (type 7): the four corners, and the number removed from the rest of the cross lines.
#pragma once

#include "engine/Hint.h"

class XWingHint : public Hint {
public:
    // Corners (x1, y1), (x1, y2), (x2, y1), (x2, y2); number 1..9; rows set when the two lines
    // are rows.
    XWingHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x1,
              int y1, int x2, int y2, int number, bool rows);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    void CoverLine(int x, int y);

    int16_t m_x1;
    int16_t m_y1;
    int16_t m_x2;
    int16_t m_y2;
    int16_t m_number;
    uint8_t m_rows;
};

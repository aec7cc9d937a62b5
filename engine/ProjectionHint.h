// ProjectionHint: a number confined to one line of a box, or to one box along a line
// (type 5).
//
// Row formation: the number lies in row m_line within the box whose left column is m_other;
// column formation: in column m_line within the box whose top row is m_other; box form
// (m_line -1): the box m_other, where the number's positions lie in one of its rows or columns.
#pragma once

#include "engine/Hint.h"

class ProjectionHint : public Hint {
public:
    // number 0..8; positions the number's excluded positions in the box (3*(y%3) + x%3).
    ProjectionHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                   bool rowFormation, int line, int other, int number, uint16_t positions);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    void ShowLine(String* output, bool row);
    void ShowBox(String* output);

    uint8_t m_rowFormation;
    int16_t m_line;
    int16_t m_other;
    int16_t m_number;
    uint16_t m_positions;
};

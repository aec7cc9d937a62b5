// GLSingleHint: a greater/less cell must be greater than k and less than l of its related
// neighbours, which rules out its k smallest and l largest numbers (type 14).
#pragma once

#include "engine/Hint.h"

class GLSingleHint : public Hint {
public:
    // excluded: the numbers the step rules out (bit n-1 for n); before: the cell's excluded
    // mask before the step.
    GLSingleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                 int y, uint16_t excluded, int smaller, int greater, uint16_t before);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    int16_t m_x;
    int16_t m_y;
    uint16_t m_excluded;
    int16_t m_smaller;
    int16_t m_greater;
    uint16_t m_before;
};

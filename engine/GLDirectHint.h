// GLDirectHint: an empty greater/less cell compared with a filled related neighbour, the
// source, loses the numbers on the wrong side of it (type 15). GLIndirectHint compares with an
// empty source's extreme candidate instead.
//
// The direction gives the target seen from the source (x, y): 0 (x+1, y), 1 (x, y+1),
// 2 (x-1, y), 3 (x, y-1). The excluded set is 1..v when the target must be greater and v..9
// when it must be less, so whether it holds 1 tells which.
#pragma once

#include "engine/Hint.h"

class GLDirectHint : public Hint {
public:
    // excluded: the numbers the step rules out in the target (bit n-1 for n); before: the
    // target's excluded mask before the step.
    GLDirectHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                 int y, uint16_t excluded, int direction, uint16_t before);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

protected:
    GLDirectHint(int32_t type, const StepNode& step, const int16_t values[81],
                 const uint16_t masks[81], int x, int y, uint16_t excluded, int direction,
                 uint16_t before);

    // Appends the comparison and the source cell.
    virtual void EmitComparison(String& output);
    bool TargetGreater() const { return m_excluded & 1; }

    int16_t m_x;
    int16_t m_y;
    uint16_t m_excluded;

private:
    int16_t m_direction;
    uint16_t m_before;
};

// GLIndirectHint: an empty greater/less cell compared with an empty related neighbour's
// smallest or largest candidate (type 16).
//
// The bound the text names is the one the step used, read from its excluded set (the highest
// member of 1..v, the lowest of v..9): the candidates copied from the board may since differ
// from the solver's working ones the step saw.
#pragma once

#include "engine/GLDirectHint.h"

class GLIndirectHint : public GLDirectHint {
public:
    GLIndirectHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                   int y, uint16_t excluded, int direction, uint16_t before);

protected:
    void EmitComparison(String& output) override;
};

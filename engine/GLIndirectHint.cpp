// The GL INDIRECT hint's comparison.
#include "engine/GLIndirectHint.h"

#include "engine/CandidateTables.h"

// Changes the direct hint's comparison to name a candidate bound instead of a placed number; the
// type passed up here also selects the frame and the heading in the shared Show.
GLIndirectHint::GLIndirectHint(const StepNode& step, const int16_t values[81],
                               const uint16_t masks[81], int x, int y, uint16_t excluded,
                               int direction, uint16_t before)
    : GLDirectHint(kGLIndirect, step, values, masks, x, y, excluded, direction, before) {}

void GLIndirectHint::EmitComparison(String& output) {
    // The set's members are the remaining members of its complement.
    const unsigned complement = 511 & ~m_excluded;
    // With 1 to 3 excluded the highest member, 3, is the source's smallest candidate; with 7 to 9
    // excluded the lowest, 7, is its largest.
    if (TargetGreater()) {
        Emit(output, " greater than the smallest candidate %d in cell ",
             g_candidateTables.HighestRemaining(complement));
    } else {
        Emit(output, " less than the largest candidate %d in cell ",
             g_candidateTables.LowestRemaining(complement));
    }
    EmitCell(output, m_x, m_y);
}

// The GL SINGLE hint.
#include "engine/GLSingleHint.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"
#include "foundation/String.h"

// Explains how the counts of smaller and greater neighbours alone trim a cell's candidates at both
// ends. Show frames the cell, states the two counts and lists the numbers the step newly removed,
// while MarkEliminations colours that same set.
GLSingleHint::GLSingleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                           int x, int y, uint16_t excluded, int smaller, int greater,
                           uint16_t before)
    : Hint(kGLSingle, step, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_excluded(excluded), m_smaller(static_cast<int16_t>(smaller)),
      m_greater(static_cast<int16_t>(greater)), m_before(before) {}

void GLSingleHint::Show(String* output) {
    CellStateAt(m_x, m_y).m_drawFlags |= CellState::kCornerFrame;
    if (output == nullptr) {
        return;
    }
    Emit(*output, "GL SINGLE:\rThe number in cell ");
    EmitCell(*output, m_x, m_y);
    Emit(*output, " must be ");
    // A count of zero is left out of the sentence; without smaller neighbours the step must rest
    // on the greater ones.
    if (m_smaller > 0) {
        Emit(*output, "greater than %d ", m_smaller);
        if (m_greater > 0) {
            Emit(*output, "and less than %d ", m_greater);
        }
    } else {
        Emit(*output, "less than %d ", m_greater);
    }
    Emit(*output, "surrounding cells. ");
    // With two smaller and one greater neighbour, 1, 2 and 9 are excluded (259); if 1 was already
    // out, 2 and 9 remain to be named (258).
    const unsigned removed = m_excluded & ~m_before & 511;
    const bool one = g_candidateTables.RemainingCount(511 & ~removed) == 1;
    Emit(*output, one ? "The number " : "The numbers ");
    EmitNumbers(*output, 511 & ~removed);
    Emit(*output, one ? " is eliminated." : " are eliminated.");
}

void GLSingleHint::MarkEliminations(bool current) {
    MarkHighlightedRed(m_excluded & ~m_before, current);
}

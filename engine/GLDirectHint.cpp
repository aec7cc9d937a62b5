// The GL DIRECT hint, and the marks and sentence it shares with GL INDIRECT.
#include "engine/GLDirectHint.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"

// Explains how a filled cell bounds its empty neighbour in a greater/less puzzle. This public
// constructor fixes the type and forwards to the protected one, which the indirect hint also uses.
// Show frames the source cell, names the target and lists the numbers newly removed; only the
// comparison in the middle is virtual, so both hints share the rest.
GLDirectHint::GLDirectHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                           int x, int y, uint16_t excluded, int direction, uint16_t before)
    : GLDirectHint(kGLDirect, step, values, masks, x, y, excluded, direction, before) {}

GLDirectHint::GLDirectHint(int32_t type, const StepNode& step, const int16_t values[81],
                           const uint16_t masks[81], int x, int y, uint16_t excluded, int direction,
                           uint16_t before)
    : Hint(type, step, values, masks), m_x(static_cast<int16_t>(x)), m_y(static_cast<int16_t>(y)),
      m_excluded(excluded), m_direction(static_cast<int16_t>(direction)), m_before(before) {}

void GLDirectHint::Show(String* output) {
    CellStateAt(m_x, m_y).m_drawFlags |=
        m_type == kGLIndirect ? CellState::kJellyfishFrame : CellState::kSwordfishFrame;
    if (output == nullptr) {
        return;
    }
    static const int kStepX[4] = {1, 0, -1, 0};
    static const int kStepY[4] = {0, 1, 0, -1};
    Emit(*output, m_type == kGLIndirect ? "GL INDIRECT:\rThe number in cell "
                                        : "GL DIRECT:\rThe number in cell ");
    // The stored cell is the source, so the target is found by one step in the direction: source
    // (4, 4) with direction 3 gives (4, 3).
    EmitCell(*output, m_x + kStepX[m_direction & 3], m_y + kStepY[m_direction & 3]);
    Emit(*output, " must be");
    EmitComparison(*output);
    // Only numbers that were still open count as removed. Excluded 1 to 4 (15) with 1 and 2
    // already out (3) leaves 12, the numbers 3 and 4. The helpers read clear bits, hence the
    // complement, 499.
    const unsigned removed = m_excluded & ~m_before & 511;
    const bool one = g_candidateTables.RemainingCount(511 & ~removed) == 1;
    Emit(*output, one ? ". The number " : ". The numbers ");
    EmitNumbers(*output, 511 & ~removed);
    Emit(*output, one ? " is eliminated." : " are eliminated.");
}

void GLDirectHint::MarkEliminations(bool current) {
    MarkHighlightedRed(m_excluded & ~m_before, current);
}

void GLDirectHint::EmitComparison(String& output) {
    Emit(output, TargetGreater() ? " greater than " : " less than ");
    Emit(output, "the number %d in cell ", Values()[m_x * 9 + m_y]);
    EmitCell(output, m_x, m_y);
}

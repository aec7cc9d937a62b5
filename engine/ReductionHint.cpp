// The hint of a line with one position left for a number.
#include "engine/ReductionHint.h"

#include "engine/CellState.h"

// Covers the other eight cells of the row or column, so that the one remaining position stands
// out, then writes the sentence if there is an output.
ReductionHint::ReductionHint(const StepNode& step, const int16_t values[81],
                             const uint16_t masks[81], int x, int y, int number, int kind)
    : Hint(kReduction, step, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_number(static_cast<int16_t>(number)), m_kind(kind) {}

void ReductionHint::Show(String* output) {
    // Any kind other than 1 is treated as a column.
    const bool row = m_kind == 1;
    for (int i = 0; i < 9; ++i) {
        if (i == (row ? m_x : m_y)) {
            continue;
        }
        CellState& cell = row ? CellStateAt(i, m_y) : CellStateAt(m_x, i);
        // Cells that an earlier hint marked as subset or formation keep that look.
        if (cell.m_displayState == CellState::kSubset ||
            cell.m_displayState == CellState::kFormation) {
            continue;
        }
        cell.m_drawFlags |= CellState::kMarked;
        cell.m_displayState = CellState::kCovered;
    }
    if (output != nullptr) {
        // Number and line are stored from 0 and printed from 1: number 4 in row 6 reads as 5 in
        // row 7.
        Emit(*output,
             "REDUCTION:\rAll but one possible positions for the number %d in %s %d have been "
             "eliminated.",
             m_number + 1, row ? "row" : "column", (row ? m_y : m_x) + 1);
    }
}

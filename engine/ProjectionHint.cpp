// The projection hint: formation cells in state 8 with the number highlighted, the rest of the
// line covered. A subset cell of an earlier hint keeps its marks, but the text names every
// formation cell all the same.
#include "engine/ProjectionHint.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"

// Shows a projection hint by marking the board cells and writing the sentence in one pass, so cell
// names land between its opening and closing words; with a null output only the marks are made.
// Show picks the form: m_line of -1 goes to ShowBox, any other value to ShowLine. The two read
// m_other differently, as the first coordinate of a box along the line or as a box index 0..8. In
// both, a clear bit in m_positions means the number is still possible there, a set bit that it is
// excluded.
ProjectionHint::ProjectionHint(const StepNode& step, const int16_t values[81],
                               const uint16_t masks[81], bool rowFormation, int line, int other,
                               int number, uint16_t positions)
    : Hint(kProjection, step, values, masks), m_rowFormation(rowFormation ? 1 : 0),
      m_line(static_cast<int16_t>(line)), m_other(static_cast<int16_t>(other)),
      m_number(static_cast<int16_t>(number)), m_positions(positions) {}

void ProjectionHint::Show(String* output) {
    if (output != nullptr) {
        Emit(*output, "PROJECTION:\rThe number %d is only possible in cells ", m_number + 1);
    }
    if (m_line == -1) {
        ShowBox(output);
    } else {
        ShowLine(output, m_rowFormation != 0);
    }
}

void ProjectionHint::MarkEliminations(bool current) {
    // The same bit that ShowLine and ShowBox add to m_highlighted: number 4 is bit 0x10 and is
    // printed as 5.
    MarkHighlightedRed(1u << m_number, current);
}

void ProjectionHint::ShowLine(String* output, bool row) {
    const uint16_t band = row ? CellState::kRowBand : CellState::kColumnBand;
    for (int i = 0; i < 9; ++i) {
        const int x = row ? i : m_line;
        const int y = row ? m_line : i;
        CellState& cell = CellStateAt(x, y);
        const bool inBox = i >= m_other && i < m_other + 3;
        // The bit index counts row by row inside the box: x 4, y 5 gives 3 * 2 + 1 = 7.
        const int position = 3 * (y % 3) + x % 3;
        const bool formation = inBox && !((m_positions >> position) & 1);
        if (formation && output != nullptr) {
            EmitCell(*output, x, y);
        }
        // A subset cell of the formation falls through to the test below, where keeps comes out
        // true, so it is left unchanged.
        if (formation && cell.m_displayState != CellState::kSubset) {
            cell.m_displayState = CellState::kFormation;
            cell.m_drawFlags |= band | CellState::kMarked;
            cell.m_highlighted |= 1 << m_number;
            continue;
        }
        // Outside the box an answer cell keeps its mark too; inside it does not.
        const bool keeps = inBox ? cell.m_displayState == CellState::kSubset ||
                                       cell.m_displayState == CellState::kFormation
                                 : HoldsEarlierMark(cell);
        // This also covers cells of the line inside the box where the number is excluded, unless
        // an earlier hint marked them.
        if (!keeps) {
            cell.m_drawFlags |= band;
            cell.m_displayState = CellState::kCovered;
        }
    }
    if (output != nullptr) {
        Emit(*output, " within the 3x3 grid ");
        Emit(*output, row ? "in a row formation, eliminating it from all other cells along the row."
                          : "in a column formation, eliminating it from all other cells within "
                            "the column.");
    }
}

void ProjectionHint::ShowBox(String* output) {
    // Box 5 starts at x0 = 6, y0 = 3.
    const int x0 = (m_other % 3) * 3;
    const int y0 = (m_other / 3) * 3;
    for (int p = 0; p < 9; ++p) {
        if ((m_positions >> p) & 1) {
            continue;
        }
        const int x = x0 + p % 3;
        const int y = y0 + p / 3;
        if (output != nullptr) {
            EmitCell(*output, x, y);
        }
        CellState& cell = CellStateAt(x, y);
        if (cell.m_displayState == CellState::kSubset) {
            continue;
        }
        cell.m_displayState = CellState::kFormation;
        cell.m_drawFlags |= CellState::kMarked;
        cell.m_highlighted |= 1 << m_number;
    }
    if (output == nullptr) {
        return;
    }
    // The offset is relative to the box and the text counts from 1, so row offset 1 in box 5
    // prints as row 3 + 1 + 1 = 5. Any kind other than 1 is worded as a column.
    const CandidateTables::BoxLine& pattern = g_candidateTables.BoxLinePattern(m_positions);
    if (pattern.m_kind == 1) {
        Emit(*output, " in row %d, eliminating it from all other cells in the grid.",
             y0 + pattern.m_rowOffset + 1);
    } else {
        Emit(*output, " in column %d, eliminating it from all other cells in the grid.",
             x0 + pattern.m_columnOffset + 1);
    }
}

// The subset hint. Show and MarkEliminations are one walk over the subset's cells: either it
// marks the cells and writes the text, or it only reddens the numbers the subset removes.
#include "engine/NRuleHint.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"

// Turns a found subset into marks on the board and a sentence of text. Both entry points go
// through Describe, which picks the row, column or box walk from the kind; that walk hands its
// cells in unit order to MarkUnitCell, which marks or reddens. Text is written during the same
// walk, so the pieces must be emitted in reading order.
NRuleHint::NRuleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                     int column, int row, uint16_t cells, int kind, uint16_t numbers)
    : Hint(kNRule, step, values, masks), m_column(static_cast<int16_t>(column)),
      m_row(static_cast<int16_t>(row)), m_cells(cells), m_kind(kind), m_numbers(numbers) {}

// RemainingCount counts clear bits, so subtracting from 9 gives the set ones: numbers 2 and 5 are
// mask 18, with 7 clear bits, and 9 - 7 = 2.
int NRuleHint::NumberCount() const {
    return 9 - g_candidateTables.RemainingCount(m_numbers & 511);
}

void NRuleHint::Show(String* output) {
    Describe(output, false, false);
}

void NRuleHint::MarkEliminations(bool current) {
    Describe(nullptr, true, current);
}

// With eliminationsOnly the output is dropped; with a null output and no eliminationsOnly the
// cells are still marked, just without text.
void NRuleHint::Describe(String* output, bool eliminationsOnly, bool current) {
    String* text = eliminationsOnly ? nullptr : output;
    const int count = NumberCount();
    if (text != nullptr) {
        if (count == 2) {
            Emit(*text, "NRULE PAIR:\r");
        } else if (count == 3) {
            Emit(*text, "NRULE TRIPLE:\r");
        } else {
            Emit(*text, "NRULE QUADx(%d):\r", count);
        }
        Emit(*text, "%d numbers - ", count);
        // Inverted so that the subset is the clear bits, as in a candidate mask; the closing
        // sentence passes m_numbers as it is, for the numbers outside the subset.
        EmitNumbers(*text, 511 & ~m_numbers);
        Emit(*text, " - are constrained within %d cells in ", count);
    }
    switch (m_kind) {
    case 1:
        MarkRow(m_row, m_cells, CellState::kSubset, text, eliminationsOnly, current);
        break;
    case 2:
        MarkColumn(m_column, m_cells, CellState::kSubset, text, eliminationsOnly, current);
        break;
    default:
        MarkBox(m_column, m_row, m_cells, CellState::kSubset, text, eliminationsOnly, current);
        break;
    }
    if (text != nullptr) {
        Emit(*text, ". They must somehow fully occupy these cells, so candidate numbers ");
        EmitNumbers(*text, m_numbers);
        Emit(*text, " are eliminated.");
    }
}

void NRuleHint::MarkUnitCell(int x, int y, unsigned cellBits, int state, String* output,
                             bool eliminationsOnly, bool current) {
    if (!(cellBits & 1)) {
        return;
    }
    CellState& cell = CellStateAt(x, y);
    // Masks hold excluded numbers, so inverting gives the candidates. With candidates 2, 5 and 7
    // and subset {2, 5}, kept is 18 and the red bits are 493: 7, but also numbers the cell had
    // already lost.
    const uint16_t kept = static_cast<uint16_t>(~Masks()[x * 9 + y] & m_numbers & 511);
    if (eliminationsOnly) {
        Red(cell, current) |= static_cast<uint16_t>(511 & ~kept);
        return;
    }
    // A cell already shown as the answer keeps that state, yet still gets the mark and the
    // highlights.
    if (cell.m_displayState != CellState::kAnswer) {
        cell.m_displayState = static_cast<int16_t>(state);
    }
    cell.m_drawFlags |= CellState::kMarked;
    cell.m_highlighted |= kept;
    if (output != nullptr) {
        EmitCell(*output, x, y);
    }
}

void NRuleHint::MarkBox(int left, int top, unsigned cellBits, int state, String* output,
                        bool eliminationsOnly, bool current) {
    if (output != nullptr) {
        Emit(*output, "a 3x3 grid at positions ");
    }
    for (int y = top; y < top + 3; ++y) {
        for (int x = left; x < left + 3; ++x) {
            MarkUnitCell(x, y, cellBits, state, output, eliminationsOnly, current);
            // Shifted for unmarked cells too, since MarkUnitCell tests bit 0 alone. In the box at
            // left 3, top 0, bit 5 reaches x = 5, y = 1.
            cellBits >>= 1;
        }
    }
}

void NRuleHint::MarkColumn(int column, unsigned cellBits, int state, String* output,
                           bool eliminationsOnly, bool current) {
    if (output != nullptr) {
        Emit(*output, "a column at positions ");
    }
    for (int y = 0; y < 9; ++y) {
        MarkUnitCell(column, y, cellBits, state, output, eliminationsOnly, current);
        cellBits >>= 1;
    }
}

void NRuleHint::MarkRow(int row, unsigned cellBits, int state, String* output,
                        bool eliminationsOnly, bool current) {
    if (output != nullptr) {
        Emit(*output, "a row at positions ");
    }
    for (int x = 0; x < 9; ++x) {
        MarkUnitCell(x, row, cellBits, state, output, eliminationsOnly, current);
        cellBits >>= 1;
    }
}

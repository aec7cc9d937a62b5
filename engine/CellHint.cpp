// The placement hint and the cell hint made from it.
#include "engine/CellHint.h"

#include "engine/CellState.h"

// Shows one placement, by marking its cell and optionally describing it in one of three texts. The
// type selects the text that names only the cell; otherwise the hidden flag decides between the
// hidden and the naked single.
CellHint::CellHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                   int y, int number, bool hidden, int kind)
    : Hint(kCell, step, values, masks), m_x(static_cast<int16_t>(x)), m_y(static_cast<int16_t>(y)),
      m_number(static_cast<int16_t>(number)), m_hidden(hidden ? 1 : 0), m_kind(kind) {}

void CellHint::Show(String* output) {
    CellState& cell = CellStateAt(m_x, m_y);
    cell.m_displayState = CellState::kAnswer;
    // The mark depends on the hidden flag even when the text names only the cell.
    cell.m_drawFlags |= m_hidden ? CellState::kKeyMark : CellState::kNakedMark;
    if (output == nullptr) {
        return;
    }
    // Tested before the hidden flag, so that this text does not give away the number.
    if (m_type == kCellOnly) {
        Emit(*output, "CELL HINT:\rThe next solution found is in cell ");
        EmitCell(*output, m_x, m_y);
        Emit(*output, ".");
    } else if (m_hidden) {
        // The number is stored from 0, so a stored 4 is printed as 5.
        Emit(*output, "HIDDEN SINGLE:\rThe only remaining cell left for number %d in the ",
             m_number + 1);
        Emit(*output, "%s is ", UnitName(m_kind));
        EmitCell(*output, m_x, m_y);
        Emit(*output, ".");
    } else {
        Emit(*output, "NAKED SINGLE:\rThe number %d must go in cell ", m_number + 1);
        EmitCell(*output, m_x, m_y);
        Emit(*output, ".\rAll other candidates have been eliminated.");
    }
}

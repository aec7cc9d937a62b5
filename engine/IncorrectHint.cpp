// The incorrect-number hint.
#include "engine/IncorrectHint.h"

#include "engine/CellState.h"
#include "engine/StepNode.h"

// Marks one wrong cell as covered and, when given an output, names it in a short message. No
// solver step lies behind it, so the base gets an empty record; coordinates are 0-based until
// EmitCell prints them.
IncorrectHint::IncorrectHint(const int16_t values[81], const uint16_t masks[81], int x, int y)
    : Hint(kIncorrect, StepNode{}, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)) {}

void IncorrectHint::Show(String* output) {
    CellState& cell = CellStateAt(m_x, m_y);
    cell.m_displayState = CellState::kCovered;
    cell.m_drawFlags |= CellState::kMarked;
    if (output != nullptr) {
        Emit(*output, "INCORRECT:\rThe number in cell ");
        EmitCell(*output, m_x, m_y);
        Emit(*output, " is incorrect.");
    }
}

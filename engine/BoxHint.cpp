// The 3x3 hint.
#include "engine/BoxHint.h"

#include "engine/CellState.h"
#include "engine/StepNode.h"

// Marks the nine cells of the 3x3 box around one placement and, when given a string, appends the
// matching sentence. The placed number is stored but does not appear in the text.
BoxHint::BoxHint(const int16_t values[81], const uint16_t masks[81], int x, int y, int number)
    : Hint(kBox, StepNode{}, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_number(static_cast<int16_t>(number)) {}

void BoxHint::Show(String* output) {
    // Integer division drops to the box's first cell: (7, 4) gives x0 = 6 and y0 = 3.
    const int x0 = m_x / 3 * 3;
    const int y0 = m_y / 3 * 3;
    for (int x = x0; x < x0 + 3; ++x) {
        for (int y = y0; y < y0 + 3; ++y) {
            CellState& cell = CellStateAt(x, y);
            cell.m_displayState = CellState::kAnswer;
            cell.m_drawFlags |= CellState::kKeyMark;
        }
    }
    if (output != nullptr) {
        Emit(*output,
             "3x3 HINT:\rThe next solution found is contained within the highlighted 3x3 grid.");
    }
}

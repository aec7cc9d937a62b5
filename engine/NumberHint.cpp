// The number hints.
#include "engine/NumberHint.h"

#include "engine/CellState.h"
#include "engine/StepNode.h"

// Marks the cells that match a number or a set of numbers, then writes the sentence for the type.
// The type also decides how m_number is read: as a mask of candidates for kSelectedNumbers,
// otherwise as a zero-based number.
NumberHint::NumberHint(int32_t type, const int16_t values[81], const uint16_t masks[81], int x,
                       int y, int number)
    : Hint(type, StepNode{}, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_number(static_cast<int16_t>(number)) {}

void NumberHint::Show(String* output) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int value = Values()[x * 9 + y];
            bool marked;
            if (m_type == kSelectedNumbers) {
                marked = value == 0 && (~Masks()[x * 9 + y] & m_number & 511) != 0;
            } else {
                // Values are 1 to 9, so m_number 4 matches a 5. The position (-1, -1) equals no
                // cell and therefore exempts none.
                marked = value == m_number + 1 && (x != m_x || y != m_y);
            }
            if (marked) {
                CellState& cell = CellStateAt(x, y);
                cell.m_displayState = CellState::kKey;
                cell.m_drawFlags |= CellState::kKeyMark;
            }
        }
    }
    // Tested after the loop, so a null output still leaves the cells marked.
    if (output == nullptr) {
        return;
    }
    if (m_type == kNextNumber) {
        Emit(*output, "NUMBER HINT:\rThe number %d may be placed next somewhere on the board.",
             m_number + 1);
    } else if (m_type == kPlacedNumber) {
        Emit(*output, "NUMBER HINT:\rAll the placed number %d's are highlighted.", m_number + 1);
    } else {
        Emit(*output, "NUMBER HINT:\rAll the selected candidate numbers are highlighted.");
    }
}

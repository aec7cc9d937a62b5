// The broken-board hint.
#include "engine/BrokenHint.h"

#include "engine/CellState.h"
#include "engine/StepNode.h"

#include <cstring>

// Points out filled cells that disagree with a solution copied in at construction. Show compares
// that copy with the values handed to the base, so later changes to the caller's solution array do
// not alter the result.
BrokenHint::BrokenHint(const int16_t values[81], const uint16_t masks[81],
                       const int16_t solution[81])
    : Hint(kBroken, StepNode{}, values, masks) {
    std::memcpy(m_solution, solution, sizeof m_solution);
}

void BrokenHint::Show(String* output) {
    for (int i = 0; i < 81; ++i) {
        // Empty cells are never marked. A solution of all zeros would mark every filled cell.
        if (Values()[i] != 0 && Values()[i] != m_solution[i]) {
            CellState& cell = CellStateAt(i / 9, i % 9);
            cell.m_displayState = CellState::kCovered;
            cell.m_drawFlags |= CellState::kMarked;
        }
    }
    if (output != nullptr) {
        Emit(*output, "BROKEN:\rThe numbers in the highlighted cells are incorrect.");
    }
}

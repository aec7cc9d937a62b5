// The pencil hint.
#include "engine/PencilHint.h"

#include "engine/Board.h"
#include "engine/CellState.h"
#include "engine/StepNode.h"

#include <cstring>

// Shows candidates and reddens pencil marks that conflict with them. The candidates are copied, so
// the caller's array may change afterwards, while the grid is held by reference and read anew on
// each MarkEliminations.
PencilHint::PencilHint(const int16_t values[81], const uint16_t masks[81],
                       const uint16_t candidates[81], const Board& grid)
    : Hint(kPencil, StepNode{}, values, masks), m_grid(grid) {
    std::memcpy(m_candidates, candidates, sizeof m_candidates);
}

void PencilHint::Show(String* output) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            // Assigned, not OR-ed: highlights set earlier on the cell are replaced.
            CellStateAt(x, y).m_highlighted = static_cast<uint16_t>(~Masks()[x * 9 + y] & 511);
        }
    }
    if (output != nullptr) {
        Emit(*output, "PENCIL HINT:\rThe possible candidates for each cell are shown. Red "
                      "candidates may be eliminated.");
    }
}

void PencilHint::MarkEliminations(bool current) {
    for (int i = 0; i < 81; ++i) {
        if (m_grid.m_values[i] != 0) {
            continue;
        }
        // Pencil marks are stored excluded too: a clear bit is a pencilled number.
        const uint16_t pencilled = static_cast<uint16_t>(~m_grid.m_pencil[i] & 511);
        // Both operands must be set: with 1 and 2 pencilled and 2 and 3 excluded, just 2 turns
        // red. Index i is x * 9 + y.
        Red(CellStateAt(i / 9, i % 9), current) |= pencilled & m_candidates[i];
    }
}

// The hint that the next step cannot be solved.
#include "engine/StuckHint.h"

#include "engine/CellState.h"
#include "engine/StepNode.h"

// Makes two passes over the board, one to find the smallest nonzero candidate count and one to
// show the candidates and mark the cells that have it; the base hint gets an empty step.
StuckHint::StuckHint(const int16_t values[81], const uint16_t masks[81])
    : Hint(kStuck, StepNode{}, values, masks) {}

void StuckHint::Show(String* output) {
    int fewest = 10;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int count = CandidateCount(x, y);
            if (count > 0 && count < fewest) {
                fewest = count;
            }
        }
    }
    // Still 10 when no cell had a count from 1 to 9; nothing is painted then.
    if (fewest <= 9) {
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                CellState& cell = CellStateAt(x, y);
                // A set mask bit rules a number out, so the inverse holds the candidates: 0x1F0
                // gives 0x00F, numbers 1 to 4.
                cell.m_highlighted = static_cast<uint16_t>(~Masks()[x * 9 + y] & 511);
                if (CandidateCount(x, y) == fewest) {
                    cell.m_displayState = CellState::kFewest;
                    cell.m_drawFlags |= CellState::kMarked;
                }
            }
        }
    }
    if (output != nullptr) {
        Emit(*output, "The next step or cell cannot be solved.\rFor the solve-a-cell feature, "
                      "other cells should be completed first, otherwise the cells with the "
                      "fewest possible candidates are shown.");
    }
}

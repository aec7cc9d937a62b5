// The hint of a unit with all but one number complete.
#include "engine/SingleHint.h"

#include "engine/CellState.h"

// Show writes the message when given a string, then picks by kind one walk over the unit around
// the stored cell. Each walk skips that cell and hands the other eight to MarkPeer, which changes
// their display state.
SingleHint::SingleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                       int x, int y, int kind, int number)
    : Hint(kSingle, step, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_kind(kind), m_number(static_cast<int16_t>(number)) {}

void SingleHint::MarkBoxPeers() {
    // Integer division drops the remainder, giving the box's first column: x = 7 gives 7 / 3 * 3 =
    // 6, so columns 6 to 8.
    const int x0 = m_x / 3 * 3;
    const int y0 = m_y / 3 * 3;
    for (int x = x0; x < x0 + 3; ++x) {
        for (int y = y0; y < y0 + 3; ++y) {
            if (x != m_x || y != m_y) {
                MarkPeer(x, y);
            }
        }
    }
}

void SingleHint::MarkRowPeers() {
    for (int x = 0; x < 9; ++x) {
        if (x != m_x) {
            MarkPeer(x, m_y);
        }
    }
}

void SingleHint::MarkColumnPeers() {
    for (int y = 0; y < 9; ++y) {
        if (y != m_y) {
            MarkPeer(m_x, y);
        }
    }
}

void SingleHint::MarkPeer(int x, int y) {
    CellState& cell = CellStateAt(x, y);
    // A cell already in one of these two states keeps it and gets no key mark.
    if (cell.m_displayState == CellState::kSubset || cell.m_displayState == CellState::kFormation) {
        return;
    }
    cell.m_displayState = CellState::kCovered;
    cell.m_drawFlags |= CellState::kKeyMark;
}

void SingleHint::Show(String* output) {
    if (output != nullptr) {
        Emit(*output, "SINGLE:\rAll but one numbers in the %s are complete.", UnitName(m_kind));
    }
    // The cells are marked even when output is null; any kind but 1 or 2 counts as a box.
    switch (m_kind) {
    case 1:
        MarkRowPeers();
        break;
    case 2:
        MarkColumnPeers();
        break;
    default:
        MarkBoxPeers();
        break;
    }
}

// The XY-Wing hint.
#include "engine/XYWingHint.h"

#include "engine/CellState.h"

// Frames the pivot and its two wings, highlights the two candidates of each, and explains in the
// text why z can be removed elsewhere. Show works on the three cells alone, and MarkEliminations
// then deals with z. The numbers come in two bases: the pair holds 0 to 8 in each byte, z is 1 to
// 9.
XYWingHint::XYWingHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                       int z, int pivotY, int pivotX, int firstY, int firstX, int secondY,
                       int secondX, uint16_t pair)
    : Hint(kXYWing, step, values, masks), m_z(static_cast<int16_t>(z)),
      m_pivotY(static_cast<int16_t>(pivotY)), m_pivotX(static_cast<int16_t>(pivotX)),
      m_firstY(static_cast<int16_t>(firstY)), m_firstX(static_cast<int16_t>(firstX)),
      m_secondY(static_cast<int16_t>(secondY)), m_secondX(static_cast<int16_t>(secondX)),
      m_pair(pair) {}

void XYWingHint::Show(String* output) {
    // Pair 0x0402 with z = 7 gives x = 1 << 2, y = 1 << 4 and z = 1 << 6, the bits of numbers 3, 5
    // and 7.
    const uint16_t x = static_cast<uint16_t>(1 << (m_pair & 0xff));
    const uint16_t y = static_cast<uint16_t>(1 << (m_pair >> 8));
    const uint16_t z = static_cast<uint16_t>(1 << (m_z - 1));
    CellState& pivot = CellStateAt(m_pivotX, m_pivotY);
    CellState& first = CellStateAt(m_firstX, m_firstY);
    CellState& second = CellStateAt(m_secondX, m_secondY);
    pivot.m_drawFlags |= CellState::kXYWingFrame;
    first.m_drawFlags |= CellState::kXYWingFrame;
    second.m_drawFlags |= CellState::kXYWingFrame;
    // Assigned, so the pivot shows x and y alone; the wings add their bits to what is already
    // highlighted.
    pivot.m_highlighted = x | y;
    first.m_highlighted |= z | y;
    second.m_highlighted |= x | z;
    if (output == nullptr) {
        return;
    }
    Emit(*output, "XYWING:\rThere is an xy-xz-yz candidate configuration in cells ");
    EmitCell(*output, m_pivotX, m_pivotY);
    EmitCell(*output, m_firstX, m_firstY);
    EmitCell(*output, m_secondX, m_secondY);
    Emit(*output,
         ".\rThis formation indicates that the number z(%d) cannot occupy the intersection of "
         "the cells containing candidate number %d.",
         m_z, m_z);
}

// Passes on z alone, since the pattern says nothing against x or y in other cells.
void XYWingHint::MarkEliminations(bool current) {
    MarkHighlightedRed(1u << (m_z - 1), current);
}

// The X-Wing hint.
#include "engine/XWingHint.h"

#include "engine/CellState.h"

// Marks the four corners of the pattern, then bands the rest of the two cross lines, where the
// number can be removed. The rows flag decides which coordinate pair names the cross lines, and
// Show, its text and CoverLine all follow it. Coordinates are 0 to 8 and gain 1 in the text, while
// the number is already 1 to 9 and loses 1 when it becomes a candidate bit.
XWingHint::XWingHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81],
                     int x1, int y1, int x2, int y2, int number, bool rows)
    : Hint(kXWing, step, values, masks), m_x1(static_cast<int16_t>(x1)),
      m_y1(static_cast<int16_t>(y1)), m_x2(static_cast<int16_t>(x2)),
      m_y2(static_cast<int16_t>(y2)), m_number(static_cast<int16_t>(number)), m_rows(rows ? 1 : 0) {
}

void XWingHint::Show(String* output) {
    const int xs[2] = {m_x1, m_x2};
    const int ys[2] = {m_y1, m_y2};
    for (int x : xs) {
        for (int y : ys) {
            CellState& corner = CellStateAt(x, y);
            corner.m_drawFlags |= CellState::kCornerFrame;
            corner.m_highlighted |= 1 << (m_number - 1);
        }
    }
    // For rows, i runs down columns x1 and x2 and skips the corner rows: with y1 = 1 and y2 = 6,
    // seven cells in each column are offered to CoverLine.
    for (int i = 0; i < 9; ++i) {
        if (m_rows) {
            if (i != m_y1 && i != m_y2) {
                CoverLine(m_x1, i);
                CoverLine(m_x2, i);
            }
        } else if (i != m_x1 && i != m_x2) {
            CoverLine(i, m_y1);
            CoverLine(i, m_y2);
        }
    }
    // Without an output the board is still marked; just the text is left out.
    if (output == nullptr) {
        return;
    }
    if (m_rows) {
        Emit(*output,
             "XWING:\rOnly two positions remain for number %d in two rows (%d and %d) "
             "occurring in the same columns.",
             m_number, m_y1 + 1, m_y2 + 1);
    } else {
        Emit(*output,
             "XWING:\rOnly two positions remain for number %d in columns %d and %d occurring "
             "in the same rows.",
             m_number, m_x1 + 1, m_x2 + 1);
    }
    // Names the cross lines, so the coordinates are the opposite pair to the one in the sentence
    // before.
    Emit(*output,
         "\rRegardless of which opposing corners the number %d will occupy, it will not be "
         "possible to place this number in any other cells in %s %d and %d.",
         m_number, m_rows ? "columns" : "rows", (m_rows ? m_x1 : m_y1) + 1,
         (m_rows ? m_x2 : m_y2) + 1);
}

void XWingHint::MarkEliminations(bool current) {
    MarkHighlightedRed(1u << (m_number - 1), current);
}

void XWingHint::CoverLine(int x, int y) {
    CellState& cell = CellStateAt(x, y);
    // A cell with an earlier mark keeps it and gets neither the covered state nor the band.
    if (HoldsEarlierMark(cell)) {
        return;
    }
    cell.m_displayState = CellState::kCovered;
    cell.m_drawFlags |= m_rows ? CellState::kColumnBand : CellState::kRowBand;
}

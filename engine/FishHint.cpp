// The fish hint's marks and text, shared by three and four lines.
#include "engine/FishHint.h"

#include "engine/CellState.h"

// Marks and words a formation in which one number has few places in three or four parallel lines.
// Show walks all 81 cells, asks LineOf whether each lies on a formation line, then frames the
// number's places there and bands the covered cross lines. The text follows from the same masks,
// in which a clear bit means a member that counts.
FishHint::FishHint(int32_t type, const StepNode& step, const int16_t values[81],
                   const uint16_t masks[81], int form, int digit, uint16_t covered,
                   const int16_t lines[], const uint16_t positions[], int lineCount)
    : Hint(type, step, values, masks), m_form(form), m_digit(static_cast<int16_t>(digit)),
      m_covered(covered), m_lineCount(lineCount) {
    for (int i = 0; i < lineCount; ++i) {
        m_lines[i] = lines[i];
        m_positions[i] = positions[i];
    }
}

void FishHint::Show(String* output) {
    const bool columns = m_form == 2;
    const bool jellyfish = m_lineCount == 4;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            // Each cell is turned into a line and a position along it, so one loop serves both
            // orientations.
            const int line = columns ? x : y;
            const int position = columns ? y : x;
            CellState& cell = CellStateAt(x, y);
            const int index = LineOf(line);
            if (index >= 0 && !((m_positions[index] >> position) & 1)) {
                cell.m_highlighted |= 1 << (m_digit - 1);
                cell.m_drawFlags |=
                    jellyfish ? CellState::kJellyfishFrame : CellState::kSwordfishFrame;
            } else if (!((m_covered >> position) & 1) && !HoldsEarlierMark(cell)) {
                cell.m_displayState = CellState::kCovered;
                cell.m_drawFlags |= columns ? CellState::kRowBand : CellState::kColumnBand;
            }
        }
    }
    if (output == nullptr) {
        return;
    }
    const char* lineName = columns ? "columns" : "rows";
    const char* crossName = columns ? "rows" : "columns";
    if (jellyfish) {
        Emit(*output,
             "JELLYFISH:\rOnly two, three or four positions are available for number %d in four "
             "%s %d, %d, %d, %d covering exactly four %s ",
             m_digit, lineName, m_lines[0] + 1, m_lines[1] + 1, m_lines[2] + 1, m_lines[3] + 1,
             crossName);
    } else {
        Emit(*output,
             "SWORDFISH:\rOnly two or three positions are available for number %d in three %s "
             "%d, %d, %d covering exactly three %s ",
             m_digit, lineName, m_lines[0] + 1, m_lines[1] + 1, m_lines[2] + 1, crossName);
    }
    // The mask goes in as it is, because EmitNumbers names the clear bits: 365 gives 2, 5 and 8,
    // one-based like the line numbers above.
    EmitNumbers(*output, m_covered);
    Emit(*output,
         ".\rThis formation indicates that the number %d cannot occupy the remaining cells in "
         "the covered %s.",
         m_digit, crossName);
}

void FishHint::MarkEliminations(bool current) {
    MarkHighlightedRed(1u << (m_digit - 1), current);
}

int FishHint::LineOf(int line) const {
    for (int i = 0; i < m_lineCount; ++i) {
        if (m_lines[i] == line) {
            return i;
        }
    }
    return -1;
}

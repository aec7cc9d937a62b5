// The hint of a number's exclusions in its unit. Only cells with no mark or a covered mark
// take its marks, so an earlier hint's key cells and formations stay as they are; the text
// names the number's cell whatever its marks.
#include "engine/EliminationHint.h"

#include "engine/CellState.h"

// Presents the step in which a placed number rules itself out of the rest of one unit. Show picks
// the row, column or box routine by the kind; each marks the board's cells and, if given a string,
// appends a sentence naming the placed cell. MarkEliminations is separate from that and colours
// only the number itself.
EliminationHint::EliminationHint(const StepNode& step, const int16_t values[81],
                                 const uint16_t masks[81], int x, int y, int number, int kind,
                                 uint8_t flag)
    : Hint(kElimination, step, values, masks), m_x(static_cast<int16_t>(x)),
      m_y(static_cast<int16_t>(y)), m_number(static_cast<int16_t>(number)), m_kind(kind),
      m_flag(flag) {}

void EliminationHint::Show(String* output) {
    // Kind 3 is the box and 1 the row; any other value is shown as a column.
    if (m_kind == 3) {
        ShowBox(output);
    } else {
        ShowLine(output, m_kind == 1);
    }
}

void EliminationHint::MarkEliminations(bool current) {
    MarkHighlightedRed(1u << (m_number - 1), current);
}

void EliminationHint::ShowLine(String* output, bool row) {
    for (int i = 0; i < 9; ++i) {
        const int x = row ? i : m_x;
        const int y = row ? m_y : i;
        CellState& cell = CellStateAt(x, y);
        if (cell.m_displayState != CellState::kNoState &&
            cell.m_displayState != CellState::kCovered) {
            continue;
        }
        // i runs along x in a row and along y in a column, so it is compared with the placed
        // cell's coordinate on that axis.
        if (i == (row ? m_x : m_y)) {
            cell.m_displayState = CellState::kKey;
            cell.m_drawFlags |= CellState::kKeyMark;
        } else {
            cell.m_displayState = CellState::kCovered;
            // The flags are added, not assigned, so a covered cell crossed by a row hint and later
            // by a column hint shows both bands.
            cell.m_drawFlags |= row ? CellState::kRowBand : CellState::kColumnBand;
        }
    }
    if (output != nullptr) {
        Emit(*output, "ELIMINATION: The number %d at ", m_number);
        EmitCell(*output, m_x, m_y);
        Emit(*output, " excludes it from other cells in the %s.", row ? "row" : "column");
    }
}

void EliminationHint::ShowBox(String* output) {
    if (output != nullptr) {
        Emit(*output, "ELIMINATION:\rThe number %d at ", m_number);
    }
    for (int x = m_x; x < m_x + 3; ++x) {
        for (int y = m_y; y < m_y + 3; ++y) {
            // For a box only the corner is stored, so the number is looked up among the nine
            // values: corner (3, 6) scans x 3 to 5 and y 6 to 8.
            if (Values()[x * 9 + y] != m_number) {
                continue;
            }
            if (output != nullptr) {
                EmitCell(*output, x, y);
            }
            CellState& cell = CellStateAt(x, y);
            if (cell.m_displayState != CellState::kNoState &&
                cell.m_displayState != CellState::kCovered) {
                continue;
            }
            cell.m_displayState = CellState::kKey;
            cell.m_drawFlags |= CellState::kKeyMark;
        }
    }
    if (output != nullptr) {
        Emit(*output, " excludes it from other cells in the 3x3 grid.");
    }
}

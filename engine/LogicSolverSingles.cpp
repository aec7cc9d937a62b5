// The simple techniques: SINGLE, the hidden single in a box, REDUCTION, the naked single and
// PROJECTION. The first four place through PlaceValue, which in rating mode may decline; the
// search then goes on as if nothing had been found.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

#include <bit>

namespace {

const CandidateTables& T = g_candidateTables;

// The number 0..8 that none of the unit's nine values holds, or -1 unless exactly one is
// missing.
int MissingNumber(const int16_t* values, int kind, int u) {
    int present = 0;
    for (int p = 0; p < 9; ++p) {
        const GridCell cell = CellOfUnit(kind, u, p);
        const int v = values[cell.x * 9 + cell.y];
        if (v >= 1 && v <= 9) {
            present |= 1 << (v - 1);
        }
    }
    return T.OnlyRemaining(present);
}

} // namespace

// The record a technique fills before it places or excludes: type, unit kind and index, mask
// and number.
StepNode* LogicSolver::Record(uint32_t type, int kind, int unit, int mask, int n) {
    StepNode* record = Pool().Allocate();
    record->m_type = type;
    record->m_kind = kind;
    record->m_b1 = static_cast<int16_t>(unit);
    record->m_a1 = static_cast<int16_t>(mask);
    record->m_number = static_cast<int16_t>(n);
    return record;
}

// SINGLE in unit u of the kind: its one gap takes the number its values lack.
bool LogicSolver::FindSingleIn(int kind, int u) {
    const uint16_t fill = Masks().Fill(kind)[u];
    const int p = T.OnlyRemaining(fill);
    if (p < 0) {
        return false;
    }
    const GridCell cell = CellOfUnit(kind, u, p);
    const int n = MissingNumber(m_state.m_values, kind, u);
    if (n < 0 || !PassesCellFilter(cell.x, cell.y)) {
        return false;
    }
    Record(StepNode::kSingle, kind, u, fill, n);
    return PlaceValue(cell.x, cell.y, n, true, kind);
}

bool LogicSolver::FindSingles() {
    for (int b = 0; b < 9; ++b) {
        if (FindSingleIn(StepNode::kBox, b)) {
            return true;
        }
    }
    // Rows and columns alternate: row 0, column 0, row 1, ...
    for (int i = 0; i < 9; ++i) {
        if (FindSingleIn(StepNode::kRow, i) || FindSingleIn(StepNode::kColumn, i)) {
            return true;
        }
    }
    return false;
}

bool LogicSolver::FindHiddenSingleInBox(const uint16_t boxMasks[81]) {
    for (int i = NextSingleOpening(boxMasks, 0, 81); i >= 0;
         i = NextSingleOpening(boxMasks, i + 1, 81)) {
        const int n = i / 9;
        const GridCell cell = CellOfUnit(StepNode::kBox, i % 9, T.OnlyRemaining(boxMasks[i]));
        // No record of its own: the placement's walk finds the box's ELIMINATION steps.
        if (PassesCellFilter(cell.x, cell.y) &&
            PlaceValue(cell.x, cell.y, n, true, StepNode::kBox)) {
            return true;
        }
    }
    return false;
}

// REDUCTION of number n in line u of the kind (row or column), on the given line masks.
bool LogicSolver::FindReductionIn(int kind, int u, int n, const uint16_t lineMasks[81]) {
    const int p = T.OnlyRemaining(lineMasks[n * 9 + u]);
    if (p < 0) {
        return false;
    }
    const GridCell cell = CellOfUnit(kind, u, p);
    if (!PassesCellFilter(cell.x, cell.y)) {
        return false;
    }
    Record(StepNode::kReduction, kind, u, 511 - (1 << p), n);
    return PlaceValue(cell.x, cell.y, n, true, kind);
}

bool LogicSolver::FindReduction(const uint16_t rowMasks[81], const uint16_t columnMasks[81]) {
    // In the order of the masks, a row before the column of the same number and index.
    int row = NextSingleOpening(rowMasks, 0, 81);
    int column = NextSingleOpening(columnMasks, 0, 81);
    while (row >= 0 || column >= 0) {
        if (row >= 0 && (column < 0 || row <= column)) {
            if (FindReductionIn(StepNode::kRow, row % 9, row / 9, rowMasks)) {
                return true;
            }
            row = NextSingleOpening(rowMasks, row + 1, 81);
        } else {
            if (FindReductionIn(StepNode::kColumn, column % 9, column / 9, columnMasks)) {
                return true;
            }
            column = NextSingleOpening(columnMasks, column + 1, 81);
        }
    }
    return false;
}

bool LogicSolver::FindNakedSingle() {
    const uint16_t* cells = Masks().m_workingCellMasks;
    for (int c = NextSingleOpening(cells, 0, 81); c >= 0; c = NextSingleOpening(cells, c + 1, 81)) {
        const int x = c / 9;
        const int y = c % 9;
        if (PassesCellFilter(x, y) &&
            PlaceValue(x, y, T.OnlyRemaining(cells[c]), false, StepNode::kBox)) {
            return true;
        }
    }
    return false;
}

bool LogicSolver::FindProjection() {
    for (int n = 0; n < 9; ++n) {
        if (FindProjectionInBoxes(n) || FindProjectionInLines(StepNode::kRow, n) ||
            FindProjectionInLines(StepNode::kColumn, n)) {
            return true;
        }
    }
    return false;
}

// A number confined to one row or column of a box leaves the rest of that line.
bool LogicSolver::FindProjectionInBoxes(int n) {
    SolverMasks& masks = Masks();
    for (int b = 0; b < 9; ++b) {
        const uint16_t m = masks.m_workingBoxMasks[n * 9 + b];
        const CandidateTables::BoxLine& pattern = T.BoxLinePattern(m);
        if (pattern.m_kind == 0) {
            continue;
        }
        // The line (a row for pattern kind 1, a column for 2), the box's first position on
        // it, and the box's row or column offset on which the number is confined.
        const bool row = pattern.m_kind == 1;
        const int kind = row ? StepNode::kRow : StepNode::kColumn;
        const int offset = row ? pattern.m_rowOffset : pattern.m_columnOffset;
        const int line = row ? (b / 3) * 3 + offset : (b % 3) * 3 + offset;
        const int start = row ? (b % 3) * 3 : (b / 3) * 3;
        // The line's cells outside the box that still allow n; most patterns found again in
        // a later pass of the step have none left.
        const uint16_t bit = static_cast<uint16_t>(1 << n);
        uint16_t* cells = masks.m_workingCellMasks;
        unsigned open = 0;
        for (int p = 0; p < 9; ++p) {
            const int c = row ? p * 9 + line : line * 9 + p;
            open |= static_cast<unsigned>((cells[c] & bit) == 0) << p;
        }
        open &= 511 & ~(7u << start);
        if (open == 0) {
            continue;
        }
        for (unsigned left = open; left != 0; left &= left - 1) {
            const int p = std::countr_zero(left);
            cells[row ? p * 9 + line : line * 9 + p] |= bit;
        }
        StepNode* record = Pool().Allocate();
        record->MarkUnit(kind, line, open);
        // The other two boxes of the band (or stack) lose the number on that row (or column).
        for (int k = 0; k < 3; ++k) {
            const int other = row ? (b / 3) * 3 + k : k * 3 + b % 3;
            if (other != b) {
                masks.m_workingBoxMasks[n * 9 + other] |= row ? 7 << (3 * offset) : 73 << offset;
            }
        }
        uint16_t* lineMasks = masks.WorkingUnitMasks(kind);
        uint16_t* crossMasks = masks.WorkingUnitMasks(row ? StepNode::kColumn : StepNode::kRow);
        for (int p = 0; p < 9; ++p) {
            if (p < start || p >= start + 3) {
                crossMasks[n * 9 + p] |= 1 << line;
            }
        }
        lineMasks[n * 9 + line] |= 511 & ~(7 << start);
        record->m_type = StepNode::kProjection;
        record->m_kind = kind;
        record->m_a1 = static_cast<int16_t>(m);
        record->m_b1 = static_cast<int16_t>(b);
        record->m_number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

// A row (or column) whose positions for n lie in one box claims n there: the box's other
// rows (or columns) lose it.
bool LogicSolver::FindProjectionInLines(int kind, int n) {
    SolverMasks& masks = Masks();
    const uint16_t* lineMasks = masks.WorkingUnitMasks(kind);
    for (int u = 0; u < 9; ++u) {
        const CandidateTables::LineThird& pattern = T.LineThirdPattern(lineMasks[n * 9 + u]);
        if (pattern.m_kind != 3) {
            continue;
        }
        const GridCell first = CellOfUnit(kind, u, pattern.m_start);
        const int x0 = first.x / 3 * 3;
        const int y0 = first.y / 3 * 3;
        const int b = 3 * (y0 / 3) + x0 / 3;
        // The box's cells off the line that still allow n, by box position.
        unsigned open = 0;
        for (int q = 0; q < 9; ++q) {
            open |= static_cast<unsigned>(masks.IsPossible(x0 + q % 3, y0 + q / 3, n)) << q;
        }
        open &= kind == StepNode::kRow ? ~(7u << (3 * (u - y0))) : ~(0x49u << (u - x0));
        if (open == 0) {
            continue;
        }
        for (unsigned left = open; left != 0; left &= left - 1) {
            const int q = std::countr_zero(left);
            masks.Exclude(x0 + q % 3, y0 + q / 3, n);
        }
        StepNode* record = Pool().Allocate();
        record->MarkUnit(StepNode::kBox, b, open);
        record->m_type = StepNode::kProjection;
        record->m_kind = StepNode::kBox;
        record->m_a1 = static_cast<int16_t>(masks.m_workingBoxMasks[n * 9 + b]);
        record->m_b1 = static_cast<int16_t>(b);
        record->m_number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

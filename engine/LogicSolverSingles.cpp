// The simple techniques: SINGLE, the hidden single in a box, REDUCTION, the naked single and
// PROJECTION. The first four place through PlaceValue, which in rating mode may decline; the
// search then goes on as if nothing had been found.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

namespace {

const CandidateTables& T = g_candidateTables;

// The one number 0..8 that none of the nine values holds, or -1.
int MissingNumber(const int16_t* values, int x0, int y0, int dx, int dy, bool box) {
    int present = 0;
    for (int k = 0; k < 9; ++k) {
        const int x = box ? x0 + k / 3 : x0 + k * dx;
        const int y = box ? y0 + k % 3 : y0 + k * dy;
        const int v = values[x * 9 + y];
        if (v >= 1 && v <= 9) {
            present |= 1 << (v - 1);
        }
    }
    return T.OnlyRemaining(present);
}

} // namespace

bool LogicSolver::FindSingles() {
    SolverMasks& masks = Masks();
    const int16_t* values = m_state.m_values;
    for (int b = 0; b < 9; ++b) {
        const int p = T.OnlyRemaining(masks.m_boxFill[b]);
        if (p < 0) {
            continue;
        }
        const int x = (b % 3) * 3 + p % 3;
        const int y = (b / 3) * 3 + p / 3;
        const int n = MissingNumber(values, (b % 3) * 3, (b / 3) * 3, 0, 0, true);
        if (n < 0 || !PassesCellFilter(x, y)) {
            continue;
        }
        StepNode* record = Pool().Allocate();
        record->m_type = StepNode::kSingle;
        record->m_kind = StepNode::kBox;
        record->m_b1 = static_cast<int16_t>(b);
        record->m_a1 = static_cast<int16_t>(masks.m_boxFill[b]);
        record->m_number = static_cast<int16_t>(n);
        if (PlaceValue(x, y, n, true, StepNode::kBox)) {
            return true;
        }
    }
    // Rows and columns alternate: row 0, column 0, row 1, ...
    for (int i = 0; i < 9; ++i) {
        const int x = T.OnlyRemaining(masks.m_rowFill[i]);
        if (x >= 0) {
            const int n = MissingNumber(values, 0, i, 1, 0, false);
            if (n >= 0 && PassesCellFilter(x, i)) {
                StepNode* record = Pool().Allocate();
                record->m_type = StepNode::kSingle;
                record->m_kind = StepNode::kRow;
                record->m_b1 = static_cast<int16_t>(i);
                record->m_a1 = static_cast<int16_t>(masks.m_rowFill[i]);
                record->m_number = static_cast<int16_t>(n);
                if (PlaceValue(x, i, n, true, StepNode::kRow)) {
                    return true;
                }
            }
        }
        const int y = T.OnlyRemaining(masks.m_columnFill[i]);
        if (y >= 0) {
            const int n = MissingNumber(values, i, 0, 0, 1, false);
            if (n >= 0 && PassesCellFilter(i, y)) {
                StepNode* record = Pool().Allocate();
                record->m_type = StepNode::kSingle;
                record->m_kind = StepNode::kColumn;
                record->m_b1 = static_cast<int16_t>(i);
                record->m_a1 = static_cast<int16_t>(masks.m_columnFill[i]);
                record->m_number = static_cast<int16_t>(n);
                if (PlaceValue(i, y, n, true, StepNode::kColumn)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool LogicSolver::FindHiddenSingleInBox(const uint16_t boxMasks[81]) {
    for (int n = 0; n < 9; ++n) {
        for (int b = 0; b < 9; ++b) {
            const int p = T.OnlyRemaining(boxMasks[n * 9 + b]);
            if (p < 0) {
                continue;
            }
            const int x = (b % 3) * 3 + p % 3;
            const int y = (b / 3) * 3 + p / 3;
            // No record of its own: the placement's walk finds the box's ELIMINATION steps.
            if (PassesCellFilter(x, y) && PlaceValue(x, y, n, true, StepNode::kBox)) {
                return true;
            }
        }
    }
    return false;
}

bool LogicSolver::FindReduction(const uint16_t rowMasks[81], const uint16_t columnMasks[81]) {
    for (int n = 0; n < 9; ++n) {
        for (int u = 0; u < 9; ++u) {
            const int x = T.OnlyRemaining(rowMasks[n * 9 + u]);
            if (x >= 0 && PassesCellFilter(x, u)) {
                StepNode* record = Pool().Allocate();
                record->m_type = StepNode::kReduction;
                record->m_kind = StepNode::kRow;
                record->m_b1 = static_cast<int16_t>(u);
                record->m_a1 = static_cast<int16_t>(511 - (1 << x));
                record->m_number = static_cast<int16_t>(n);
                if (PlaceValue(x, u, n, true, StepNode::kRow)) {
                    return true;
                }
            }
            const int y = T.OnlyRemaining(columnMasks[n * 9 + u]);
            if (y >= 0 && PassesCellFilter(u, y)) {
                StepNode* record = Pool().Allocate();
                record->m_type = StepNode::kReduction;
                record->m_kind = StepNode::kColumn;
                record->m_b1 = static_cast<int16_t>(u);
                record->m_a1 = static_cast<int16_t>(511 - (1 << y));
                record->m_number = static_cast<int16_t>(n);
                if (PlaceValue(u, y, n, true, StepNode::kColumn)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool LogicSolver::FindNakedSingle() {
    const uint16_t* cells = Masks().m_workingCellMasks;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int n = T.OnlyRemaining(cells[x * 9 + y]);
            if (n >= 0 && PassesCellFilter(x, y) && PlaceValue(x, y, n, false, StepNode::kBox)) {
                return true;
            }
        }
    }
    return false;
}

bool LogicSolver::FindProjection() {
    for (int n = 0; n < 9; ++n) {
        if (FindProjectionInBoxes(n) || FindProjectionInRows(n) || FindProjectionInColumns(n)) {
            return true;
        }
    }
    return false;
}

// A number confined to one row or column of a box leaves the rest of that line.
bool LogicSolver::FindProjectionInBoxes(int n) {
    SolverMasks& masks = Masks();
    for (int b = 0; b < 9; ++b) {
        const int x0 = (b % 3) * 3;
        const int y0 = (b / 3) * 3;
        const uint16_t m = masks.m_workingBoxMasks[n * 9 + b];
        const CandidateTables::BoxLine& pattern = T.BoxLinePattern(m);
        if (pattern.m_kind == 0) {
            continue;
        }
        StepNode* record = Pool().Allocate();
        bool changed = false;
        if (pattern.m_kind == 1) {
            const int r = pattern.m_rowOffset;
            const int y = y0 + r;
            for (int x = 0; x < 9; ++x) {
                if ((x < x0 || x >= x0 + 3) && masks.IsPossible(x, y, n)) {
                    masks.m_workingCellMasks[x * 9 + y] |= 1 << n;
                    record->MarkCell(x, y);
                    changed = true;
                }
            }
            if (!changed) {
                Pool().Release(record);
                continue;
            }
            record->m_kind = StepNode::kRow;
            for (int k = 0; k < 3; ++k) {
                const int other = (b / 3) * 3 + k;
                if (other != b) {
                    masks.m_workingBoxMasks[n * 9 + other] |= 7 << (3 * r);
                }
            }
            for (int x = 0; x < 9; ++x) {
                if (x < x0 || x >= x0 + 3) {
                    masks.m_workingColumnMasks[n * 9 + x] |= 1 << y;
                }
            }
            masks.m_workingRowMasks[n * 9 + y] |= 511 & ~(7 << x0);
        } else {
            const int c = pattern.m_columnOffset;
            const int x = x0 + c;
            for (int y = 0; y < 9; ++y) {
                if ((y < y0 || y >= y0 + 3) && masks.IsPossible(x, y, n)) {
                    masks.m_workingCellMasks[x * 9 + y] |= 1 << n;
                    record->MarkCell(x, y);
                    changed = true;
                }
            }
            if (!changed) {
                Pool().Release(record);
                continue;
            }
            record->m_kind = StepNode::kColumn;
            for (int k = 0; k < 3; ++k) {
                const int other = k * 3 + b % 3;
                if (other != b) {
                    masks.m_workingBoxMasks[n * 9 + other] |= 73 << c;
                }
            }
            masks.m_workingColumnMasks[n * 9 + x] |= 511 & ~(7 << y0);
            for (int y = 0; y < 9; ++y) {
                if (y < y0 || y >= y0 + 3) {
                    masks.m_workingRowMasks[n * 9 + y] |= 1 << x;
                }
            }
        }
        record->m_type = StepNode::kProjection;
        record->m_a1 = static_cast<int16_t>(m);
        record->m_b1 = static_cast<int16_t>(b);
        record->m_number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

// A row whose positions for n lie in one box claims n there: the box's other rows lose it.
bool LogicSolver::FindProjectionInRows(int n) {
    SolverMasks& masks = Masks();
    for (int y = 0; y < 9; ++y) {
        const CandidateTables::LineThird& pattern =
            T.LineThirdPattern(masks.m_workingRowMasks[n * 9 + y]);
        if (pattern.m_kind != 3) {
            continue;
        }
        const int t = pattern.m_start;
        const int b = 3 * (y / 3) + t / 3;
        const int y0 = y / 3 * 3;
        StepNode* record = Pool().Allocate();
        bool changed = false;
        for (int x = t; x < t + 3; ++x) {
            for (int cy = y0; cy < y0 + 3; ++cy) {
                if (cy != y && masks.IsPossible(x, cy, n)) {
                    masks.Exclude(x, cy, n);
                    record->MarkCell(x, cy);
                    changed = true;
                }
            }
        }
        if (!changed) {
            Pool().Release(record);
            continue;
        }
        record->m_type = StepNode::kProjection;
        record->m_kind = StepNode::kBox;
        record->m_a1 = static_cast<int16_t>(masks.m_workingBoxMasks[n * 9 + b]);
        record->m_b1 = static_cast<int16_t>(b);
        record->m_number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

bool LogicSolver::FindProjectionInColumns(int n) {
    SolverMasks& masks = Masks();
    for (int x = 0; x < 9; ++x) {
        const CandidateTables::LineThird& pattern =
            T.LineThirdPattern(masks.m_workingColumnMasks[n * 9 + x]);
        if (pattern.m_kind != 3) {
            continue;
        }
        const int t = pattern.m_start;
        const int b = 3 * (t / 3) + x / 3;
        const int x0 = x / 3 * 3;
        StepNode* record = Pool().Allocate();
        bool changed = false;
        for (int cx = x0; cx < x0 + 3; ++cx) {
            if (cx == x) {
                continue;
            }
            for (int y = t; y < t + 3; ++y) {
                if (masks.IsPossible(cx, y, n)) {
                    masks.Exclude(cx, y, n);
                    record->MarkCell(cx, y);
                    changed = true;
                }
            }
        }
        if (!changed) {
            Pool().Release(record);
            continue;
        }
        record->m_type = StepNode::kProjection;
        record->m_kind = StepNode::kBox;
        record->m_a1 = static_cast<int16_t>(masks.m_workingBoxMasks[n * 9 + b]);
        record->m_b1 = static_cast<int16_t>(b);
        record->m_number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

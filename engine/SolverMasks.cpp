// Mask upkeep shared by the solver's placements and its techniques.
#include "engine/SolverMasks.h"

#include <cstring>

// Exclusions that Exclude made in the working copy alone are lost here, so they last only until
// the next call.
void SolverMasks::SnapshotCandidates() {
    std::memcpy(m_workingCellMasks, m_baseCellMasks, sizeof m_baseCellMasks);
    std::memcpy(m_workingRowMasks, m_baseRowMasks, sizeof m_baseRowMasks);
    std::memcpy(m_workingColumnMasks, m_baseColumnMasks, sizeof m_baseColumnMasks);
    std::memcpy(m_workingBoxMasks, m_baseBoxMasks, sizeof m_baseBoxMasks);
}

void SolverMasks::MarkPlaced(int x, int y, int n) {
    const int b = 3 * (y / 3) + x / 3;
    const int p = 3 * (y % 3) + x % 3;
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    m_boxFill[b] |= 1 << p;
    m_rowFill[y] |= 1 << x;
    m_columnFill[x] |= 1 << y;
    m_baseCellMasks[x * 9 + y] = 511;
    // A filled cell is no position for any number.
    for (int m = 0; m < 9; ++m) {
        m_baseBoxMasks[m * 9 + b] |= 1 << p;
        m_baseColumnMasks[m * 9 + x] |= 1 << y;
        m_baseRowMasks[m * 9 + y] |= 1 << x;
    }
    // Number n is gone from every cell that sees (x, y).
    uint16_t* boxes = &m_baseBoxMasks[n * 9];
    uint16_t* rows = &m_baseRowMasks[n * 9];
    uint16_t* columns = &m_baseColumnMasks[n * 9];
    // In the box masks, 73 (bits 0, 3 and 6) is one column of a box and 7 is one row. For (4, 7),
    // b is 7: boxes 1, 4 and 7 lose positions 1, 4 and 7 for n, and boxes 6, 7 and 8 lose
    // positions 3, 4 and 5.
    for (int k = 0; k < 3; ++k) {
        boxes[3 * k + b % 3] |= 73 << (x % 3);
        boxes[3 * (b / 3) + k] |= 7 << (3 * (y % 3));
        rows[y0 + k] |= 7 << x0;
        columns[x0 + k] |= 7 << y0;
    }
    for (int k = 0; k < 9; ++k) {
        rows[k] |= 1 << x;
        columns[k] |= 1 << y;
    }
    // The three units that now hold n must show no open position for it, or a scan for single
    // openings could offer n there again.
    boxes[b] = 511;
    rows[y] = 511;
    columns[x] = 511;
}

void SolverMasks::Exclude(int x, int y, int n) {
    m_workingCellMasks[x * 9 + y] |= 1 << n;
    m_workingRowMasks[n * 9 + y] |= 1 << x;
    m_workingColumnMasks[n * 9 + x] |= 1 << y;
    m_workingBoxMasks[n * 9 + 3 * (y / 3) + x / 3] |= 1 << (3 * (y % 3) + x % 3);
}

// The nine boxes cover all 81 cells, so the row and column fills need no test.
bool SolverMasks::Complete() const {
    for (uint16_t fill : m_boxFill) {
        if (fill != 511) {
            return false;
        }
    }
    return true;
}

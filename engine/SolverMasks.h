// The logic solver's candidate masks, each in a base and a working copy.
//
// Cell masks are indexed x*9 + y; row, column and box masks n*9 + unit for number n (0..8)
// and hold excluded positions (row: column x; column: row y; box: 3*(y%3) + x%3). The base
// copy reflects only the placed numbers and the ELIMINATION steps; the techniques exclude in
// the working copy, and every exclusion of n from (x, y) lands in all four working views.
// The fill masks have a bit set for every filled position of a unit.
#pragma once

#include <cstdint>

#include "engine/StepNode.h"

// Unit geometry shared by the techniques: the cell at position p of unit u of a kind
// (StepNode::kRow: row u, position the column; kColumn: column u, position the row; kBox:
// box u, position 3*(y%3) + x%3).
struct GridCell {
    int x;
    int y;
};

inline GridCell CellOfUnit(int kind, int u, int p) {
    if (kind == StepNode::kRow) {
        return {p, u};
    }
    if (kind == StepNode::kColumn) {
        return {u, p};
    }
    return {(u % 3) * 3 + p % 3, (u / 3) * 3 + p / 3};
}

struct SolverMasks {
    // Working copy := base copy.
    void SnapshotCandidates();
    // Base row, column, box and fill masks for number n placed at (x, y); the base cell
    // masks are the ELIMINATION steps' business.
    void MarkPlaced(int x, int y, int n);

    bool IsPossible(int x, int y, int n) const {
        return !((m_workingCellMasks[x * 9 + y] >> n) & 1);
    }
    // Excludes n from (x, y) in all four working views.
    void Exclude(int x, int y, int n);
    bool Complete() const;

    // The fill masks and the working unit masks of a unit kind.
    const uint16_t* Fill(int kind) const {
        return kind == StepNode::kBox   ? m_boxFill
               : kind == StepNode::kRow ? m_rowFill
                                        : m_columnFill;
    }
    uint16_t* WorkingUnitMasks(int kind) {
        return kind == StepNode::kBox   ? m_workingBoxMasks
               : kind == StepNode::kRow ? m_workingRowMasks
                                        : m_workingColumnMasks;
    }

    uint16_t m_baseCellMasks[81];
    uint16_t m_baseRowMasks[81];
    uint16_t m_baseColumnMasks[81];
    uint16_t m_baseBoxMasks[81];
    uint16_t m_workingCellMasks[81];
    uint16_t m_workingRowMasks[81];
    uint16_t m_workingColumnMasks[81];
    uint16_t m_workingBoxMasks[81];
    uint16_t m_rowFill[9];
    uint16_t m_columnFill[9];
    uint16_t m_boxFill[9];
};

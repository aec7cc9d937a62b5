// The logic solver's candidate masks, each in a base and a working copy.
//
// Cell masks are indexed x*9 + y; row, column and box masks n*9 + unit for number n (0..8)
// and hold excluded positions (row: column x; column: row y; box: 3*(y%3) + x%3). The base
// copy reflects only the placed numbers and the ELIMINATION steps; the techniques exclude in
// the working copy, and every exclusion of n from (x, y) lands in all four working views.
// The fill masks have a bit set for every filled position of a unit.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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

// The masks of masks[0..count) that leave exactly one of their nine positions open, four at a
// time in the lanes of a 64-bit word: bit 16*k of the result for masks[k].
inline uint64_t SingleOpenLanes(uint64_t lanes) {
    constexpr uint64_t kNine = 0x01FF01FF01FF01FFull;
    constexpr uint64_t kOne = 0x0001000100010001ull;
    constexpr uint64_t kHigh = 0x8000800080008000ull;
    const uint64_t open = ~lanes & kNine;
    // Within each lane, as neither step carries into the next: open & (open - 1), and whether
    // open and that are zero.
    const uint64_t rest = open & ((open | kHigh) - kOne) & kNine;
    const uint64_t someOpen = (open + (kHigh - kOne)) & kHigh;
    const uint64_t moreOpen = (rest + (kHigh - kOne)) & kHigh;
    return (someOpen & ~moreOpen) >> 15;
}

// The first index i >= from below count whose mask leaves exactly one position open, or -1.
// Four masks a step, as a scan that finds none passes over every mask.
inline int NextSingleOpening(const uint16_t* masks, int from, int count) {
    // The lanes are read straight from memory: masks[i + k] must land in lane k.
    static_assert(std::endian::native == std::endian::little,
                  "the four masks of a word are taken in little-endian lanes");
    int i = from;
    for (; i + 4 <= count; i += 4) {
        uint64_t lanes;
        std::memcpy(&lanes, masks + i, sizeof lanes);
        if (const uint64_t hits = SingleOpenLanes(lanes); hits != 0) {
            return i + std::countr_zero(hits) / 16;
        }
    }
    for (; i < count; ++i) {
        const unsigned open = ~masks[i] & 511u;
        if (open != 0 && (open & (open - 1)) == 0) {
            return i;
        }
    }
    return -1;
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

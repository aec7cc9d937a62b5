// The solver's state operations: reset from the values, the ELIMINATION steps of placed
// numbers, and recording, scoring and applying placements.
#include "engine/LogicSolver.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"

#include <bit>

LogicSolver::LogicSolver() : m_context(&SolverContext::Shared()), m_scrambleCells(g_cellStates) {}

LogicSolver::LogicSolver(SolverContext& context)
    : m_context(&context), m_scrambleCells(g_cellStates) {}

bool LogicSolver::PassesCellFilter(int x, int y) const {
    if (m_state.m_ratingMode && m_scrambleCells[x * 9 + y].m_tier >= 2) {
        return false;
    }
    if (m_state.m_targetCellMode && (x != m_state.m_targetX || y != m_state.m_targetY)) {
        return false;
    }
    return true;
}

void LogicSolver::Reset() {
    SolverMasks& masks = Masks();
    for (int u = 0; u < 9; ++u) {
        masks.m_rowFill[u] = 0;
        masks.m_columnFill[u] = 0;
        masks.m_boxFill[u] = 0;
    }
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (m_state.m_values[x * 9 + y] != 0) {
                masks.m_columnFill[x] |= 1 << y;
                masks.m_rowFill[y] |= 1 << x;
                masks.m_boxFill[3 * (y / 3) + x / 3] |= 1 << (3 * (y % 3) + x % 3);
                masks.m_baseCellMasks[x * 9 + y] = 511;
            } else {
                masks.m_baseCellMasks[x * 9 + y] = 0;
            }
        }
    }
    for (int n = 0; n < 9; ++n) {
        for (int u = 0; u < 9; ++u) {
            masks.m_baseRowMasks[n * 9 + u] = masks.m_rowFill[u];
            masks.m_baseColumnMasks[n * 9 + u] = masks.m_columnFill[u];
            masks.m_baseBoxMasks[n * 9 + u] = masks.m_boxFill[u];
        }
    }
    Pool().Clear();
    // Every box step before any line step, so that a line's ELIMINATION record holds only
    // the cells its boxes left.
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            EliminateInBox(x, y, m_state.m_values[x * 9 + y] - 1);
        }
    }
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int n = m_state.m_values[x * 9 + y] - 1;
            EliminateInLines(x, y, n);
            if (n >= 0) {
                MarkPlaced(x, y, n);
            }
        }
    }
    SnapshotCandidates();
}

// The ELIMINATION steps first exclude n from all their cells without branching on each, noting
// which cells still allowed it, and then mark those on the record.
void LogicSolver::EliminateInBox(int x, int y, int n) {
    if (n < 0) {
        return;
    }
    uint16_t* cells = Masks().m_baseCellMasks;
    const uint16_t bit = static_cast<uint16_t>(1 << n);
    StepNode* record = Pool().Allocate();
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    // Bit 3*(cy-y0) + (cx-x0) for each cell of the box that still allowed n.
    unsigned open = 0;
    for (int cx = x0; cx < x0 + 3; ++cx) {
        for (int cy = y0; cy < y0 + 3; ++cy) {
            uint16_t& mask = cells[cx * 9 + cy];
            open |= static_cast<unsigned>((mask & bit) == 0) << (3 * (cy - y0) + cx - x0);
            mask |= bit;
        }
    }
    if (open == 0) {
        Pool().Release(record);
        return;
    }
    for (; open != 0; open &= open - 1) {
        const int p = std::countr_zero(open);
        record->MarkCell(x0 + p % 3, y0 + p / 3);
    }
    record->m_type = StepNode::kElimination;
    record->m_kind = StepNode::kBox;
    record->m_b1 = static_cast<int16_t>(3 * (y / 3) + x / 3);
    record->m_a1 = static_cast<int16_t>(511 - (1 << (3 * (y % 3) + x % 3)));
    record->m_number = static_cast<int16_t>(n);
}

bool LogicSolver::EliminateInLines(int x, int y, int n) {
    if (n < 0) {
        return false;
    }
    uint16_t* cells = Masks().m_baseCellMasks;
    const uint16_t bit = static_cast<uint16_t>(1 << n);
    // The row, then the column; bit k of open for the k-th cell of the line that allowed n.
    StepNode* record = Pool().Allocate();
    unsigned open = 0;
    for (int cx = 0; cx < 9; ++cx) {
        uint16_t& mask = cells[cx * 9 + y];
        open |= static_cast<unsigned>((mask & bit) == 0) << cx;
        mask |= bit;
    }
    if (open != 0) {
        for (; open != 0; open &= open - 1) {
            record->MarkCell(std::countr_zero(open), y);
        }
        record->m_type = StepNode::kElimination;
        record->m_kind = StepNode::kRow;
        record->m_b1 = static_cast<int16_t>(y);
        record->m_a1 = static_cast<int16_t>(511 - (1 << x));
        record->m_number = static_cast<int16_t>(n);
    } else {
        Pool().Release(record);
    }

    record = Pool().Allocate();
    open = 0;
    for (int cy = 0; cy < 9; ++cy) {
        uint16_t& mask = cells[x * 9 + cy];
        open |= static_cast<unsigned>((mask & bit) == 0) << cy;
        mask |= bit;
    }
    const bool changed = open != 0;
    if (changed) {
        for (; open != 0; open &= open - 1) {
            record->MarkCell(x, std::countr_zero(open));
        }
        record->m_type = StepNode::kElimination;
        record->m_kind = StepNode::kColumn;
        record->m_b1 = static_cast<int16_t>(x);
        record->m_a1 = static_cast<int16_t>(511 - (1 << y));
        record->m_number = static_cast<int16_t>(n);
    } else {
        Pool().Release(record);
    }
    return changed;
}

namespace {

struct Tier {
    int32_t tier;
    int32_t points;
    bool accepted;
};

// The Scramble tier of a cell placed now: the hardest technique the run has counted so far.
bool TierFor(const RatingRecord& r, Tier& out) {
    if (r.m_colours) {
        out = {9, 1500, true};
    } else if (r.m_jellyfish) {
        out = {9, 1200, true};
    } else if (r.m_swordfish || r.m_quadPlus) {
        out = {9, 1000, true};
    } else if (r.m_xWing || r.m_xyWing) {
        out = {8, 500, false};
    } else if (r.m_triples) {
        out = {7, 300, false};
    } else if (r.m_reductions) {
        out = {6, 200, false};
    } else if (r.m_pairs || r.m_projections) {
        out = {5, 100, false};
    } else if (r.m_isolations) {
        out = {4, 50, false};
    } else if (r.m_eliminations) {
        out = {3, 20, false};
    } else if (r.m_singles) {
        out = {2, 10, false};
    } else {
        return false;
    }
    return true;
}

} // namespace

bool LogicSolver::PlaceValue(int x, int y, int n, bool hidden, int kind) {
    StepNodePool& pool = Pool();
    StepNode* record = pool.Allocate();
    record->m_type = StepNode::kPlacement;
    record->m_a1 = static_cast<int16_t>(511 - (1 << (3 * (y % 3) + x % 3)));
    record->m_flag = hidden ? 1 : 0;
    record->m_kind = kind;
    record->m_b1 = static_cast<int16_t>(3 * (y / 3) + x / 3);
    record->m_number = static_cast<int16_t>(n);
    pool.SetLastPlacement(record);

    if (!m_state.m_ratingMode) {
        m_state.m_values[x * 9 + y] = static_cast<int16_t>(n + 1);
        return true;
    }

    ApplyPlacement(m_state.m_rating);
    ++m_state.m_ratedPlacements;
    Tier tier{0, 0, false};
    if (TierFor(m_state.m_rating, tier)) {
        m_scrambleCells[x * 9 + y].m_tier = tier.tier;
        m_scrambleCells[x * 9 + y].m_points = tier.points;
    }
    if (tier.accepted) {
        return true;
    }
    // Declined: the technique searches on, so its singles and reductions must not be
    // walked by the next placement it finds.
    pool.Release(record);
    for (StepNode* r = pool.Head(); r != nullptr;) {
        StepNode* older = r->m_back;
        if (r->m_type == StepNode::kSingle || r->m_type == StepNode::kReduction) {
            pool.Release(r);
        }
        r = older;
    }
    return false;
}

int32_t LogicSolver::ApplyPlacement(RatingRecord& rating) {
    StepNode* placement = Pool().LastPlacement();
    if (placement == nullptr) {
        return 0;
    }
    if (m_carried != nullptr) {
        // In a run only walks mark records, and each noted what it marked.
        m_carried->ClearWalkMarks();
    } else if (placement == Pool().Head()) {
        // Nothing is newer than the placement: every active record is to be cleared.
        Pool().ClearWalkMarks();
    } else {
        for (StepNode* r = placement; r != nullptr; r = r->m_back) {
            r->m_used = 0;
            r->m_visited = 0;
        }
    }
    const int32_t score = placement->ScoreChain(rating, m_carried);
    if (m_state.m_ratingMode) {
        return score;
    }
    const int p = g_candidateTables.OnlyRemaining(static_cast<uint16_t>(placement->m_a1));
    const int b = placement->m_b1;
    const int n = placement->m_number;
    const int x = (b % 3) * 3 + p % 3;
    const int y = (b / 3) * 3 + p / 3;
    EliminateInBox(x, y, n);
    EliminateInLines(x, y, n);
    MarkPlaced(x, y, n);
    return score;
}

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

// The ELIMINATION record of n in unit u of a kind, for the positions in open that still
// allowed it; none when open is empty. a1 is the unit's mask without the placed cell.
void LogicSolver::RecordElimination(int kind, int u, int a1, int n, unsigned open) {
    if (open == 0) {
        return;
    }
    StepNode* record = Pool().Allocate();
    record->MarkUnit(kind, u, open);
    record->m_type = StepNode::kElimination;
    record->m_kind = kind;
    record->m_b1 = static_cast<int16_t>(u);
    record->m_a1 = static_cast<int16_t>(a1);
    record->m_number = static_cast<int16_t>(n);
}

// The ELIMINATION steps first exclude n from all their cells without branching on each, noting
// which cells still allowed it, and then record those.
void LogicSolver::EliminateInBox(int x, int y, int n) {
    if (n < 0) {
        return;
    }
    uint16_t* cells = Masks().m_baseCellMasks;
    const uint16_t bit = static_cast<uint16_t>(1 << n);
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
    RecordElimination(StepNode::kBox, 3 * (y / 3) + x / 3, 511 - (1 << (3 * (y % 3) + x % 3)), n,
                      open);
}

bool LogicSolver::EliminateInLines(int x, int y, int n) {
    if (n < 0) {
        return false;
    }
    uint16_t* cells = Masks().m_baseCellMasks;
    const uint16_t bit = static_cast<uint16_t>(1 << n);
    // The row, then the column; bit k of open for the k-th cell of the line that allowed n.
    unsigned open = 0;
    for (int cx = 0; cx < 9; ++cx) {
        uint16_t& mask = cells[cx * 9 + y];
        open |= static_cast<unsigned>((mask & bit) == 0) << cx;
        mask |= bit;
    }
    RecordElimination(StepNode::kRow, y, 511 - (1 << x), n, open);
    open = 0;
    for (int cy = 0; cy < 9; ++cy) {
        uint16_t& mask = cells[x * 9 + cy];
        open |= static_cast<unsigned>((mask & bit) == 0) << cy;
        mask |= bit;
    }
    RecordElimination(StepNode::kColumn, x, 511 - (1 << y), n, open);
    return open != 0;
}

// Once every number placed so far has had its ELIMINATION steps and MarkPlaced, a unit mask of n
// holds exactly the positions whose cells have lost n: the cells still allowing n can be read
// from the unit masks. The row and column leave out the box's cells, which the box step takes.
void LogicSolver::EliminatePlaced(int x, int y, int n) {
    SolverMasks& masks = Masks();
    uint16_t* cells = masks.m_baseCellMasks;
    const uint16_t bit = static_cast<uint16_t>(1 << n);
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    const int b = 3 * (y / 3) + x / 3;
    const unsigned boxOpen = ~masks.m_baseBoxMasks[n * 9 + b] & 511;
    const unsigned rowOpen = ~masks.m_baseRowMasks[n * 9 + y] & 511 & ~(7u << x0);
    const unsigned columnOpen = ~masks.m_baseColumnMasks[n * 9 + x] & 511 & ~(7u << y0);
    for (int k = 0; k < 9; ++k) {
        cells[k * 9 + y] |= bit;
        cells[x * 9 + k] |= bit;
        cells[(x0 + k % 3) * 9 + y0 + k / 3] |= bit;
    }
    RecordElimination(StepNode::kBox, b, 511 - (1 << (3 * (y % 3) + x % 3)), n, boxOpen);
    RecordElimination(StepNode::kRow, y, 511 - (1 << x), n, rowOpen);
    RecordElimination(StepNode::kColumn, x, 511 - (1 << y), n, columnOpen);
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
    EliminatePlaced(x, y, n);
    MarkPlaced(x, y, n);
    return score;
}

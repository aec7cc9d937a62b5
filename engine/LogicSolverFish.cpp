// The fish: for one number, k lines whose remaining positions lie in exactly k cross lines
// own the number in those cross lines, so every other line loses it there. XWING is k = 2
// on two lines with the same two positions; SWORDFISH k = 3 and JELLYFISH k = 4.
//
// The larger fish search columns before rows for each number, and a combination that
// covers k cross lines but removes nothing gives up the rest of its last line's choices:
// generated boards depend on both.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

namespace {

const CandidateTables& T = g_candidateTables;

} // namespace

struct LogicSolver::FishSearch {
    int n;
    int kind;
    int size;
    const uint16_t* lines; // the working masks of the lines' kind, indexed n*9 + line
    int eligible[9];
    int eligibleCount;
    int chosen[9]; // the first size entries are the chosen lines
};

bool LogicSolver::FindXWingRows() {
    return FindXWing(StepNode::kRow);
}

bool LogicSolver::FindXWingColumns() {
    return FindXWing(StepNode::kColumn);
}

bool LogicSolver::FindXWing(int kind) {
    const uint16_t* lines =
        kind == StepNode::kRow ? Masks().m_workingRowMasks : Masks().m_workingColumnMasks;
    for (int n = 0; n < 9; ++n) {
        for (int l = 0; l < 9; ++l) {
            const uint16_t mask = lines[n * 9 + l];
            if (T.RemainingCount(mask) != 2) {
                continue;
            }
            const int c1 = T.LowestRemaining(mask) - 1;
            const int c2 = T.HighestRemaining(mask) - 1;
            for (int m = l + 1; m < 9; ++m) {
                if (lines[n * 9 + m] != mask) {
                    continue;
                }
                // Four corners in one box: the box alone says as much.
                const GridCell corner1 = CellOfUnit(kind, l, c1);
                const GridCell corner2 = CellOfUnit(kind, m, c2);
                if (corner1.x / 3 == corner2.x / 3 && corner1.y / 3 == corner2.y / 3) {
                    continue;
                }
                StepNode* record = Pool().Allocate();
                bool changed = false;
                for (int v = 0; v < 9; ++v) {
                    if (v != l && v != m) {
                        changed |= ExcludeFromLine(record, kind, v, c1, n);
                        changed |= ExcludeFromLine(record, kind, v, c2, n);
                    }
                }
                if (!changed) {
                    Pool().Release(record);
                    continue;
                }
                record->m_type = StepNode::kXWing;
                record->m_kind = kind;
                record->m_a1 = static_cast<int16_t>(mask);
                record->m_b1 = static_cast<int16_t>(l);
                record->m_b2 = static_cast<int16_t>(m);
                record->m_number = static_cast<int16_t>(n);
                return true;
            }
        }
    }
    return false;
}

bool LogicSolver::FindSwordfish() {
    return FindFish(3);
}

bool LogicSolver::FindJellyfish() {
    return FindFish(4);
}

bool LogicSolver::FindFish(int size) {
    SolverMasks& masks = Masks();
    const int kinds[] = {StepNode::kColumn, StepNode::kRow};
    for (int n = 0; n < 9; ++n) {
        for (int kind : kinds) {
            FishSearch search{};
            search.n = n;
            search.kind = kind;
            search.size = size;
            search.lines =
                kind == StepNode::kRow ? masks.m_workingRowMasks : masks.m_workingColumnMasks;
            if (FishLines(search) && FishChoose(search, 0, 0, 511)) {
                return true;
            }
        }
    }
    return false;
}

// The lines holding 2 to size positions of the number; false when fewer than size do.
bool LogicSolver::FishLines(FishSearch& search) const {
    search.eligibleCount = 0;
    for (int l = 0; l < 9; ++l) {
        const int count = T.RemainingCount(search.lines[search.n * 9 + l]);
        if (count >= 2 && count <= search.size) {
            search.eligible[search.eligibleCount++] = l;
        }
    }
    return search.eligibleCount >= search.size;
}

// cover is the AND of the chosen lines' masks: its clear bits are the cross lines covered.
bool LogicSolver::FishChoose(FishSearch& search, int depth, int first, uint16_t cover) {
    const int last = search.size - 1;
    for (int i = first; i <= search.eligibleCount - (search.size - depth); ++i) {
        const int line = search.eligible[i];
        const uint16_t chosen = cover & search.lines[search.n * 9 + line];
        // The cover only grows: past size cross lines no completion can be a fish.
        if (T.RemainingCount(chosen) > search.size) {
            continue;
        }
        search.chosen[depth] = line;
        if (depth < last) {
            if (FishChoose(search, depth + 1, i + 1, chosen)) {
                return true;
            }
        } else if (T.RemainingCount(chosen) == search.size) {
            // A fruitless fish ends this last line's choices, not only this one.
            return ApplyFish(search, chosen);
        }
    }
    return false;
}

bool LogicSolver::ApplyFish(const FishSearch& search, uint16_t cover) {
    StepNode* record = Pool().Allocate();
    bool changed = false;
    for (int v = 0; v < 9; ++v) {
        bool isChosen = false;
        for (int k = 0; k < search.size; ++k) {
            isChosen |= search.chosen[k] == v;
        }
        if (isChosen) {
            continue;
        }
        for (int c = 0; c < 9; ++c) {
            if (!(cover & (1 << c))) {
                changed |= ExcludeFromLine(record, search.kind, v, c, search.n);
            }
        }
    }
    if (!changed) {
        Pool().Release(record);
        return false;
    }
    int16_t* fields[4][2] = {{&record->m_a1, &record->m_b1},
                             {&record->m_a2, &record->m_b2},
                             {&record->m_a3, &record->m_b3},
                             {&record->m_a4, &record->m_b4}};
    for (int k = 0; k < search.size; ++k) {
        const int line = search.chosen[k];
        *fields[k][0] = static_cast<int16_t>(search.lines[search.n * 9 + line]);
        *fields[k][1] = static_cast<int16_t>(line);
    }
    record->m_type = search.size == 3 ? StepNode::kSwordfish : StepNode::kJellyfish;
    record->m_kind = search.kind;
    record->m_union = static_cast<int16_t>(cover);
    record->m_number = static_cast<int16_t>(search.n);
    return true;
}

// Excludes n at cross position c of the line where it is still possible.
bool LogicSolver::ExcludeFromLine(StepNode* record, int kind, int line, int c, int n) {
    const auto [x, y] = CellOfUnit(kind, line, c);
    if (!Masks().IsPossible(x, y, n)) {
        return false;
    }
    Masks().Exclude(x, y, n);
    record->MarkCell(x, y);
    return true;
}

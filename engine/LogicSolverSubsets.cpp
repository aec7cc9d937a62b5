// NRULE: n numbers that can only go into the same n cells of a unit take those cells, so
// every other number leaves them. Subsets are tried as the combinations of 0..8 in
// lexicographic order, boxes before rows before columns.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

namespace {

const CandidateTables& T = g_candidateTables;

} // namespace

struct LogicSolver::NRuleUnit {
    int kind;
    int u;
    uint16_t* masks; // the working masks of the unit's kind, indexed n*9 + unit
    int max;
    int size;
};

bool LogicSolver::FindNRule(int min, int max) {
    return FindNRuleIn(StepNode::kBox, min, max) || FindNRuleIn(StepNode::kRow, min, max) ||
           FindNRuleIn(StepNode::kColumn, min, max);
}

bool LogicSolver::FindNRuleIn(int kind, int min, int max) {
    SolverMasks& masks = Masks();
    const uint16_t* fill = masks.Fill(kind);
    uint16_t* unitMasks = masks.WorkingUnitMasks(kind);
    for (int u = 0; u < 9; ++u) {
        // A subset must be smaller than the unit's empty cells, or it removes nothing.
        const int empty = T.RemainingCount(fill[u]);
        const int top = empty < max + 1 ? empty : max + 1;
        for (int size = min; size < top; ++size) {
            NRuleUnit unit{kind, u, unitMasks, max, size};
            if (NRuleChooseSubset(unit, 0, size, 511, 0)) {
                return true;
            }
        }
    }
    return false;
}

// positions is the AND of the chosen numbers' masks: its clear bits are their union.
bool LogicSolver::NRuleChooseSubset(NRuleUnit& unit, int first, int left, uint16_t positions,
                                    uint16_t numbers) {
    for (int k = first; k <= 9 - left; ++k) {
        const uint16_t mask = unit.masks[k * 9 + unit.u];
        const int count = T.RemainingCount(mask);
        if (mask == 511 || count < 2 || count > unit.max) {
            continue;
        }
        const uint16_t chosenPositions = positions & mask;
        const uint16_t chosenNumbers = numbers | static_cast<uint16_t>(1 << k);
        if (left == 1) {
            if (T.RemainingCount(chosenPositions) == unit.size &&
                ApplyNRule(unit, static_cast<uint16_t>(511 & ~chosenPositions), chosenNumbers)) {
                return true;
            }
        } else if (NRuleChooseSubset(unit, k + 1, left - 1, chosenPositions, chosenNumbers)) {
            return true;
        }
    }
    return false;
}

bool LogicSolver::ApplyNRule(const NRuleUnit& unit, uint16_t positions, uint16_t numbers) {
    SolverMasks& masks = Masks();
    StepNode* record = Pool().Allocate();
    record->m_type = StepNode::kNRule;
    record->m_kind = unit.kind;
    record->m_b1 = static_cast<int16_t>(unit.u);
    record->m_a1 = static_cast<int16_t>(positions);
    record->m_number = static_cast<int16_t>(numbers);

    bool changed = false;
    for (int k = 0; k < 9; ++k) {
        uint16_t& mask = unit.masks[k * 9 + unit.u];
        if (!(numbers & (1 << k)) && (mask & positions) != positions) {
            mask |= positions;
            changed = true;
        }
    }
    if (!changed) {
        Pool().Release(record);
        return false;
    }
    // The unit's own kind of mask is done; the cell and the two other views follow.
    for (int p = 0; p < 9; ++p) {
        if (!(positions & (1 << p))) {
            continue;
        }
        const auto [x, y] = CellOfUnit(unit.kind, unit.u, p);
        const int b = 3 * (y / 3) + x / 3;
        const uint16_t boxBit = static_cast<uint16_t>(1 << (3 * (y % 3) + x % 3));
        for (int k = 0; k < 9; ++k) {
            if ((numbers & (1 << k)) || !masks.IsPossible(x, y, k)) {
                continue;
            }
            masks.m_workingCellMasks[x * 9 + y] |= 1 << k;
            if (unit.kind != StepNode::kRow) {
                masks.m_workingRowMasks[k * 9 + y] |= 1 << x;
            }
            if (unit.kind != StepNode::kColumn) {
                masks.m_workingColumnMasks[k * 9 + x] |= 1 << y;
            }
            if (unit.kind != StepNode::kBox) {
                masks.m_workingBoxMasks[k * 9 + b] |= boxBit;
            }
            record->MarkCell(x, y);
        }
    }
    return true;
}

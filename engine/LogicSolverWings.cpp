// XYWING: a pivot {A, B} sees a first wing {A, C} and a second wing {B, C}; whichever the
// pivot takes, one wing is C, so C leaves every cell that sees both wings.
//
// The search is lopsided on purpose, and generated boards depend on it: a first wing in the
// pivot's row looks for the second wing in the pivot's box and then its column; a first wing
// in the pivot's column looks in the box only.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

namespace {

const CandidateTables& T = g_candidateTables;

bool Sees(int x, int y, int wx, int wy) {
    return x == wx || y == wy || (x / 3 == wx / 3 && y / 3 == wy / 3);
}

} // namespace

bool LogicSolver::FindXYWing() {
    const uint16_t* cells = Masks().m_workingCellMasks;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const uint16_t pivotMask = cells[x * 9 + y];
            if (T.RemainingCount(pivotMask) != 2) {
                continue;
            }
            const uint16_t pivot = static_cast<uint16_t>(~pivotMask & 511);
            // Pass 0: first wing in the pivot's row; pass 1: in its column.
            for (int pass = 0; pass < 2; ++pass) {
                for (int k = 0; k < 9; ++k) {
                    const int wx = pass == 0 ? k : x;
                    const int wy = pass == 0 ? y : k;
                    if ((pass == 0 && k == x) || (pass == 1 && k == y)) {
                        continue;
                    }
                    const uint16_t wingMask = cells[wx * 9 + wy];
                    if (T.RemainingCount(wingMask) != 2) {
                        continue;
                    }
                    const uint16_t wing = static_cast<uint16_t>(~wingMask & 511);
                    const int a = T.OnlyRemaining(static_cast<uint16_t>(~(wing & pivot) & 511));
                    if (a < 0) {
                        continue;
                    }
                    const int b = T.OnlyRemaining(static_cast<uint16_t>(~(pivot & ~wing) & 511));
                    const int c = T.OnlyRemaining(static_cast<uint16_t>(~(wing & ~pivot) & 511));
                    const uint16_t wanted = static_cast<uint16_t>((1 << b) | (1 << c));
                    const int packed = (a << 8) | b;
                    if (TrySecondWings(x, y, wx, wy, wanted, packed, c, pass == 0)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Tries every cell holding exactly the wanted pair: the pivot's box in x-major order, then,
// when asked, the pivot's column.
bool LogicSolver::TrySecondWings(int px, int py, int wx, int wy, uint16_t wanted, int packed, int c,
                                 bool alsoColumn) {
    const uint16_t* cells = Masks().m_workingCellMasks;
    const uint16_t wantedMask = static_cast<uint16_t>(~wanted & 511);
    const int x0 = px / 3 * 3;
    const int y0 = py / 3 * 3;
    for (int x = x0; x < x0 + 3; ++x) {
        for (int y = y0; y < y0 + 3; ++y) {
            if (cells[x * 9 + y] == wantedMask && ApplyXYWing(px, py, wx, wy, x, y, packed, c)) {
                return true;
            }
        }
    }
    if (alsoColumn) {
        for (int y = 0; y < 9; ++y) {
            if (cells[px * 9 + y] == wantedMask && ApplyXYWing(px, py, wx, wy, px, y, packed, c)) {
                return true;
            }
        }
    }
    return false;
}

bool LogicSolver::ApplyXYWing(int px, int py, int w1x, int w1y, int w2x, int w2y, int packed,
                              int c) {
    if (w1x / 3 == w2x / 3 && w1y / 3 == w2y / 3) {
        return false;
    }
    SolverMasks& masks = Masks();
    StepNode* record = Pool().Allocate();
    bool changed = false;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if ((x == w1x && y == w1y) || (x == w2x && y == w2y)) {
                continue;
            }
            if (Sees(x, y, w1x, w1y) && Sees(x, y, w2x, w2y) && masks.IsPossible(x, y, c)) {
                masks.Exclude(x, y, c);
                record->MarkCell(x, y);
                changed = true;
            }
        }
    }
    if (!changed) {
        Pool().Release(record);
        return false;
    }
    record->m_type = StepNode::kXYWing;
    record->m_a1 = static_cast<int16_t>(px);
    record->m_b1 = static_cast<int16_t>(py);
    record->m_a2 = static_cast<int16_t>(w1x);
    record->m_b2 = static_cast<int16_t>(w1y);
    record->m_a3 = static_cast<int16_t>(w2x);
    record->m_b3 = static_cast<int16_t>(w2y);
    record->m_a4 = static_cast<int16_t>(packed);
    record->m_number = static_cast<int16_t>(c);
    return true;
}

// The greater/less techniques: GL SINGLE (how many related neighbours a cell must exceed or
// stay below), GL DIRECT (a filled neighbour's key bounds an empty cell) and GL INDIRECT (an
// empty neighbour's extreme candidates bound it).
//
// Two orthogonal neighbours inside one box are related when both keys are non-zero and their
// groups agree; the smaller key holds the smaller number. Cells are named y*9 + x in the
// records, unlike every 81-entry array.
#include "engine/CandidateTables.h"
#include "engine/LogicSolver.h"

namespace {

const CandidateTables& T = g_candidateTables;

// Neighbours inside the box, in the order the relation search tries them, with the code of
// the target seen from the source: 0 right, 1 below, 2 left, 3 above.
struct Neighbour {
    int dx, dy, code;
};
constexpr Neighbour kNeighbours[] = {{-1, 0, 2}, {1, 0, 0}, {0, -1, 3}, {0, 1, 1}};

bool InBox(int x, int y, const Neighbour& d) {
    return (d.dx < 0 && x % 3 != 0) || (d.dx > 0 && x % 3 != 2) || (d.dy < 0 && y % 3 != 0) ||
           (d.dy > 0 && y % 3 != 2);
}

} // namespace

bool LogicSolver::GLRelated(int x1, int y1, int x2, int y2) const {
    const int a = x1 * 9 + y1;
    const int b = x2 * 9 + y2;
    return m_state.m_glKeys[a] != 0 && m_state.m_glKeys[b] != 0 &&
           m_state.m_glGroups[a] == m_state.m_glGroups[b];
}

void LogicSolver::RemoveGLSet(int x, int y, uint16_t set) {
    for (int m = 0; m < 9; ++m) {
        if (set & (1 << m)) {
            Masks().Exclude(x, y, m);
        }
    }
}

void LogicSolver::BuildGLLinks(GLLinks& links) const {
    links.m_pairCount = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int key = m_state.m_glKeys[x * 9 + y];
            int smaller = 0;
            int greater = 0;
            for (const Neighbour& d : kNeighbours) {
                if (!InBox(x, y, d) || !GLRelated(x, y, x + d.dx, y + d.dy)) {
                    continue;
                }
                // A neighbour with an equal key bounds the cell neither way.
                const int other = m_state.m_glKeys[(x + d.dx) * 9 + y + d.dy];
                smaller += other < key ? 1 : 0;
                greater += other > key ? 1 : 0;
            }
            // Greater than k related neighbours: at least k+1; smaller than l: at most 9-l.
            uint16_t set = 0;
            if (smaller > 0) {
                set |= T.AtMostMask(smaller);
            }
            if (greater > 0) {
                set |= T.AtLeastMask(10 - greater);
            }
            links.m_single[x * 9 + y] = {set, static_cast<uint8_t>(smaller),
                                         static_cast<uint8_t>(greater)};
        }
    }
    // Sources box by box, row by row within a box; each source's targets in neighbour order.
    for (int by = 0; by < 9; by += 3) {
        for (int bx = 0; bx < 9; bx += 3) {
            for (int y = by; y < by + 3; ++y) {
                for (int x = bx; x < bx + 3; ++x) {
                    for (const Neighbour& d : kNeighbours) {
                        if (InBox(x, y, d) && GLRelated(x + d.dx, y + d.dy, x, y)) {
                            links.m_pairs[links.m_pairCount++] = {
                                static_cast<int8_t>(x + d.dx), static_cast<int8_t>(y + d.dy),
                                static_cast<int8_t>(x), static_cast<int8_t>(y),
                                static_cast<int8_t>(d.code)};
                        }
                    }
                }
            }
        }
    }
}

const GLLinks& LogicSolver::Links() {
    GLLinks& links = Context().m_glLinks;
    if (!m_glLinksKept || !m_glLinksReady) {
        BuildGLLinks(links);
        m_glLinksReady = m_glLinksKept;
    }
    return links;
}

bool LogicSolver::FindGLSingle() {
    const uint16_t* cells = Masks().m_workingCellMasks;
    const GLLinks& links = Links();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const GLLinks::Single& single = links.m_single[x * 9 + y];
            if (m_state.m_values[x * 9 + y] != 0 || single.m_set == 0) {
                continue;
            }
            const uint16_t set = single.m_set;
            const uint16_t before = cells[x * 9 + y];
            if ((before & set) == set) {
                continue;
            }
            StepNode* record = Pool().Allocate();
            record->m_type = StepNode::kGLSingle;
            record->m_kind = 0;
            record->m_a1 = static_cast<int16_t>(before);
            record->m_b1 = static_cast<int16_t>(y * 9 + x);
            record->m_b2 = static_cast<int16_t>(single.m_smaller);
            record->m_b3 = static_cast<int16_t>(single.m_greater);
            record->m_number = static_cast<int16_t>(set);
            record->MarkCell(x, y);
            RemoveGLSet(x, y, set);
            return true;
        }
    }
    return false;
}

bool LogicSolver::FindGLRelation(bool indirect) {
    const GLLinks& links = Links();
    for (int i = 0; i < links.m_pairCount; ++i) {
        const GLLinks::Pair& pair = links.m_pairs[i];
        // Sources: filled cells for GL DIRECT, empty ones for GL INDIRECT.
        if ((m_state.m_values[pair.m_sx * 9 + pair.m_sy] == 0) == indirect &&
            ApplyGLRelation(pair.m_tx, pair.m_ty, pair.m_sx, pair.m_sy, pair.m_code, indirect)) {
            return true;
        }
    }
    return false;
}

bool LogicSolver::ApplyGLRelation(int tx, int ty, int sx, int sy, int code, bool indirect) {
    const int t = tx * 9 + ty;
    const int s = sx * 9 + sy;
    if (m_state.m_values[t] != 0 || !GLRelated(tx, ty, sx, sy)) {
        return false;
    }
    const int sourceKey = m_state.m_glKeys[s];
    const uint16_t sourceMask = Masks().m_workingCellMasks[s];
    // The bound must be a number 1..9 before any table is read: an empty source without
    // candidates, or a key out of range from a damaged board, bounds nothing.
    if (indirect ? sourceMask == 511 : (sourceKey < 1 || sourceKey > 9)) {
        return false;
    }
    uint16_t set;
    if (m_state.m_glKeys[t] < sourceKey) {
        set = static_cast<uint16_t>(
            T.AtLeastMask(indirect ? T.HighestRemaining(sourceMask) : sourceKey));
    } else {
        set = static_cast<uint16_t>(
            T.AtMostMask(indirect ? T.LowestRemaining(sourceMask) : sourceKey));
    }
    const uint16_t before = Masks().m_workingCellMasks[t];
    if ((before & set) == set) {
        return false;
    }
    StepNode* record = Pool().Allocate();
    record->m_type = indirect ? StepNode::kGLIndirect : StepNode::kGLDirect;
    record->m_kind = 0;
    record->m_a1 = static_cast<int16_t>(before);
    record->m_b1 = static_cast<int16_t>(sy * 9 + sx);
    record->m_b2 = static_cast<int16_t>(code);
    record->m_number = static_cast<int16_t>(set);
    record->MarkCell(tx, ty);
    RemoveGLSet(tx, ty, set);
    return true;
}

// The hint requests, the broken-board test and the making of hints from step records.
#include "engine/HintSolver.h"

#include "engine/Board.h"
#include "engine/BrokenHint.h"
#include "engine/CandidateGrid.h"
#include "engine/CandidateTables.h"
#include "engine/CellHint.h"
#include "engine/ColoursHint.h"
#include "engine/EliminationHint.h"
#include "engine/GLDirectHint.h"
#include "engine/GLIndirectHint.h"
#include "engine/GLSingleHint.h"
#include "engine/HintList.h"
#include "engine/HintPresenter.h"
#include "engine/JellyfishHint.h"
#include "engine/NRuleHint.h"
#include "engine/ProjectionHint.h"
#include "engine/ReductionHint.h"
#include "engine/SingleHint.h"
#include "engine/StuckHint.h"
#include "engine/SwordfishHint.h"
#include "engine/UndoHistory.h"
#include "engine/XWingHint.h"
#include "engine/XYWingHint.h"

#include <cstring>

namespace {

// Answers a help request by running the solver for one step and turning its records into hints.
// The hint requests go through Load, CheckBroken, Reset and Step, then save the candidate
// snapshot, call MakeHints and filter the global list. The order matters: a wrong number must end
// the request before the solver reasons from it, and the snapshot must be fresh before a stuck
// hint copies it. RateBoard instead does a full run and makes no hints.
const CandidateTables& T = g_candidateTables;

// The k-th (0-based) clear bit among the low nine, or -1.
int ClearBit(unsigned mask, int k) {
    // The count k goes down only on clear bits, because the && stops at a set one. For mask 501
    // (bits 1 and 3 clear), k = 0 gives 1, k = 1 gives 3 and k = 2 gives -1.
    for (int i = 0; i < 9; ++i) {
        if (!((mask >> i) & 1) && k-- == 0) {
            return i;
        }
    }
    return -1;
}

// The cell at position p of box b.
int BoxX(int b, int p) {
    // Boxes and positions both count left to right, then down: box 5, position 7 is x = 6 + 1 = 7
    // and y = 3 + 2 = 5.
    return (b % 3) * 3 + p % 3;
}
int BoxY(int b, int p) {
    return (b / 3) * 3 + p / 3;
}

// The cell a unit's one clear position names: row b (kind 1), column b (kind 2), box b.
void UnitCell(int kind, int b, unsigned mask, int& x, int& y) {
    // The mask needs a clear bit; a full mask would give p = -1 and a cell off the board.
    const int p = ClearBit(mask, 0);
    if (kind == StepNode::kRow) {
        x = p;
        y = b;
    } else if (kind == StepNode::kColumn) {
        x = b;
        y = p;
    } else {
        x = BoxX(b, p);
        y = BoxY(b, p);
    }
}

} // namespace

bool HintSolver::CheckBroken() {
    bool solved = true;
    bool broken = false;
    for (int i = 0; i < 81; ++i) {
        if (m_state.m_values[i] == 0) {
            solved = false;
        } else if (m_state.m_values[i] != m_state.m_solution[i]) {
            solved = false;
            // A board without a solution (0) has no wrong numbers.
            broken = broken || m_state.m_solution[i] != 0;
        }
    }
    if (!broken) {
        m_state.m_solved = solved ? 1 : 0;
        return false;
    }
    // This runs before the step, so the snapshot passed here is the one that stood before the
    // request. m_solved is left untouched on this path.
    HintList::Instance().Add(
        new BrokenHint(m_state.m_values, m_state.m_candidateSnapshot, m_state.m_solution));
    return true;
}

bool HintSolver::RequestHint(int mode, const Board& board, UndoHistory* history) {
    m_state.m_hintMode = mode;
    Load(board, true);
    m_state.m_undoHistory = history;
    m_state.m_targetCellMode = 0;
    m_state.m_ratingMode = 0;
    m_state.m_stuck = 0;
    m_state.m_solved = 0;
    if (CheckBroken()) {
        return false;
    }
    Reset();
    const bool found = Step(0);
    std::memcpy(m_state.m_candidateSnapshot, Masks().m_workingCellMasks,
                sizeof m_state.m_candidateSnapshot);
    MakeHints(false);
    HintList& list = HintList::Instance();
    list.FilterByMode(mode);
    // The stuck hint is added after the filter, since modes 2, 3 and 5 throw out whatever is not a
    // placement hint.
    if (!found) {
        list.Add(new StuckHint(m_state.m_values, m_state.m_candidateSnapshot));
    } else if (mode == 4) {
        RecordPlacement(history);
    }
    return found;
}

bool HintSolver::RequestCellHint(int x, int y, Board& board, UndoHistory* history, bool allRecords,
                                 int mode) {
    Load(board, true);
    m_state.m_undoHistory = history;
    m_state.m_targetX = static_cast<int16_t>(x);
    m_state.m_targetY = static_cast<int16_t>(y);
    // With the target mode on, PassesCellFilter accepts only the target. That is why (-1, -1)
    // works as "no cell": no x or y of the board equals it, so every cell is turned down.
    m_state.m_targetCellMode = 1;
    m_state.m_ratingMode = 0;
    m_state.m_hintMode = mode;
    bool result = false;
    if (!CheckBroken()) {
        Reset();
        result = Step(0);
        std::memcpy(m_state.m_candidateSnapshot, Masks().m_workingCellMasks,
                    sizeof m_state.m_candidateSnapshot);
        MakeHints(allRecords);
        HintList& list = HintList::Instance();
        if (result) {
            list.FilterByMode(mode);
            RecordPlacement(history);
        } else if (mode == 6) {
            // In mode 6 the technique hints are the answer even when the step gives no result, so
            // no stuck hint is added.
            list.FilterByMode(6);
        } else {
            list.Add(new StuckHint(m_state.m_values, m_state.m_candidateSnapshot));
        }
    }
    // Done on the broken path too, where it changes nothing: the solver's values are still those
    // loaded from this board.
    std::memcpy(board.m_values, m_state.m_values, sizeof board.m_values);
    return result;
}

int16_t HintSolver::RateBoard(const Board& board, RatingRecord& out) {
    Load(board, false);
    const int16_t score = Run(0, GreaterLess());
    out.CopyFrom(m_state.m_rating);
    int16_t cells = 0;
    for (int16_t value : board.m_values) {
        cells = static_cast<int16_t>(cells + (value != 0 ? 1 : 0));
    }
    // Counted from the caller's board, as the run may have filled the solver's own copy, and set
    // after CopyFrom so that this count is the one that stays.
    out.m_cells = cells;
    return score;
}

void HintSolver::FindNextStep(const Board& board, bool scrambleActive) {
    m_state.m_targetCellMode = 0;
    m_state.m_ratingMode = scrambleActive ? 1 : 0;
    m_state.m_ratedPlacements = 0;
    m_state.m_stuck = 0;
    m_state.m_solved = 0;
    m_state.m_undoHistory = nullptr;
    Load(board, true);
    // PlaceValue derives a cell's tier from these counts while rating. A colours count left from
    // an earlier run would give the first cell placed tier 9 and 1500 points, whatever technique
    // found it.
    m_state.m_rating.ClearCounts();
    if (!CheckBroken()) {
        Reset();
        Step(0);
    }
}

void HintSolver::MakeHints(bool allRecords) {
    // Returns before the clearing below, so a pencil request leaves the list and the cell marks as
    // they were.
    if (m_state.m_hintMode == 1) {
        return;
    }
    ClearShownHints();
    StepNodePool& pool = Pool();
    if (allRecords) {
        for (StepNode* r = pool.Head(); r != nullptr; r = r->m_back) {
            // Only marked records become hints, so marking the whole chain lets through steps that
            // the placement did not depend on. Colours records pass the test below even unmarked.
            r->m_used = 1;
        }
    }
    // The hints' masks come from the board as the request found it; their values include the
    // step's placement.
    CandidateGrid board;
    std::memcpy(board.m_values, m_boardValues, sizeof board.m_values);
    board.RebuildMasks();
    HintList& list = HintList::Instance();
    for (StepNode* r = pool.Head(); r != nullptr; r = r->m_back) {
        if (!r->m_used && r->m_type != StepNode::kColours) {
            continue;
        }
        // A record type without a hint gives null and is skipped.
        if (Hint* hint = MakeHint(*r, m_state.m_values, board.m_masks)) {
            list.Add(hint);
        }
    }
}

void HintSolver::Load(const Board& board, bool withSolution) {
    std::memcpy(m_state.m_values, board.m_values, sizeof m_state.m_values);
    std::memcpy(m_boardValues, board.m_values, sizeof m_boardValues);
    // Without this copy m_solution still belongs to an earlier board, so a caller passing false
    // must not go on to CheckBroken.
    if (withSolution) {
        std::memcpy(m_state.m_solution, board.m_solution, sizeof m_state.m_solution);
    }
    std::memcpy(m_state.m_glKeys, board.m_glKeys, sizeof m_state.m_glKeys);
    std::memcpy(m_state.m_glGroups, board.m_glGroups, sizeof m_state.m_glGroups);
}

void HintSolver::ClearShownHints() {
    if (m_presenter != nullptr) {
        m_presenter->ResetHints();
        return;
    }
    HintList::Instance().DeleteAll();
    HintList::Instance().ClearCells(true);
}

void HintSolver::RecordPlacement(UndoHistory* history) {
    // A step that placed nothing (a complete board) records nothing: in pencil mode the list
    // still holds the hints of an earlier request, whose placement is long recorded.
    HintList& list = HintList::Instance();
    if (history != nullptr && Pool().LastPlacement() != nullptr && list.FindPlacement()) {
        // The list keeps the number as 0..8 and the history gets 1..9: a stored 4 is recorded as
        // 5.
        history->Record(list.m_placementX, list.m_placementY, 0, list.m_placementNumber + 1, 0);
    }
}

Hint* HintSolver::MakeHint(const StepNode& r, const int16_t values[81], const uint16_t masks[81]) {
    const int kind = r.m_kind;
    const int n = r.m_number;
    const uint16_t a1 = static_cast<uint16_t>(r.m_a1);
    int x = 0;
    int y = 0;
    switch (r.m_type) {
    case StepNode::kPlacement: {
        // Undoes the packing in PlaceValue. A number placed at (4, 2) is stored as box 1 with a1 =
        // 511 - 128 = 383; the one clear bit is 7, which gives x = 3 + 1 = 4 and y = 0 + 2 = 2.
        const int p = T.OnlyRemaining(a1 & 511);
        return new CellHint(r, values, masks, BoxX(r.m_b1, p), BoxY(r.m_b1, p), n, r.m_flag != 0,
                            kind);
    }
    case StepNode::kSingle:
        UnitCell(kind, r.m_b1, a1, x, y);
        return new SingleHint(r, values, masks, x, y, kind, n + 1);
    case StepNode::kElimination:
        // A box record is named by the box's top left cell, a line record by the placed cell,
        // whose bit is the one RecordElimination's callers leave clear in a1.
        if (kind == StepNode::kBox) {
            x = BoxX(r.m_b1, 0);
            y = BoxY(r.m_b1, 0);
        } else {
            UnitCell(kind, r.m_b1, a1, x, y);
        }
        return new EliminationHint(r, values, masks, x, y, n + 1, kind,
                                   kind == StepNode::kBox ? r.m_flag : 1);
    case StepNode::kReduction:
        UnitCell(kind, r.m_b1, a1, x, y);
        return new ReductionHint(r, values, masks, x, y, n, kind);
    case StepNode::kProjection: {
        // The pattern gives the line's offset inside the box, and the box corner makes it
        // absolute: box 5 starts at row 3, so row offset 1 means row 4. A box record has no such
        // line and passes -1, with the box number in place of the start.
        const CandidateTables::BoxLine& pattern = T.BoxLinePattern(a1 & 511);
        const int left = BoxX(r.m_b1, 0);
        const int top = BoxY(r.m_b1, 0);
        if (kind == StepNode::kRow) {
            return new ProjectionHint(r, values, masks, true, top + pattern.m_rowOffset, left, n,
                                      a1);
        }
        if (kind == StepNode::kColumn) {
            return new ProjectionHint(r, values, masks, false, left + pattern.m_columnOffset, top,
                                      n, a1);
        }
        return new ProjectionHint(r, values, masks, true, -1, r.m_b1, n, a1);
    }
    case StepNode::kNRule: {
        // Column and row name the unit's first cell: row 4 gives (0, 4), column 4 gives (4, 0) and
        // box 5 gives (6, 3).
        const int column = kind == StepNode::kRow      ? 0
                           : kind == StepNode::kColumn ? r.m_b1
                                                       : BoxX(r.m_b1, 0);
        const int row = kind == StepNode::kRow      ? r.m_b1
                        : kind == StepNode::kColumn ? 0
                                                    : BoxY(r.m_b1, 0);
        return new NRuleHint(r, values, masks, column, row, a1, kind,
                             static_cast<uint16_t>(r.m_number));
    }
    case StepNode::kXWing:
        // b1 and b2 are the two lines, and the clear bits of a1 are the positions they share, so
        // one mask is enough for two opposite corners. Rows 0 and 4 with bits 2 and 6 clear give
        // (2, 0) and (6, 4); for columns the coordinates swap roles.
        if (kind == StepNode::kRow) {
            return new XWingHint(r, values, masks, ClearBit(a1, 0), r.m_b1, ClearBit(a1, 1), r.m_b2,
                                 n + 1, true);
        }
        return new XWingHint(r, values, masks, r.m_b1, ClearBit(a1, 0), r.m_b2, ClearBit(a1, 1),
                             n + 1, false);
    case StepNode::kSwordfish: {
        const int16_t lines[3] = {r.m_b1, r.m_b2, r.m_b3};
        const uint16_t positions[3] = {a1, static_cast<uint16_t>(r.m_a2),
                                       static_cast<uint16_t>(r.m_a3)};
        return new SwordfishHint(r, values, masks, kind, n, static_cast<uint16_t>(r.m_union), lines,
                                 positions);
    }
    case StepNode::kJellyfish: {
        const int16_t lines[4] = {r.m_b1, r.m_b2, r.m_b3, r.m_b4};
        const uint16_t positions[4] = {a1, static_cast<uint16_t>(r.m_a2),
                                       static_cast<uint16_t>(r.m_a3),
                                       static_cast<uint16_t>(r.m_a4)};
        return new JellyfishHint(r, values, masks, kind, n + 1, static_cast<uint16_t>(r.m_union),
                                 lines, positions);
    }
    case StepNode::kXYWing:
        return new XYWingHint(r, values, masks, n + 1, r.m_b1, r.m_a1, r.m_b2, r.m_a2, r.m_b3,
                              r.m_a3, static_cast<uint16_t>(r.m_a4));
    case StepNode::kColours:
        return new ColoursHint(r, values, masks);
    case StepNode::kGLSingle:
        // Here b1 is a single cell index counted along the rows, so 21 splits into 3 and 2. The
        // values and masks are indexed the other way, x*9 + y.
        return new GLSingleHint(r, values, masks, r.m_b1 % 9, r.m_b1 / 9,
                                static_cast<uint16_t>(r.m_number), r.m_b2, r.m_b3, a1);
    case StepNode::kGLDirect:
        return new GLDirectHint(r, values, masks, r.m_b1 % 9, r.m_b1 / 9,
                                static_cast<uint16_t>(r.m_number), r.m_b2, a1);
    case StepNode::kGLIndirect:
        return new GLIndirectHint(r, values, masks, r.m_b1 % 9, r.m_b1 / 9,
                                  static_cast<uint16_t>(r.m_number), r.m_b2, a1);
    default:
        return nullptr;
    }
}

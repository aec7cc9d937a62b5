// HintSolver: the short-lived solver of one request for help: a hint of some kind, the
// solution of one step or of one chosen cell, every candidate logic removes, the technique
// hints of the whole board, a rating, or the Scramble scores of the cells.
//
// Each request loads the board, tests it for wrong numbers first (a broken board gives only
// the broken-board hint), makes one step and turns the step records of that step into hints
// in the global HintList. Hint modes: 1 pencil hint (no hints are made), 2 number hint, 3 cell
// hint, 4 solve a step or a cell, 5 3x3 hint, 6 technique hints. Every request plays the
// variant that the greater/less option (SetGreaterLessOption) names.
#pragma once

#include "engine/LogicSolver.h"

class Board;
class Hint;
class HintPresenter;

class HintSolver : public LogicSolver {
public:
    HintSolver() = default;
    explicit HintSolver(SolverContext& context) : LogicSolver(context) {}

    // Where the shown hints are cleared before new ones are made; without one the request
    // empties the hint list and clears the cell records itself.
    void SetPresenter(HintPresenter* presenter) { m_presenter = presenter; }

    // True when a filled cell differs from the solution: the broken-board hint is then added.
    // Otherwise solved tells whether the board is complete.
    bool CheckBroken();
    // One step and its hints, cut down for the mode. In mode 4 the placement is recorded in
    // history (when given); the caller copies the values and the candidate snapshot back.
    bool RequestHint(int mode, const Board& board, UndoHistory* history);
    // One step aimed at (x, y); (-1, -1) aims at no cell, so the step applies every technique
    // that removes candidates. allRecords turns every step record into a hint. The solver's
    // values are written back into the board's.
    bool RequestCellHint(int x, int y, Board& board, UndoHistory* history, bool allRecords,
                         int mode);
    // A whole solve of the board's values, in the variant the greater/less option says; out
    // takes the rating, Cells counting every value.
    int16_t RateBoard(const Board& board, RatingRecord& out);
    // The Scramble scoring pass: with scrambleActive every cell a technique reaches is given
    // its tier and points in the cell display records.
    void FindNextStep(const Board& board, bool scrambleActive);

    // Turns the step records of the step just made into hints in the HintList, newest first.
    virtual void MakeHints(bool allRecords);

    // Values, solution (unless withSolution is false), GL keys and groups.
    void Load(const Board& board, bool withSolution);

private:
    void ClearShownHints();
    Hint* MakeHint(const StepNode& record, const int16_t values[81], const uint16_t masks[81]);
    // Records the step's placement, as the first placement hint names it, in history.
    void RecordPlacement(UndoHistory* history);

    HintPresenter* m_presenter = nullptr;
    // The board's values as loaded, before the step placed anything: the hints' masks are
    // rebuilt from them.
    int16_t m_boardValues[81] = {};
};

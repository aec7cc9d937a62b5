// The logic solver: solves a board step by step as a person would and keeps every step as a
// step record, so that it can be explained, rated and scored.
//
// A solver works on the masks and step pool of the context it is bound to; by default the
// UI thread's shared one. Numbers inside the solver are 0..8, values on the board 1..9.
// The search orders and tie-breaks of the techniques decide which board a seed generates:
// they are behaviour, not detail.
#pragma once

#include "engine/SolverContext.h"
#include "engine/SolverState.h"

class CellState;

class LogicSolver {
public:
    LogicSolver();
    explicit LogicSolver(SolverContext& context);
    LogicSolver(const LogicSolver&) = delete;
    LogicSolver& operator=(const LogicSolver&) = delete;
    virtual ~LogicSolver() = default;

    // One step of the ladder, cut off at level 1 to 4 (0 and 5 cut nothing): true when a
    // number was placed or the board is already complete.
    virtual bool Step(int level);
    // No technique applies: counts Unsolved, zeroes the score, leaves the solver stuck.
    virtual bool GiveUp();
    // A whole solve of the values from their givens. Without gl the board's solutions are
    // counted first, and a board without exactly one scores 0 without a step. Otherwise the
    // sum of the step scores in 16 bits, or -1 when the ladder gave up or was cut off.
    int16_t Run(int level, bool gl);

    SolverState& State() { return m_state; }
    SolverContext& Context() { return *m_context; }
    SolverMasks& Masks() { return m_context->m_masks; }
    StepNodePool& Pool() { return m_context->m_pool; }
    // The 81 display records (x*9 + y) whose Scramble tiers and points rating mode reads and
    // writes: the global ones unless set otherwise.
    void SetScrambleCells(CellState* cells) { m_scrambleCells = cells; }
    // The game's greater/less option, read at every step; none means the standard variant.
    void SetGreaterLessOption(const uint8_t* option) { m_greaterLessOption = option; }
    bool GreaterLess() const { return m_greaterLessOption != nullptr && *m_greaterLessOption != 0; }
    // Whether Run leaves a solution in the solution array for a board without exactly one (on
    // by default). Off spares the search that finds one, for callers that discard such boards;
    // the count and everything else Run does stay the same.
    void SetSolutionOfAmbiguousBoards(bool wanted) { m_solutionOfAmbiguousBoards = wanted; }

    // Builds every mask from the values and records the ELIMINATION steps of the givens.
    void Reset();
    void SnapshotCandidates() { Masks().SnapshotCandidates(); }
    void MarkPlaced(int x, int y, int n) { Masks().MarkPlaced(x, y, n); }
    // The ELIMINATION steps of number n placed at (x, y), on the base cell masks; n < 0
    // does nothing. EliminateInLines tells whether the column step excluded anything.
    void EliminateInBox(int x, int y, int n);
    bool EliminateInLines(int x, int y, int n);
    // Both, for a placement made after Reset: the same records from the unit masks.
    void EliminatePlaced(int x, int y, int n);
    // Records a placement as the last placement; outside rating mode writes it to the
    // values. In rating mode scores the cell instead; true only for a top-tier placement.
    bool PlaceValue(int x, int y, int n, bool hidden, int kind);
    // Scores the last placement into rating and, outside rating mode, applies it to the
    // base masks. 0 without a last placement.
    int32_t ApplyPlacement(RatingRecord& rating);

    // Singles, reductions and projections.
    bool FindSingles();
    bool FindHiddenSingleInBox(const uint16_t boxMasks[81]);
    bool FindReduction(const uint16_t rowMasks[81], const uint16_t columnMasks[81]);
    bool FindNakedSingle();
    bool FindProjection();

    // Subsets of min..max numbers confined to as many cells of a box, row or column.
    bool FindNRule(int min, int max);

    bool FindXYWing();

    // Fish of one number: XWING on rows or on columns (the ladder tries rows first, as two
    // rungs), and SWORDFISH (3 lines) and JELLYFISH (4 lines), which for each number search
    // with columns as lines before rows.
    bool FindXWingRows();
    bool FindXWingColumns();
    bool FindSwordfish();
    bool FindJellyfish();

    // Colouring, number by number until one eliminates something.
    bool FindColours();

    // The greater/less techniques, on the solver's GL keys and groups. FindGLRelation is
    // GL DIRECT from filled sources, or GL INDIRECT from empty ones; ApplyGLRelation bounds
    // target (tx, ty) by source (sx, sy) and records the step when it removes something.
    bool FindGLSingle();
    bool FindGLRelation(bool indirect);
    bool ApplyGLRelation(int tx, int ty, int sx, int sy, int code, bool indirect);

protected:
    // False for a cell that a placing technique must pass over: one already scored in
    // rating mode, or any cell but the target in target-cell mode.
    bool PassesCellFilter(int x, int y) const;

    SolverState m_state;

private:
    struct NRuleUnit;

    bool StepLoop(int level, bool gl);
    struct FishSearch;

    StepNode* Record(uint32_t type, int kind, int unit, int mask, int n);
    void RecordElimination(int kind, int u, int a1, int n, unsigned open);
    bool FindSingleIn(int kind, int u);
    bool FindReductionIn(int kind, int u, int n, const uint16_t lineMasks[81]);
    bool FindProjectionInBoxes(int n);
    bool FindProjectionInLines(int kind, int n);
    bool FindNRuleIn(int kind, int min, int max);
    bool NRuleChooseSubset(NRuleUnit& unit, int first, int left, uint16_t positions,
                           uint16_t numbers);
    bool ApplyNRule(const NRuleUnit& unit, uint16_t positions, uint16_t numbers);
    bool TrySecondWings(int px, int py, int wx, int wy, uint16_t wanted, int packed, int c,
                        bool alsoColumn);
    bool ApplyXYWing(int px, int py, int w1x, int w1y, int w2x, int w2y, int packed, int c);
    bool GLRelated(int x1, int y1, int x2, int y2) const;
    void BuildGLLinks(GLLinks& links) const;
    // The links of the keys and groups: kept for a whole run, else built for each search.
    const GLLinks& Links();
    void RemoveGLSet(int x, int y, uint16_t set);
    bool FindXWing(int kind);
    bool FindFish(int size);
    bool FishLines(FishSearch& search) const;
    bool FishChoose(FishSearch& search, int depth, int first, uint16_t cover);
    bool ApplyFish(const FishSearch& search, uint16_t cover);
    bool ExcludeFromLine(StepNode* record, int kind, int line, int c, int n);

    SolverContext* m_context;
    CellState* m_scrambleCells;
    const uint8_t* m_greaterLessOption = nullptr;
    bool m_solutionOfAmbiguousBoards = true;
    // Set while Run keeps the context's index of carried ELIMINATION records.
    CarriedRecords* m_carried = nullptr;
    // Set while Run keeps the context's links of the keys and groups, once built.
    bool m_glLinksKept = false;
    bool m_glLinksReady = false;
    // GL DIRECT and GL SINGLE missed once in this step: not tried again in it.
    bool m_glDirectDone = false;
    bool m_glSingleDone = false;
};

// The ladder: one step tries the techniques from the simplest to the hardest until one places
// a number, and a run repeats steps from the givens until the board is solved or the ladder
// gives up. A level 1 to 4 cuts the ladder off early, so the generator can ask whether a
// board falls to a level's techniques; 0 and 5 cut nothing.
//
// A run's score is the sum of its step scores, handed back in 16 bits: a total of 32768 or
// more reads negative, and generated boards depend on that.
#include "engine/BacktrackSolver.h"
#include "engine/LogicSolver.h"

bool LogicSolver::Step(int level) {
    SolverMasks& masks = Masks();
    Pool().SetLastPlacement(nullptr);
    m_state.m_stuck = 1;
    if (masks.Complete()) {
        m_state.m_stuck = 0;
        m_state.m_solved = 1;
        return true;
    }
    if (!FindSingles() && !FindHiddenSingleInBox(masks.m_baseBoxMasks)) {
        const bool gl = GreaterLess();
        if (!gl && level == 1) {
            return false;
        }
        SnapshotCandidates();
        m_glDirectDone = false;
        m_glSingleDone = false;
        if (!StepLoop(level, gl)) {
            return false;
        }
    }
    m_state.m_stuck = 0;
    m_state.m_score += ApplyPlacement(m_state.m_rating);
    ++m_state.m_rating.m_steps;
    return true;
}

// Passes of candidate removal until a placement check places a number. False when the level
// cuts the ladder off or nothing applies.
bool LogicSolver::StepLoop(int level, bool gl) {
    SolverMasks& masks = Masks();
    for (;;) {
        bool found = false;
        if (gl) {
            // GL DIRECT and GL SINGLE run until their first miss in this step; GL INDIRECT
            // runs in every pass.
            if (!m_glDirectDone) {
                found = FindGLRelation(false);
                m_glDirectDone = !found;
            }
            if (!found && !m_glSingleDone) {
                found = FindGLSingle();
                m_glSingleDone = !found;
            }
            if (!found) {
                found = FindGLRelation(true);
            }
            if (!found && level == 1) {
                return false;
            }
        }
        bool baseReduction = false;
        if (!found) {
            found = FindProjection();
            if (!found && level == 2) {
                return false;
            }
        }
        if (!found) {
            found = FindNRule(2, 2);
            if (!found && level == 3) {
                return false;
            }
        }
        if (!found) {
            baseReduction = FindReduction(masks.m_baseRowMasks, masks.m_baseColumnMasks);
        }
        if (!found && !baseReduction) {
            found = FindNRule(3, 3);
            if (!found && level == 4) {
                return false;
            }
        }
        if (!found && !baseReduction) {
            found = FindXWingRows() || FindXWingColumns() || FindXYWing() || FindNRule(4, 6) ||
                    FindSwordfish() || FindJellyfish() || FindColours();
            if (!found) {
                return GiveUp();
            }
        }
        // After the base REDUCTION these may record its placement once more; the step still
        // places one number.
        const bool placed = FindHiddenSingleInBox(masks.m_workingBoxMasks) ||
                            FindReduction(masks.m_workingRowMasks, masks.m_workingColumnMasks) ||
                            FindNakedSingle();
        if (placed || baseReduction) {
            return true;
        }
    }
}

bool LogicSolver::GiveUp() {
    m_state.m_score = 0;
    ++m_state.m_rating.m_unsolved;
    m_state.m_stuck = 1;
    return false;
}

int16_t LogicSolver::Run(int level, bool gl) {
    RatingRecord& rating = m_state.m_rating;
    const int32_t runs = rating.m_runs;
    const int32_t steps = rating.m_steps;
    int32_t runSteps = 0;

    // The number of solutions counted, up to 2; the variant's boards are taken as unique.
    int count = 1;
    if (!gl) {
        count = 0;
        if (m_solutionOfAmbiguousBoards) {
            BacktrackSolver::SolveGrid(m_state.m_solution, m_state.m_values, m_state.m_glKeys,
                                       m_state.m_glGroups, false, true, &count, 2);
        } else {
            count = BacktrackSolver::CountUpToTwo(m_state.m_solution, m_state.m_values);
        }
    }
    m_state.m_solutions = static_cast<int16_t>(count);

    if (!gl && count != 1) {
        m_state.m_score = 0;
    } else {
        m_state.m_targetCellMode = 0;
        m_state.m_ratingMode = 0;
        m_state.m_solved = 0;
        m_state.m_stuck = 0;
        rating.ClearCounts();
        m_state.m_score = 0;
        Reset();
        CarriedRecords& index = Context().m_carried;
        index.Clear();
        for (StepNode* r = Pool().Head(); r != nullptr; r = r->m_back) {
            index.Add(r);
        }
        m_carried = &index;
        // The keys and groups stay as they are for the whole run.
        m_glLinksKept = true;
        m_glLinksReady = false;
        while (!m_state.m_stuck) {
            // Only ELIMINATION records carry over: later placements rest on them. A step only
            // ever gives back a record it has just taken, so the records it leaves are the
            // ones newer than the head it started with, and only they need looking at.
            const StepNode* carried = Pool().Head();
            index.m_newest = carried;
            Step(level);
            for (StepNode* r = Pool().Head(); r != carried;) {
                StepNode* older = r->m_back;
                if (r->m_type != StepNode::kElimination) {
                    Pool().Release(r);
                } else {
                    index.Add(r);
                }
                r = older;
            }
            if (m_state.m_solved) {
                break;
            }
        }
        m_carried = nullptr;
        m_glLinksKept = false;
        runSteps = rating.m_steps;
        if (m_state.m_solved) {
            for (int i = 0; i < 81; ++i) {
                m_state.m_solution[i] = m_state.m_values[i];
            }
        } else {
            m_state.m_score = -1;
            m_state.m_solutions = 0;
        }
    }
    rating.m_runs = runs + 1;
    rating.m_steps = steps + runSteps;
    return static_cast<int16_t>(static_cast<uint16_t>(m_state.m_score));
}

// The solver ladder: Step, GiveUp and Run, with the level cut-offs, the solution count
// before a run, the totals that add up over runs and the 16-bit score.
#include "engine/LogicSolver.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace solvertest;

// A complete, valid grid. Other boards in these tests are made by changing its first characters,
// so a different grid here also changes what those cases mean.
const std::string kSolved =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// The outcome of one run. The rating is a copy and keeps its numbers when the same solver runs
// again, while the pointer leads to the live state, which the next run changes.
struct Rated {
    int16_t score;
    RatingRecord rating;
    SolverState* state;
};

// Loads and runs without clearing the rating, so calls on one solver add up their runs and steps.
// Tests that need the cost of a single run take the difference.
Rated RunBoard(OwnSolver& s, const std::string& board, int level, bool gl = false) {
    LoadBoard(s.state, board);
    const int16_t score = s.solver.Run(level, gl);
    return {score, s.state.m_rating, &s.state};
}

// Copies the cells, so the result can be kept as a snapshot while the solver goes on changing the
// board.
std::vector<int> Values(const SolverState& st) {
    return std::vector<int>(st.m_values, st.m_values + 81);
}

std::vector<int> SolutionOf(const SolverState& st) {
    return std::vector<int>(st.m_solution, st.m_solution + 81);
}

TEST(LogicSolverRun, ACompleteBoardScoresZero) {
    OwnSolver s;
    LoadBoard(s.state, kSolved);
    s.solver.Reset();
    // On a full board Step reports success and sets m_solved without counting a step. This is how
    // a run finds its end.
    EXPECT_TRUE(s.solver.Step(0));
    EXPECT_EQ(s.state.m_solved, 1);
    EXPECT_EQ(s.state.m_stuck, 0);
    EXPECT_EQ(s.state.m_rating.m_steps, 0);

    // A value that could not come from this board: it shows that loading and running add to the
    // step total instead of restarting it.
    s.state.m_rating.m_steps = 7;
    const Rated r = RunBoard(s, kSolved, 0);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(s.state.m_solutions, 1);
    EXPECT_EQ(r.rating.m_runs, 1);
    EXPECT_EQ(r.rating.m_steps, 7);
    EXPECT_EQ(r.rating.Level(false), 1);
}

TEST(LogicSolverRun, BoardsWithoutOneSolutionScoreZeroWithoutAStep) {
    // The expected count is 2 for boards with several solutions, however many there are: the empty
    // board has far more than two and still gives 2.
    struct Case {
        const char* name;
        std::string board;
        int solutions;
    };
    // The first row becomes 334678912, a full board that breaks the rules. It must be turned down
    // by the count and not be taken for a solved one.
    std::string twice = kSolved;
    twice[0] = twice[1];
    const Case cases[] = {
        {"empty board", std::string(81, '0'), 2},
        {"one row given", std::string(".3467891.").append(72, '.'), 2},
        {"a number twice in a row", twice, 0},
        {"a cell without a candidate", std::string("12345678.........9").append(63, '.'), 0},
    };
    for (const Case& k : cases) {
        OwnSolver s;
        // Made-up counts that reveal whether the run zeroed or raised anything.
        s.state.m_rating.m_steps = 5;
        s.state.m_rating.m_singles = 3;
        LoadBoard(s.state, k.board);
        const std::vector<int> before = Values(s.state);
        // The result is 0, not -1. The value -1 belongs to runs where the ladder started and did
        // not finish the board.
        EXPECT_EQ(s.solver.Run(0, false), 0) << k.name;
        EXPECT_EQ(s.state.m_score, 0) << k.name;
        EXPECT_EQ(s.state.m_solutions, k.solutions) << k.name;
        EXPECT_EQ(Values(s.state), before) << k.name;
        EXPECT_EQ(s.state.m_rating.m_runs, 1) << k.name;
        EXPECT_EQ(s.state.m_rating.m_steps, 5) << k.name;
        // No step ran, so nothing was zeroed or counted.
        EXPECT_EQ(s.state.m_rating.m_singles, 3) << k.name;
    }
}

TEST(LogicSolverRun, SparingTheSolutionOfAmbiguousBoardsChangesOnlyTheSolutionArray) {
    struct Case {
        const char* name;
        std::string board;
        bool unique;
    };
    // In the third board the last cell of row 1 needs a 9 but has one below it in its column. In
    // the last board the first two cells are open, and their columns force 5 and 3 back in.
    const Case cases[] = {
        {"empty board", std::string(81, '0'), false},
        {"one row given", std::string(".3467891.").append(72, '.'), false},
        {"a cell without a candidate", std::string("12345678.........9").append(63, '.'), false},
        {"two cells open", std::string("..").append(kSolved.substr(2)), true},
    };
    for (const Case& k : cases) {
        OwnSolver usual;
        OwnSolver spared;
        spared.solver.SetSolutionOfAmbiguousBoards(false);
        for (OwnSolver* s : {&usual, &spared}) {
            LoadBoard(s->state, k.board);
            for (int16_t& v : s->state.m_solution) {
                // A full array of 7s cannot be a solution, so a board whose array still reads that
                // way was not written to.
                v = 7;
            }
        }
        // Both runs happen inside this comparison; the checks after it read the states they left
        // behind.
        EXPECT_EQ(spared.solver.Run(0, false), usual.solver.Run(0, false)) << k.name;
        EXPECT_EQ(spared.state.m_solutions, usual.state.m_solutions) << k.name;
        EXPECT_EQ(spared.state.m_rating.m_runs, usual.state.m_rating.m_runs) << k.name;
        EXPECT_EQ(spared.state.m_rating.m_flags, usual.state.m_rating.m_flags) << k.name;
        EXPECT_EQ(Values(spared.state), Values(usual.state)) << k.name;
        if (k.unique) {
            EXPECT_EQ(SolutionOf(spared.state), SolutionOf(usual.state)) << k.name;
        } else {
            // Holds for the board with no solution as well as for those with several: with the
            // setting off, only a unique solution is written.
            EXPECT_EQ(SolutionOf(spared.state), std::vector<int>(81, 7)) << k.name;
        }
    }
}

// Boards of the corpus whose lowest level that solves them is known, with the level their
// rating gives and the score of the whole run.
TEST(LogicSolverRun, RatedBoardsAndTheLevelThatFirstSolvesThem) {
    // The lowest solving level and the rated level are separate facts and can differ either way:
    // the board named "pairs" is solved from level 3 but rated 4, and the one with the base
    // reduction needs level 4 but is rated 3.
    struct Case {
        const char* name;
        const char* board;
        int lowestLevel; // 0: no level solves it
        int rated;
        int16_t score;
        uint16_t flags;
    };
    const Case cases[] = {
        {"singles only",
         "050083017000100400304005608000030009090824500006000070009000050007290086103607204", 1, 1,
         800, 0x3},
        {"one projection",
         "060430000004000701000000000000201030580000142003070000102060409006902870700040000", 2, 2,
         1110, 0x13},
        {"projections and reductions on the working masks",
         "000000000000003085001020000000507000004000100090000000500000073002010000000040009", 2, 3,
         3385, 0x1F},
        {"pairs needed, rated medium",
         "000021000600000800300000000400800700000000020000500000009600300010000090020070000", 3, 3,
         2660, 0x1F},
        {"a reduction on the base masks",
         "001070000000400080000000060000010300040000050600000000430600000000900100000000702", 4, 3,
         1945, 0x1B},
        {"pairs",
         "307040000000000091800000000400000700000160000000250000000000380090000500020600000", 3, 4,
         7410, 0x3F},
        {"triples",
         "000000031080000070000920000401000000000200800300000000090000250000080600000001000", 4, 4,
         4625, 0x5F},
        {"colours and an XY-wing",
         "000001007040000050000000000201000300000580060700000000100000200060400000000650000", 5, 5,
         6160, 0x141B},
        {"beyond the ladder",
         "000000008003000400090020060000079000000061200060502070008000500010000020405000003", 0, 0,
         -1, 0},
    };
    for (const Case& k : cases) {
        // One solver serves all six runs of a case, which is what the run count at the end relies
        // on.
        OwnSolver s;
        const std::vector<int> solution = Solve(k.board);
        for (int level = 1; level <= 5; ++level) {
            const bool solves = k.lowestLevel != 0 && level >= k.lowestLevel;
            const Rated r = RunBoard(s, k.board, level);
            // A level has no score of its own: it gives either the score of the uncut run or -1.
            EXPECT_EQ(r.score, solves ? k.score : -1) << k.name << " at level " << level;
            // A cut-off stops without counting the board as unsolved.
            EXPECT_EQ(r.rating.m_unsolved, k.lowestLevel == 0 && level == 5 ? 1 : 0)
                << k.name << " at level " << level;
        }
        const Rated r = RunBoard(s, k.board, 0);
        EXPECT_EQ(r.score, k.score) << k.name;
        if (k.lowestLevel == 0) {
            // After an unfinished run the count reads 0, the same as for a board without
            // solutions. The score of -1 tells the two apart.
            EXPECT_EQ(s.state.m_solutions, 0) << k.name;
            // Still 1 although the level 5 run also gave up, since this counter describes the last
            // run and does not add up.
            EXPECT_EQ(r.rating.m_unsolved, 1) << k.name;
            continue;
        }
        EXPECT_EQ(r.rating.Level(false), k.rated) << k.name;
        EXPECT_EQ(r.rating.m_flags, k.flags) << k.name;
        EXPECT_EQ(s.state.m_solutions, 1) << k.name;
        EXPECT_EQ(Values(s.state), solution) << k.name;
        EXPECT_EQ(SolutionOf(s.state), solution) << k.name;
        // Five runs with a level and one without.
        EXPECT_EQ(r.rating.m_runs, 6) << k.name;
    }
}

// What each level may use: the flags a run at that level can leave.
uint16_t AllowedFlags(int level) {
    // Each level adds its techniques to those of the level below through the recursive call, so a
    // flag added to one case is allowed in the higher ones too.
    switch (level) {
    case 1:
        return RatingRecord::kSingles | RatingRecord::kEliminations;
    case 2:
        return AllowedFlags(1) | RatingRecord::kIsolations | RatingRecord::kReductions |
               RatingRecord::kProjections;
    case 3:
        return AllowedFlags(2) | RatingRecord::kPairs;
    case 4:
        return AllowedFlags(3) | RatingRecord::kTriples;
    // Level 5 sets no limit, so the check on its flags cannot fail.
    default:
        return 0xFFFF;
    }
}

TEST(LogicSolverRun, LevelsCutTheLadderWhereTheyShouldOverTheCorpus) {
    const std::vector<std::string> boards = LoadCorpus();
    // Shared by all boards, so the step total keeps growing and is compared by differences.
    OwnSolver s;
    for (size_t b = 0; b < boards.size(); ++b) {
        const int kept = s.state.m_rating.m_steps;
        const Rated full = RunBoard(s, boards[b], 0);
        const int fullSteps = full.rating.m_steps - kept;
        const int rated = full.rating.Level(false);
        // Holds the score of a lower level that solved the board, and -1 until there is one. From
        // then on each higher level must match the uncut run, even if it returns -1 itself.
        int16_t lowerSolved = -1;
        for (int level = 1; level <= 5; ++level) {
            const int stepsBefore = s.state.m_rating.m_steps;
            const Rated r = RunBoard(s, boards[b], level);
            // Any flag left over after masking out the permitted ones belongs to a technique above
            // the level's cut-off.
            EXPECT_EQ(r.rating.m_flags & ~AllowedFlags(level), 0)
                << "board " << b << " level " << level;
            // A level that solves a board runs as the uncut ladder does, and so do the
            // levels above it.
            if (lowerSolved != -1 || r.score != -1) {
                EXPECT_EQ(r.score, full.score) << "board " << b << " level " << level;
                EXPECT_EQ(r.rating.m_steps - stepsBefore, fullSteps) << "board " << b;
                lowerSolved = r.score;
            }
            if (level == 1) {
                // Level 1 solves exactly the boards that rate Easy.
                EXPECT_EQ(r.score != -1, full.score != -1 && rated == 1) << "board " << b;
            }
        }
        EXPECT_EQ(s.state.m_rating.m_runs, 6 * static_cast<int>(b + 1));
    }
}

TEST(LogicSolverRun, EveryStepPlacesOneNumber) {
    // A step that places through the base REDUCTION may record the same placement again in
    // its placement checks; it must still be one number in one cell.
    const std::vector<std::string> boards = LoadCorpus();
    OwnSolver s;
    int doubled = 0;
    for (const std::string& board : boards) {
        LoadBoard(s.state, board);
        // This test drives Step itself instead of calling Run, so it prepares the solver and
        // clears both end marks by hand.
        s.solver.Reset();
        s.state.m_stuck = 0;
        s.state.m_solved = 0;
        while (!s.state.m_solved) {
            const std::vector<int> before = Values(s.state);
            // A success with m_solved set ends the loop unchecked, because Step also reports
            // success on a full board where it has placed nothing.
            if (!s.solver.Step(0) || s.state.m_solved) {
                break;
            }
            int changed = 0;
            for (int i = 0; i < 81; ++i) {
                changed += before[i] != s.state.m_values[i];
            }
            // Compares whole boards, so it catches a second cell filled in the same step as well
            // as a record without a matching change.
            ASSERT_EQ(changed, 1);
            std::vector<const StepNode*> placements;
            for (const StepNode* r : Active(s.pool)) {
                if (r->m_type == StepNode::kPlacement) {
                    placements.push_back(r);
                }
            }
            // The comparisons below use the first record as their reference, so there has to be
            // one.
            ASSERT_FALSE(placements.empty());
            for (const StepNode* p : placements) {
                EXPECT_EQ(p->m_a1, placements[0]->m_a1);
                EXPECT_EQ(p->m_b1, placements[0]->m_b1);
                EXPECT_EQ(p->m_number, placements[0]->m_number);
            }
            doubled += placements.size() > 1;
            // Hands this step's records back, the placements among them, so that the next round
            // collects only its own. Elimination records stay active.
            for (StepNode* r : Active(s.pool)) {
                if (r->m_type != StepNode::kElimination) {
                    s.pool.Release(r);
                }
            }
        }
    }
    // Makes sure the corpus contains a step with a repeated record; otherwise the comparison above
    // would have had nothing to compare.
    EXPECT_GT(doubled, 0);
}

TEST(LogicSolverRun, RunsAndStepsAddUpWhileCountersDescribeTheLastRun) {
    OwnSolver s;
    const std::string& pairs =
        "307040000000000091800000000400000700000160000000250000000000380090000500020600000";
    const Rated first = RunBoard(s, pairs, 0);
    const Rated second = RunBoard(s, pairs, 0);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.rating.m_runs, 2);
    // Steps are a running total, so the same board run twice doubles them, while the pairs and
    // flags below stay as they were after one run.
    EXPECT_EQ(second.rating.m_steps, 2 * first.rating.m_steps);
    EXPECT_EQ(second.rating.m_pairs, first.rating.m_pairs);
    EXPECT_EQ(second.rating.m_flags, first.rating.m_flags);
    // A full board then rates with no counters at all, keeping the totals.
    const Rated third = RunBoard(s, kSolved, 0);
    // A step does run on a full board, if only to find it solved, so the counters are zeroed.
    // Boards turned down by the solution count keep theirs.
    EXPECT_EQ(third.rating.m_pairs, 0);
    EXPECT_EQ(third.rating.m_flags, 0);
    EXPECT_EQ(third.rating.m_runs, 3);
    EXPECT_EQ(third.rating.m_steps, second.rating.m_steps);
}

// Lets a run end with a total no real board reaches.
class HeavySolver : public LogicSolver {
public:
    HeavySolver(SolverContext& context, int32_t total) : LogicSolver(context), m_total(total) {}
    // Lets the real step finish first and then replaces the total, so the value set here is the
    // one Run finds when it ends. On a full board that is the first call.
    bool Step(int level) override {
        const bool placed = LogicSolver::Step(level);
        if (State().m_solved) {
            State().m_score = m_total;
        }
        return placed;
    }

private:
    int32_t m_total;
};

TEST(LogicSolverRun, TheScoreComesBackInSixteenBits) {
    struct Case {
        int32_t total;
        int16_t returned;
    };
    // The result is the total modulo 65536, read as signed: 40000 - 65536 = -25536. A total of
    // 65536 returns 0, which looks like the score of a board that needed no step.
    const Case cases[] = {{40000, -25536}, {32767, 32767}, {32768, -32768}, {65536, 0}};
    for (const Case& k : cases) {
        // Declared before the solver that refers to it, so it is destroyed after it.
        SolverContext context;
        HeavySolver solver(context, k.total);
        LoadBoard(solver.State(), kSolved);
        EXPECT_EQ(solver.Run(0, false), k.returned) << k.total;
        // Only the returned value is cut down; the state keeps all 32 bits.
        EXPECT_EQ(solver.State().m_score, k.total);
    }
}

// Keys from the solution make every relation true: the variant's techniques must then keep
// every board's solution, and solve boards that level 1 alone cannot.
TEST(LogicSolverRun, TheVariantSolvesSoundlyWithKeysFromTheSolution) {
    const std::vector<std::string> boards = LoadCorpus();
    OwnSolver s;
    // The option is handed over by address, so the variable is kept outside the loops and lives
    // through all the runs.
    const uint8_t on = 1;
    s.solver.SetGreaterLessOption(&on);
    int solvedAtOne = 0;
    int usedGL = 0;
    for (size_t b = 0; b < boards.size(); ++b) {
        const std::vector<int> solution = Solve(boards[b]);
        // Level 1 comes first to count what it solves, then the uncut ladder. The board is loaded
        // afresh for each.
        for (int level : {1, 0}) {
            LoadBoard(s.state, boards[b]);
            // Some cells without a key and a second group, so that some relations are missing.
            for (int i = 0; i < 81; ++i) {
                // A key of 0 means no key. Every fifth cell goes without one, and every seventh
                // falls into the second group.
                s.state.m_glKeys[i] = static_cast<int16_t>(i % 5 == 0 ? 0 : solution[i]);
                s.state.m_glGroups[i] = static_cast<uint8_t>(i % 7 == 0);
            }
            const int16_t score = s.solver.Run(level, true);
            EXPECT_EQ(s.state.m_solutions, score == -1 ? 0 : 1) << "board " << b;
            for (int i = 0; i < 81; ++i) {
                // An empty cell is accepted because a run may stop early, but a number that
                // differs from the solution means that a technique removed a true candidate.
                ASSERT_TRUE(s.state.m_values[i] == 0 || s.state.m_values[i] == solution[i])
                    << "board " << b << " level " << level << " cell " << i;
            }
            if (level == 1 && score != -1) {
                ++solvedAtOne;
            }
            // Adds one for a run that used at least one of the three techniques, however often it
            // did.
            usedGL += (s.state.m_rating.m_glDirect + s.state.m_rating.m_glIndirect +
                       s.state.m_rating.m_glSingle) != 0;
        }
    }
    // Multiplied before dividing, so with 100 boards at least 76 must be solved at level 1.
    EXPECT_GT(solvedAtOne, static_cast<int>(boards.size()) * 3 / 4);
    EXPECT_GT(usedGL, 0);
}

TEST(LogicSolverRun, WithoutTheOptionTheLadderIgnoresTheKeys) {
    const char* board =
        "060430000004000701000000000000201030580000142003070000102060409006902870700040000";
    const std::vector<int> solution = Solve(board);
    OwnSolver s;
    LoadBoard(s.state, board);
    for (int i = 0; i < 81; ++i) {
        s.state.m_glKeys[i] = static_cast<int16_t>(solution[i]);
    }
    // The board needs a projection, which level 1 lacks, so it fails although the keys are set and
    // the run asks for the variant. The option is still missing.
    EXPECT_EQ(s.solver.Run(1, true), -1);
    const uint8_t on = 1;
    s.solver.SetGreaterLessOption(&on);
    // Loading replaces the board but leaves the keys from above in place, which the next run
    // depends on.
    LoadBoard(s.state, board);
    EXPECT_NE(s.solver.Run(1, true), -1);
    EXPECT_NE(s.state.m_rating.m_flags & RatingRecord::kGLDirect, 0);

    // Without keys the variant's level 1 stops after its techniques, without giving up.
    LoadBoard(s.state, board);
    // The keys outlast LoadBoard, so they have to be cleared by hand.
    for (int16_t& key : s.state.m_glKeys) {
        key = 0;
    }
    EXPECT_EQ(s.solver.Run(1, true), -1);
    // Tells a cut-off from giving up: both return -1, but only giving up counts the board as
    // unsolved.
    EXPECT_EQ(s.state.m_rating.m_unsolved, 0);
}

} // namespace

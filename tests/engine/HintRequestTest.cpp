// Hint requests on real boards: what each hint mode leaves in the hint list and the undo
// history, broken boards, boards the ladder cannot advance, ratings and Scramble scores.
#include "engine/HintSolver.h"

#include "engine/BacktrackSolver.h"
#include "engine/Board.h"
#include "engine/CellHint.h"
#include "engine/HintList.h"
#include "engine/UndoHistory.h"
#include "tests/engine/HintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace hinttest;

const std::string kSolved =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// The top-left four cells of kSolved taken out: no unit lacks just one number.
const std::string kOneStep =
    "..4678912..2195348198342567859761423426853791713924856961537284287419635345286179";
// The second board of the public hard set, which the ladder gives up on.
const std::string kHard =
    ".......12........3..23..4....18....5.6..7.8.......9.....85.....9...4.5..47...6...";

// A board on which projections, subsets, a swordfish and colouring all remove candidates.
const std::string kTechniques =
    "050083017000100400304005608000030009090824500006000070009000050007290086103607204";

Board MakeBoard(const std::string& rows) {
    Board board;
    // The text runs row by row while the board's arrays are indexed x * 9 + y; Grid does the
    // conversion.
    const CandidateGrid grid = Grid(rows);
    std::copy(grid.m_values, grid.m_values + 81, board.m_values);
    std::copy(grid.m_masks, grid.m_masks + 81, board.m_masks);
    int count = 0;
    // The solution is worked out from the starting values, so a test can change m_values
    // afterwards and still compare with the right numbers.
    BacktrackSolver::SolveGrid(board.m_solution, board.m_values, board.m_glKeys, board.m_glGroups,
                               false, false, &count, 1);
    return board;
}

// The hard board as far as the ladder takes it, with the solution of the start.
Board StuckBoard() {
    Board board = MakeBoard(kHard);
    SolverContext context;
    LogicSolver run(context);
    std::copy(board.m_values, board.m_values + 81, run.State().m_values);
    // -1 means the ladder gave up. If it ever finished this board, the stuck test would lose its
    // premise, so that is checked here.
    EXPECT_EQ(run.Run(0, false), -1);
    // The numbers placed before the ladder gave up go into the board, so that a request on it has
    // no easy placement left to find.
    std::copy(run.State().m_values, run.State().m_values + 81, board.m_values);
    return board;
}

std::vector<int> Types() {
    std::vector<int> types;
    for (int i = 0; i < HintList::Instance().Count(); ++i) {
        types.push_back(HintList::Instance().At(i)->Type());
    }
    return types;
}

class HintRequest : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    void Empty() {
        HintList::Instance().DeleteAll();
        ResetCells();
    }
    std::u16string TextAt(int i) { return TextOf(*HintList::Instance().At(i)); }

    // Must be declared before m_solver, which is built from it. Members are initialised in
    // declaration order and destroyed in reverse, so the context also outlives the solver.
    std::unique_ptr<SolverContext> m_context = std::make_unique<SolverContext>();
    HintSolver m_solver{*m_context};
    UndoHistory m_history;
};

TEST_F(HintRequest, SolvingAStepRecordsItsPlacementOnce) {
    // Each of the four empty cells has a single candidate although no row, column or box is down
    // to one number. At (0,0), row 0 lacks 3 and 5 and column 0 lacks 5 and 6, which leaves the 5.
    const Board board = MakeBoard(kOneStep);
    EXPECT_TRUE(m_solver.RequestHint(4, board, &m_history));
    ASSERT_GE(HintList::Instance().Count(), 1);
    ASSERT_EQ(Types()[0], Hint::kCell) << "the placement comes first";
    const CellHint& placement = *static_cast<CellHint*>(HintList::Instance().At(0));
    const int x = placement.X();
    const int y = placement.Y();
    // Number() is a 0-based index while solutions, values and history entries hold digits, so one
    // has to be added.
    EXPECT_EQ(placement.Number() + 1, board.m_solution[x * 9 + y]);
    // The board comes in const, so the placement goes into the solver's own state and the history,
    // and the caller's values stay as they were.
    EXPECT_EQ(m_solver.State().m_values[x * 9 + y], board.m_solution[x * 9 + y]);
    ASSERT_EQ(m_history.Count(), 1);
    EXPECT_EQ(m_history.Entry(0).m_x, x);
    EXPECT_EQ(m_history.Entry(0).m_y, y);
    EXPECT_EQ(m_history.Entry(0).m_old, 0);
    EXPECT_EQ(m_history.Entry(0).m_new, placement.Number() + 1);
}

TEST_F(HintRequest, EachModeShowsWhatItMayShow) {
    const Board board = MakeBoard(kOneStep);
    // A null history is allowed: the step is solved and nothing is recorded.
    ASSERT_TRUE(m_solver.RequestHint(4, board, nullptr));
    const CellHint& placement = *static_cast<CellHint*>(HintList::Instance().At(0));
    // Kept as plain numbers, because the hint behind the reference is gone once the loop empties
    // the list.
    const int x = placement.X();
    const int y = placement.Y();
    const int digit = placement.Number() + 1;
    struct Case {
        int mode;
        std::vector<int> types;
        std::u16string text;
    };
    const std::u16string at =
        u"(" + std::u16string(1, u'1' + x) + u"," + std::u16string(1, u'1' + y) + u")";
    const Case cases[] = {
        {2,
         {Hint::kNextNumber},
         u"NUMBER HINT:\rThe number " + std::u16string(1, u'0' + digit) +
             u" may be placed next somewhere on the board."},
        {3, {Hint::kCellOnly}, u"CELL HINT:\rThe next solution found is in cell " + at + u"."},
        {5,
         {Hint::kBox},
         u"3x3 HINT:\rThe next solution found is contained within the highlighted 3x3 grid."},
    };
    for (const Case& c : cases) {
        Empty();
        UndoHistory history;
        // The solver is used again after it has already placed this cell. A request must start
        // from the board passed in, or it would name some other cell than the first one did.
        EXPECT_TRUE(m_solver.RequestHint(c.mode, board, &history)) << c.mode;
        EXPECT_EQ(Types(), c.types) << c.mode;
        EXPECT_EQ(Ascii(TextAt(0)), Ascii(c.text)) << c.mode;
        EXPECT_EQ(history.Count(), 0) << "only solving a step records: " << c.mode;
    }
}

TEST_F(HintRequest, ACompleteBoardGivesNoHint) {
    const Board board = MakeBoard(kSolved);
    // True here means that the board needs nothing more, so the return value alone does not tell
    // whether the list holds a hint.
    EXPECT_TRUE(m_solver.RequestHint(4, board, &m_history));
    EXPECT_EQ(HintList::Instance().Count(), 0);
    EXPECT_EQ(m_solver.State().m_solved, 1);
    EXPECT_EQ(m_history.Count(), 0);
}

TEST_F(HintRequest, ABrokenBoardGivesOnlyTheBrokenHint) {
    Board board = MakeBoard(kOneStep);
    board.m_values[5 * 9 + 0] = board.m_solution[6 * 9 + 0]; // (5,0) holds (6,0)'s number
    Board before = board;
    EXPECT_FALSE(m_solver.RequestHint(4, board, &m_history));
    EXPECT_EQ(Types(), (std::vector<int>{Hint::kBroken}));
    EXPECT_EQ(Ascii(TextAt(0)), Ascii(u"BROKEN:\rThe numbers in the highlighted cells are "
                                      u"incorrect."));
    HintList::Instance().ApplyAll(true);
    // The comparison is with the solution and not between cells. Row 0 now holds two 9s, and only
    // the wrong one at (5,0), where an 8 belongs, is marked.
    EXPECT_EQ(States()[0], ".....3...");
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(States()[i], ".........");
    }

    Empty();
    // A request for one cell stops at the same check. It gets a board it may write to, so the
    // values are compared with the earlier copy as well.
    EXPECT_FALSE(m_solver.RequestCellHint(0, 0, board, &m_history, false, 4));
    EXPECT_EQ(Types(), (std::vector<int>{Hint::kBroken}));
    EXPECT_TRUE(std::equal(board.m_values, board.m_values + 81, before.m_values));
    EXPECT_EQ(m_history.Count(), 0);
}

TEST_F(HintRequest, ABoardTheLadderCannotAdvanceGivesTheStuckText) {
    const Board board = StuckBoard();
    EXPECT_FALSE(m_solver.RequestHint(4, board, &m_history));
    ASSERT_FALSE(Types().empty());
    // The stuck hint goes last; hints for candidates removed before the ladder ran out may stand
    // in front of it.
    EXPECT_EQ(Types().back(), Hint::kStuck);
    EXPECT_EQ(Ascii(TextAt(HintList::Instance().Count() - 1)),
              Ascii(u"The next step or cell cannot be solved.\rFor the solve-a-cell feature, "
                    u"other cells should be completed first, otherwise the cells with the "
                    u"fewest possible candidates are shown."));
    EXPECT_EQ(m_history.Count(), 0);
}

TEST_F(HintRequest, TechniqueHintsOverTheWholeBoard) {
    Board board = MakeBoard(kTechniques);
    const Board before = board;
    // -1, -1 asks for the whole board instead of one cell. The board is not const in this call,
    // hence the comparison with the copy below.
    EXPECT_FALSE(m_solver.RequestCellHint(-1, -1, board, &m_history, true, 6));
    ASSERT_GT(HintList::Instance().Count(), 0) << "the ladder removes candidates on the way";
    for (int type : Types()) {
        // Relies on the order of the hint types: projection to XY-wing must stay one unbroken
        // range, with colouring checked apart.
        EXPECT_TRUE((type >= Hint::kProjection && type <= Hint::kXYWing) || type == Hint::kColours)
            << type;
    }
    EXPECT_EQ(m_history.Count(), 0);
    EXPECT_TRUE(std::equal(board.m_values, board.m_values + 81, before.m_values));
}

TEST_F(HintRequest, PencilRequestMakesNoHintsButTheStuckOne) {
    Board board = MakeBoard(kTechniques);
    CandidateGrid rebuilt;
    std::copy(board.m_values, board.m_values + 81, rebuilt.m_values);
    // Masks built from the values alone are the baseline against which the ladder's own exclusions
    // are measured.
    rebuilt.RebuildMasks();
    EXPECT_FALSE(m_solver.RequestCellHint(-1, -1, board, &m_history, false, 1));
    EXPECT_EQ(Types(), (std::vector<int>{Hint::kStuck}));
    int removed = 0;
    for (int i = 0; i < 81; ++i) {
        const uint16_t logic = m_solver.State().m_candidateSnapshot[i];
        // Set bits are exclusions, so masking with the baseline must give the baseline back: the
        // ladder may add exclusions but not lift one.
        EXPECT_EQ(logic & rebuilt.m_masks[i], rebuilt.m_masks[i]) << "keeps every exclusion";
        removed += logic != rebuilt.m_masks[i];
    }
    // Without this, a request that removed nothing at all would pass as well.
    EXPECT_GT(removed, 0);
}

TEST_F(HintRequest, PencilRequestOnACompleteBoardRecordsNoOldPlacement) {
    const Board oneStep = MakeBoard(kOneStep);
    // Leaves a placement behind in the solver and the list. The next request is for a complete
    // board and has none of its own to make, so a history entry could only be this old one.
    ASSERT_TRUE(m_solver.RequestHint(4, oneStep, nullptr));
    ASSERT_EQ(Types()[0], Hint::kCell);
    Board solved = MakeBoard(kSolved);
    EXPECT_TRUE(m_solver.RequestCellHint(-1, -1, solved, &m_history, false, 1));
    EXPECT_EQ(m_history.Count(), 0);
}

TEST_F(HintRequest, SolvingAChosenCellWritesTheValuesBack) {
    Board board = MakeBoard(kOneStep);
    ASSERT_TRUE(m_solver.RequestHint(4, board, nullptr));
    const CellHint& first = *static_cast<CellHint*>(HintList::Instance().At(0));
    // The first request only finds out which cell can be solved. Its position is copied before
    // Empty deletes the hint.
    const int x = first.X();
    const int y = first.Y();
    Empty();
    // Naming a cell writes the solved number into the board itself, unlike RequestHint, which
    // takes the board const.
    EXPECT_TRUE(m_solver.RequestCellHint(x, y, board, &m_history, false, 4));
    EXPECT_EQ(board.m_values[x * 9 + y], board.m_solution[x * 9 + y]);
    ASSERT_EQ(m_history.Count(), 1);
    EXPECT_EQ(m_history.Entry(0).m_x, x);
    EXPECT_EQ(Types()[0], Hint::kCell);
}

TEST_F(HintRequest, RateBoardCountsEveryValueAsACell) {
    Board board = MakeBoard(kOneStep);
    board.m_givens[0] = 0;
    RatingRecord out;
    const int16_t score = m_solver.RateBoard(board, out);
    EXPECT_GT(score, 0);
    // 81 cells less the four empty ones.
    EXPECT_EQ(out.m_cells, 77);
    EXPECT_EQ(out.m_runs, 1);
    // Four cells are empty, and each takes a step of its own.
    EXPECT_GE(out.m_steps, 4);
}

TEST_F(HintRequest, TheScramblePassScoresCellsOnlyWhileScrambleIsOn) {
    const Board board = MakeBoard(kOneStep);
    for (CellState& cell : g_cellStates) {
        // Tier 1 is the baseline that shows whether a pass touched a record.
        cell.m_tier = 1;
    }
    // Has to run before the pass with true, which raises tiers and would spoil the baseline.
    m_solver.FindNextStep(board, false);
    for (const CellState& cell : g_cellStates) {
        EXPECT_EQ(cell.m_tier, 1);
    }
    m_solver.FindNextStep(board, true);
    int scored = 0;
    for (int i = 0; i < 81; ++i) {
        scored += g_cellStates[i].m_tier >= 2;
        if (g_cellStates[i].m_tier >= 2) {
            EXPECT_EQ(board.m_values[i], 0) << "only empty cells earn points";
            EXPECT_GT(g_cellStates[i].m_points, 0);
        }
    }
    EXPECT_GT(scored, 0);
    EXPECT_TRUE(std::equal(board.m_values, board.m_values + 81, MakeBoard(kOneStep).m_values));
}

// The cells "(x,y)" a text names, 0-based, in order.
std::vector<std::pair<int, int>> CellsNamed(const std::u16string& text) {
    std::vector<std::pair<int, int>> cells;
    // A named cell takes five characters, as in "(1,1)". Adding 4 to i, instead of subtracting it
    // from the size, keeps a shorter text from wrapping the unsigned value round to a huge limit.
    for (size_t i = 0; i + 4 < text.size(); ++i) {
        if (text[i] == u'(' && text[i + 2] == u',' && text[i + 4] == u')') {
            cells.push_back({text[i + 1] - u'1', text[i + 3] - u'1'});
        }
    }
    return cells;
}

TEST_F(HintRequest, GreaterLessHintsCompareAsTheSolutionDoes) {
    // Every cell keyed by its solution number, all in one group: each in-box neighbour pair
    // is related.
    Board board = MakeBoard(kTechniques);
    std::copy(board.m_solution, board.m_solution + 81, board.m_glKeys);
    std::fill(board.m_glGroups, board.m_glGroups + 81, 1);
    // Passed by address and declared ahead of both requests, so it is there for as long as the
    // solver may read it in this test.
    const uint8_t greaterLess = 1;
    m_solver.SetGreaterLessOption(&greaterLess);
    EXPECT_FALSE(m_solver.RequestCellHint(-1, -1, board, &m_history, true, 4));
    std::set<int> kinds;
    for (int i = 0; i < HintList::Instance().Count(); ++i) {
        const int type = HintList::Instance().At(i)->Type();
        if (type != Hint::kGLDirect && type != Hint::kGLIndirect) {
            continue;
        }
        kinds.insert(type);
        const std::u16string text = TextAt(i);
        const auto cells = CellsNamed(text);
        ASSERT_EQ(cells.size(), 2u) << Ascii(text);
        // The text names the limited cell first and the cell it is compared with second, so "must
        // be greater than" has to go with the larger solution number in the first.
        const int target = board.m_solution[cells[0].first * 9 + cells[0].second];
        const int source = board.m_solution[cells[1].first * 9 + cells[1].second];
        const bool saysGreater = text.find(u"must be greater than") != std::u16string::npos;
        EXPECT_EQ(saysGreater, target > source) << Ascii(text);
    }
    // Both kinds must have turned up; otherwise the loop could have skipped all the hints and
    // checked nothing.
    EXPECT_EQ(kinds, (std::set<int>{Hint::kGLDirect, Hint::kGLIndirect}));

    Empty();
    EXPECT_FALSE(m_solver.RequestCellHint(-1, -1, board, &m_history, true, 6));
    for (int type : Types()) {
        // Relies on the greater/less types coming after the technique types in the order of the
        // hint types.
        EXPECT_LT(type, Hint::kGLSingle) << "technique hints leave the greater/less ones out";
    }
}

} // namespace

// Turning step records into hints: each record type's fields decoded into its hint, the
// order of the hints, and the broken-board test that precedes every request.
#include "engine/HintSolver.h"

#include "engine/Board.h"
#include "engine/CellHint.h"
#include "engine/HintList.h"
#include "engine/HintPresenter.h"
#include "tests/engine/HintTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace hinttest;

// Members are built in the order declared: the context first, then the solver that refers to it,
// then the two references taken from the solver. Reordering them would use a member before it
// exists.
struct OwnHintSolver {
    std::unique_ptr<SolverContext> context = std::make_unique<SolverContext>();
    HintSolver solver{*context};
    SolverState& state = solver.State();
    StepNodePool& pool = solver.Pool();
};

// The hint list and the cell records are global, so they are emptied both before and after each
// test. Tests that loop over cases also call Empty themselves to keep one case out of the next.
class MakeHints : public testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    void Empty() {
        HintList::Instance().DeleteAll();
        ResetCells();
    }
};

// The fill function also receives the solver state, because some hints name a digit that stands on
// the board. The text is the complete expected hint.
struct RecordCase {
    const char* name;
    std::function<void(StepNode&, SolverState&)> fill;
    std::u16string text;
};

// Records count from zero and texts from one, with cells printed as (column,row). Where a mask
// gives positions, a clear bit is normally an available one; the subset case turns this round.
const RecordCase kRecordCases[] = {
    {"placement decoded from box and position",
     [](StepNode& r, SolverState&) {
         // Box 4 starts at column 3, row 3, and position 4 adds one to each. That is (4,4),
         // printed as (5,5).
         r.m_type = StepNode::kPlacement;
         r.m_b1 = 4;
         r.m_a1 = 511 - (1 << 4);
         r.m_number = 2;
         r.m_flag = 1;
         r.m_kind = StepNode::kRow;
     },
     u"HIDDEN SINGLE:\rThe only remaining cell left for number 3 in the row is (5,5)."},
    {"row elimination",
     [](StepNode& r, SolverState&) {
         // For a row, b1 is the row and the clear bit the column: row 2 and bit 7 print as (8,3).
         r.m_type = StepNode::kElimination;
         r.m_kind = StepNode::kRow;
         r.m_b1 = 2;
         r.m_a1 = 511 - (1 << 7);
         r.m_number = 3;
     },
     u"ELIMINATION: The number 4 at (8,3) excludes it from other cells in the row."},
    {"box elimination starts at the box's corner",
     [](StepNode& r, SolverState& s) {
         // Position 1 of box 4 is column 3 + 1, row 3, printed as (5,4). The board entry set below
         // is that same cell, since m_values is indexed by column * 9 + row.
         r.m_type = StepNode::kElimination;
         r.m_kind = StepNode::kBox;
         r.m_b1 = 4;
         r.m_a1 = 511 - (1 << 1);
         r.m_number = 6;
         s.m_values[4 * 9 + 3] = 7;
     },
     u"ELIMINATION:\rThe number 7 at (5,4) excludes it from other cells in the 3x3 grid."},
    {"column reduction",
     [](StepNode& r, SolverState&) {
         // The text names the column and the number but not the open position, so bit 1 does not
         // appear in it.
         r.m_type = StepNode::kReduction;
         r.m_kind = StepNode::kColumn;
         r.m_b1 = 5;
         r.m_a1 = 511 - (1 << 1);
         r.m_number = 0;
     },
     u"REDUCTION:\rAll but one possible positions for the number 1 in column 6 have been "
     u"eliminated."},
    {"projection in a box row",
     [](StepNode& r, SolverState&) {
         // 64 and 128 are positions 6 and 7, the bottom row of box 4: columns 3 and 4 in row 5.
         r.m_type = StepNode::kProjection;
         r.m_kind = StepNode::kRow;
         r.m_b1 = 4;
         r.m_a1 = 511 - 64 - 128;
         r.m_number = 8;
     },
     u"PROJECTION:\rThe number 9 is only possible in cells (4,6)(5,6) within the 3x3 grid in a "
     u"row formation, eliminating it from all other cells along the row."},
    {"projection in a box column",
     [](StepNode& r, SolverState&) {
         // 4 and 256 are positions 2 and 8, the top and bottom of the right-hand column in box 0.
         r.m_type = StepNode::kProjection;
         r.m_kind = StepNode::kColumn;
         r.m_b1 = 0;
         r.m_a1 = 511 - 4 - 256;
         r.m_number = 8;
     },
     u"PROJECTION:\rThe number 9 is only possible in cells (3,1)(3,3) within the 3x3 grid in a "
     u"column formation, eliminating it from all other cells within the column."},
    {"projection of a line in one box",
     [](StepNode& r, SolverState&) {
         // Here b1 is still the box, not the line. Positions 3 and 4 of box 8 are columns 6 and 7
         // in row 7, and the "row 8" of the text follows from them.
         r.m_type = StepNode::kProjection;
         r.m_kind = StepNode::kBox;
         r.m_b1 = 8;
         r.m_a1 = 511 - 8 - 16;
         r.m_number = 8;
     },
     u"PROJECTION:\rThe number 9 is only possible in cells (7,8)(8,8) in row 8, eliminating it "
     u"from all other cells in the grid."},
    {"subset in a box",
     [](StepNode& r, SolverState&) {
         // Set bits name the cells here, positions 0 and 4, and m_number is a mask of numbers
         // instead of one number: 0x3 is 1 and 2. The numbers outside it are the ones eliminated.
         r.m_type = StepNode::kNRule;
         r.m_kind = StepNode::kBox;
         r.m_b1 = 8;
         r.m_a1 = 1 | 16;
         r.m_number = 0x3;
     },
     u"NRULE PAIR:\r2 numbers - 1 2 - are constrained within 2 cells in a 3x3 grid at positions "
     u"(7,7)(8,8). They must somehow fully occupy these cells, so candidate numbers 3 4 5 6 7 8 "
     u"9 are eliminated."},
    {"xwing in columns",
     [](StepNode& r, SolverState&) {
         // One position mask serves both columns, as they share their rows: 4 and 32 are bits 2
         // and 5, printed as rows 3 and 6.
         r.m_type = StepNode::kXWing;
         r.m_kind = StepNode::kColumn;
         r.m_b1 = 1;
         r.m_b2 = 6;
         r.m_a1 = 511 - 4 - 32;
         r.m_number = 4;
     },
     u"XWING:\rOnly two positions remain for number 5 in columns 2 and 7 occurring in the same "
     u"rows.\rRegardless of which opposing corners the number 5 will occupy, it will not be "
     u"possible to place this number in any other cells in rows 3 and 6."},
    {"swordfish in rows",
     [](StepNode& r, SolverState&) {
         // Each row is open at columns 1 and 2 only, so the third covered column can come only
         // from m_union, whose clear bits 1, 2 and 3 print as 2 3 4.
         r.m_type = StepNode::kSwordfish;
         r.m_kind = StepNode::kRow;
         r.m_b1 = 0;
         r.m_b2 = 4;
         r.m_b3 = 8;
         r.m_a1 = r.m_a2 = r.m_a3 = 511 - 2 - 4;
         r.m_union = 511 - 2 - 4 - 8;
         r.m_number = 0;
     },
     u"SWORDFISH:\rOnly two or three positions are available for number 1 in three rows 1, 5, "
     u"9 covering exactly three columns 2 3 4.\rThis formation indicates that the number 1 "
     u"cannot occupy the remaining cells in the covered columns."},
    {"jellyfish in columns",
     [](StepNode& r, SolverState&) {
         // As with the swordfish, the covered lines come from m_union: bits 0, 2, 4 and 6 print as
         // rows 1 3 5 7, though the single columns are open at bits 0 and 2 alone.
         r.m_type = StepNode::kJellyfish;
         r.m_kind = StepNode::kColumn;
         r.m_b1 = 1;
         r.m_b2 = 3;
         r.m_b3 = 5;
         r.m_b4 = 7;
         r.m_a1 = r.m_a2 = r.m_a3 = r.m_a4 = 511 - 1 - 4;
         r.m_union = 511 - 1 - 4 - 16 - 64;
         r.m_number = 8;
     },
     u"JELLYFISH:\rOnly two, three or four positions are available for number 9 in four "
     u"columns 2, 4, 6, 8 covering exactly four rows 1 3 5 7.\rThis formation indicates that "
     u"the number 9 cannot occupy the remaining cells in the covered rows."},
    {"xywing",
     [](StepNode& r, SolverState&) {
         // Each a and b pair is a cell's column and row, not a mask and a unit: 2 and 4 print as
         // (3,5). m_number is the shared candidate z.
         r.m_type = StepNode::kXYWing;
         r.m_a1 = 2;
         r.m_b1 = 0;
         r.m_a2 = 2;
         r.m_b2 = 4;
         r.m_a3 = 6;
         r.m_b3 = 0;
         r.m_a4 = 0x0105;
         r.m_number = 3;
     },
     u"XYWING:\rThere is an xy-xz-yz candidate configuration in cells (3,1)(3,5)(7,1).\rThis "
     u"formation indicates that the number z(4) cannot occupy the intersection of the cells "
     u"containing candidate number 4."},
    {"gl single at a row-major cell",
     [](StepNode& r, SolverState&) {
         // This cell index is row * 9 + column, the reverse of m_values: row 2, column 5 prints as
         // (6,3). m_number is again a mask of numbers.
         r.m_type = StepNode::kGLSingle;
         r.m_b1 = 2 * 9 + 5;
         r.m_b2 = 2;
         r.m_number = 0x3;
     },
     u"GL SINGLE:\rThe number in cell (6,3) must be greater than 2 surrounding cells. The "
     u"numbers 1 2 are eliminated."},
    {"gl direct",
     [](StepNode& r, SolverState& s) {
         // The index names the cell holding the 7, at row 4, column 3, while the restricted cell
         // is its right-hand neighbour (5,5). The board entry below is the same cell in
         // column-first order, and 0x1c0 is bits 6 to 8, numbers 7 8 9.
         r.m_type = StepNode::kGLDirect;
         r.m_b1 = 4 * 9 + 3;
         r.m_b2 = 0;
         r.m_number = 0x1c0;
         s.m_values[3 * 9 + 4] = 7;
     },
     u"GL DIRECT:\rThe number in cell (5,5) must be less than the number 7 in cell (4,5). The "
     u"numbers 7 8 9 are eliminated."},
    {"gl indirect",
     [](StepNode& r, SolverState&) {
         // Row 6, column 6 is the cell (7,7) that is compared against, and the restricted one lies
         // below it. 0x7 covers 1 2 3, and its highest number is the 3 in the text.
         r.m_type = StepNode::kGLIndirect;
         r.m_b1 = 6 * 9 + 6;
         r.m_b2 = 1;
         r.m_number = 0x7;
     },
     u"GL INDIRECT:\rThe number in cell (7,8) must be greater than the smallest candidate 3 in "
     u"cell (7,7). The numbers 1 2 3 are eliminated."},
};

TEST_F(MakeHints, EachRecordTypeBecomesItsHint) {
    for (const RecordCase& c : kRecordCases) {
        Empty();
        OwnHintSolver s;
        // A hint mode has to be set: PencilModeMakesNoHintsAndKeepsTheList leaves it alone and
        // gets no hints.
        s.state.m_hintMode = 4;
        c.fill(*s.pool.Allocate(), s.state);
        // Passing true takes in records whose m_used is not set, which is why the cases need not
        // set it.
        s.solver.MakeHints(true);
        ASSERT_EQ(HintList::Instance().Count(), 1) << c.name;
        EXPECT_EQ(Ascii(TextOf(*HintList::Instance().At(0))), Ascii(c.text)) << c.name;
    }
}

TEST_F(MakeHints, SingleRecordNamesTheLastEmptyCellOfItsUnit) {
    // Set bits in fill are the unit's filled cells and the clear bit is the empty one. For box 4,
    // bit 8 is column 5, row 5, so the sixth string has a dot there while the other eight cells
    // show 3.
    const struct {
        int kind, unit, fill;
        std::vector<std::string> states;
    } cases[] = {
        {StepNode::kBox,
         4,
         511 - (1 << 8),
         {".........", ".........", ".........", "...333...", "...333...", "...33....", ".........",
          ".........", "........."}},
        {StepNode::kColumn,
         2,
         511 - (1 << 6),
         {"..3......", "..3......", "..3......", "..3......", "..3......", "..3......", ".........",
          "..3......", "..3......"}},
        {StepNode::kRow,
         1,
         511 - 1,
         {".........", ".33333333", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."}},
    };
    for (const auto& c : cases) {
        Empty();
        OwnHintSolver s;
        s.state.m_hintMode = 4;
        StepNode* r = s.pool.Allocate();
        r->m_type = StepNode::kSingle;
        r->m_kind = c.kind;
        r->m_b1 = static_cast<int16_t>(c.unit);
        r->m_a1 = static_cast<int16_t>(c.fill);
        s.solver.MakeHints(true);
        // The marks reach the cells only when the hint is applied, so States has to be read
        // afterwards.
        HintList::Instance().ApplyAll(true);
        EXPECT_EQ(States(), c.states) << c.kind;
    }
}

TEST_F(MakeHints, OnlyUsedRecordsAndEveryColouringRecordNewestFirst) {
    OwnHintSolver s;
    s.state.m_hintMode = 4;
    const uint32_t types[] = {StepNode::kElimination, StepNode::kColours, StepNode::kReduction,
                              StepNode::kPlacement};
    for (uint32_t t : types) {
        StepNode* r = s.pool.Allocate();
        r->m_type = t;
        r->m_a1 = 511 - 1;
        // The colouring record is left unused on purpose, to show that it becomes a hint
        // regardless, while the unused reduction does not.
        r->m_used = t != StepNode::kReduction && t != StepNode::kColours;
    }
    s.solver.MakeHints(false);
    std::vector<int> made;
    for (int i = 0; i < HintList::Instance().Count(); ++i) {
        made.push_back(HintList::Instance().At(i)->Type());
    }
    // The placement was allocated last and comes first, as a kCell hint.
    EXPECT_EQ(made, (std::vector<int>{Hint::kCell, Hint::kColours, Hint::kElimination}));

    s.solver.MakeHints(true);
    // Without the clearing, the three earlier hints would bring the count to 7.
    EXPECT_EQ(HintList::Instance().Count(), 4) << "all records, the old hints cleared first";
}

TEST_F(MakeHints, HintsTakeTheStepsValuesAndTheBoardsRebuiltMasks) {
    OwnHintSolver s;
    Board board;
    board.m_values[0] = 5;
    // Load comes before the direct write below, so the 3 belongs to the state but not to the
    // loaded board from which the hint's masks are rebuilt.
    s.solver.Load(board, true);
    s.state.m_hintMode = 4;
    s.state.m_values[4 * 9 + 4] = 3; // the step's placement
    StepNode* r = s.pool.Allocate();
    r->m_type = StepNode::kPlacement;
    r->m_used = 1;
    r->m_b1 = 4;
    r->m_a1 = 511 - (1 << 4);
    r->m_number = 2;
    s.solver.MakeHints(false);
    ASSERT_EQ(HintList::Instance().Count(), 1);
    const Hint& hint = *HintList::Instance().At(0);
    EXPECT_EQ(hint.Values()[4 * 9 + 4], 3);
    // Had the masks been built from the state's values, this filled cell would read 511.
    EXPECT_EQ(hint.Masks()[4 * 9 + 4], 0) << "the placement is not in the masks";
    EXPECT_EQ(hint.Masks()[0], 511);
    EXPECT_EQ(hint.Masks()[1], 1 << 4) << "the board's 5 in the same column";
}

TEST_F(MakeHints, PencilModeMakesNoHintsAndKeepsTheList) {
    OwnHintSolver s;
    // The test does not delete this hint itself; it is left to the list, which TearDown empties.
    HintList::Instance().Add(
        new Hint(Hint::kIncorrect, StepNode{}, s.state.m_values, s.state.m_candidateSnapshot));
    StepNode* r = s.pool.Allocate();
    // A colouring record would give a hint even when unused, so an unchanged list shows that the
    // mode stops the work before the old hints are cleared.
    r->m_type = StepNode::kColours;
    s.solver.MakeHints(true);
    ASSERT_EQ(HintList::Instance().Count(), 1);
    EXPECT_EQ(HintList::Instance().At(0)->Type(), Hint::kIncorrect);
}

TEST_F(MakeHints, ThePresenterClearsTheShownHints) {
    // Counts the calls and clears the list in MakeHints' place. It is declared before the solver,
    // so it outlives the solver that holds its address.
    struct Presenter : HintPresenter {
        int resets = 0;
        void ResetHints() override {
            ++resets;
            HintList::Instance().DeleteAll();
        }
    } presenter;
    OwnHintSolver s;
    s.solver.SetPresenter(&presenter);
    s.state.m_hintMode = 6;
    g_cellStates[0].m_colour = 3;
    s.solver.MakeHints(true);
    EXPECT_EQ(presenter.resets, 1);
    // The colour would be gone if MakeHints also reset the cells itself while a presenter is set.
    EXPECT_EQ(g_cellStates[0].m_colour, 3) << "the records are the presenter's business";
}

TEST_F(MakeHints, CheckBrokenComparesEveryFilledCellWithTheSolution) {
    const std::string solution = "123456789456789123789123456234567891567891234891234567"
                                 "345678912678912345912345678";
    struct Case {
        const char* name;
        std::string values;
        bool broken;
        int solved;
    };
    std::string wrong = solution;
    // Row 4 of the solution is 567891234, so the 8 in column 3 becomes a 9.
    wrong[4 * 9 + 3] = '9'; // (3,4)
    std::string partial = solution;
    // An empty cell is not a mistake, but it keeps the board from counting as solved.
    partial[80] = '.';
    const Case cases[] = {
        {"complete and right", solution, false, 1},
        {"right so far", partial, false, 0},
        {"a wrong number", wrong, true, 0},
    };
    for (const Case& c : cases) {
        Empty();
        OwnHintSolver s;
        const CandidateGrid right = Grid(solution);
        const CandidateGrid given = Grid(c.values);
        // The solution is written straight into the state, so the result depends on the comparison
        // alone and not on solving the board first.
        std::copy(right.m_values, right.m_values + 81, s.state.m_solution);
        std::copy(given.m_values, given.m_values + 81, s.state.m_values);
        EXPECT_EQ(s.solver.CheckBroken(), c.broken) << c.name;
        EXPECT_EQ(s.state.m_solved, c.solved) << c.name;
        ASSERT_EQ(HintList::Instance().Count(), c.broken ? 1 : 0) << c.name;
        if (c.broken) {
            Hint& hint = *HintList::Instance().At(0);
            EXPECT_EQ(hint.Type(), Hint::kBroken);
            EXPECT_EQ(HintList::Instance().LastAdded(), 0);
            HintList::Instance().ApplyAll(true);
            // Applying the hint marks just the wrong cell, at column 3 of row 4.
            EXPECT_EQ(States()[4], "...3.....") << c.name;
        }
    }
}

} // namespace
